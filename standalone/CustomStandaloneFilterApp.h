#pragma once

#include "platform/QuitSignals.h"
#include "standalone/CustomStandaloneFilterWindow.h"

// The desktop application: one main window, built at start and deleted at the end.
class CustomStandaloneFilterApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Brisolan Limiter"; }
    const juce::String getApplicationVersion() override { return BRISOLAN_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    std::unique_ptr<CustomStandaloneFilterWindow> mainWindow;
    std::unique_ptr<QuitSignals> quitSignals;
};
