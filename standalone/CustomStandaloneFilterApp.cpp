#include "standalone/CustomStandaloneFilterApp.h"

void CustomStandaloneFilterApp::initialise (const juce::String&)
{
    const auto title = getApplicationName();
    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    mainWindow = std::make_unique<CustomStandaloneFilterWindow> (title, background);
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });
}

void CustomStandaloneFilterApp::shutdown()
{
    // The signals stay caught while the state is written, so a second one cannot cut the writing short.
    mainWindow.reset();
    quitSignals.reset();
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
