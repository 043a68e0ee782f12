#include "standalone/CustomStandaloneFilterApp.h"

#include "platform/files/PathConstants.h"

void CustomStandaloneFilterApp::initialise (const juce::String&)
{
    if (PathConstants::getHomeDirectory() == juce::File())
    {
        juce::Logger::writeToLog (getApplicationName() + " cannot start: HOME is empty or not an absolute path, and the user has no home folder"
                                  " in the password database. Set HOME to your home folder.");
        setApplicationReturnValue (1);
        quit();
        return;
    }

    singleProcess = SingleAppProcess::claim (PathConstants::getProductDirectory(), [this] { anotherInstanceStarted ({}); });

    // Before this process has read or written anything of the home's, which the running one owns.
    if (singleProcess == nullptr)
    {
        juce::Logger::writeToLog (getApplicationName() + " is already running for " + PathConstants::getHomeDirectory().getFullPathName()
                                  + ": its window is brought forward");
        quit();
        return;
    }

    // Caught before the window shows: a signal from then on is a quit that writes the state, never the
    // default ending. One that comes while the window is made waits in the message loop.
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });
    const auto title = getApplicationName();
    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    mainWindow = std::make_unique<CustomStandaloneFilterWindow> (title, background);
}

void CustomStandaloneFilterApp::shutdown()
{
    // The signals stay caught while the state is written, so a second one cannot cut the writing short, and
    // the home is held until then, so a start meanwhile cannot read the state before it is written.
    mainWindow.reset();
    quitSignals.reset();
    singleProcess.reset();
}

void CustomStandaloneFilterApp::anotherInstanceStarted (const juce::String&)
{
    if (mainWindow == nullptr)
        return;

    juce::Logger::writeToLog ("Another start of " + getApplicationName() + " on this home: the window is brought forward");
    mainWindow->setMinimised (false);
    mainWindow->setVisible (true);
    mainWindow->toFront (true);
}

void CustomStandaloneFilterApp::systemRequestedQuit()
{
    juce::MessageManager::getInstance()->stopDispatchLoop();
}

// The application entry of the standalone format; the plug-in formats never call it.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new CustomStandaloneFilterApp();
}
