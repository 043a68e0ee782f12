#pragma once

#include "platform/QuitSignals.h"
#include "standalone/CustomStandaloneFilterWindow.h"
#include "standalone/SingleAppProcess.h"

// The desktop application: one main window, built at start and deleted at the end. One process per home:
// a second start on the same home brings the running window forward and quits (SingleAppProcess).
class CustomStandaloneFilterApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Brisolan Limiter"; }
    const juce::String getApplicationVersion() override { return BRISOLAN_VERSION_STRING; }

    // The framework's check would allow one process per machine, not per home (SingleAppProcess).
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    // Brings the window forward: another start on this home asked for it.
    void anotherInstanceStarted (const juce::String& commandLine) override;

private:
    std::unique_ptr<SingleAppProcess> singleProcess;
    std::unique_ptr<CustomStandaloneFilterWindow> mainWindow;
    std::unique_ptr<QuitSignals> quitSignals;
};
