// Opens the user-manual window as the application does, for checking the page and its search by eye:
//   brisolan_manual_preview [language] [search term]
// The search is sent once the page has had time to load. Being an application, this tool starts the web
// view the same way the standalone program does (the executable re-runs itself as the web view's process).
#include "ui/locale/LocaleManager.h"
#include "update/UserManualWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ManualPreviewApplication : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "Brisolan Limiter manual preview"; }
    const juce::String getApplicationVersion() override { return BRISOLAN_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();
        const auto language = arguments.size() > 0 ? arguments[0] : juce::String ("en");
        searchTerm = arguments.size() > 1 ? arguments[1] : juce::String();
        LocaleManager::getInstance().initialize (language);

        window = std::make_unique<UserManualWindow> (language, [this] { systemRequestedQuit(); });
        window->setTopLeftPosition (0, 0);
        window->showAndBringToFront();
        if (searchTerm.isNotEmpty())
            startTimer (5000);
    }

    void shutdown() override { window.reset(); }

private:
    void timerCallback() override
    {
        stopTimer();
        window->getDialog().getSearchField().setText (searchTerm);
        window->getDialog().performSearch (searchTerm);
    }

    std::unique_ptr<UserManualWindow> window;
    juce::String searchTerm;
};

// The shared code already holds the standalone program's application factory, so this tool registers its
// own under another name and enters the framework as START_JUCE_APPLICATION would.
static juce::JUCEApplicationBase* createManualPreviewApplication()
{
    return new ManualPreviewApplication();
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createManualPreviewApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
