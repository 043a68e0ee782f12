#pragma once

#include "standalone/CustomStandalonePluginHolder.h"
#include "ui/editor/StandaloneHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The one window of the application: owns the processor's host, shows the processor's editor, keeps the
// screen position of its frame (the window manager's, none without one) in "window_state.xml", and switches and announces input muting. It is the editor's
// standalone host: the editor reaches the input mute and the audio settings drawer through it.
class CustomStandaloneFilterWindow : public juce::DocumentWindow,
                                     public StandaloneHost
{
public:
    CustomStandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour,
                                  CustomStandalonePluginHolder::Options holderOptions = {});
    ~CustomStandaloneFilterWindow() override;

    void closeButtonPressed() override;

    // A size given from outside (a window manager's frame) may lie beyond the limits the window manager was
    // told: the window takes the nearest size within them.
    void resized() override;

    // The window's background only where the editor leaves it free: the editor paints all of its own area.
    void paint (juce::Graphics&) override;

    // The window while it exists; set before the holder and the editor are built, cleared after both
    // are gone. Null in the plug-in formats.
    static CustomStandaloneFilterWindow*& getInstanceRef();

    CustomStandalonePluginHolder* getPluginHolder() const noexcept { return holder.get(); }

    bool isInputMuted() const override;
    void setMuteInput (bool shouldBeMuted) override;
    void addMuteInputListener (MuteInputListener* listener) override;
    void removeMuteInputListener (MuteInputListener* listener) override;

    // The output volume, the device selector and the input mute of this window's device manager.
    std::unique_ptr<AudioSettingsContent> createAudioSettingsContent (juce::AudioProcessorValueTreeState& state) override;

    // Where the window of size w by h opens: at the saved position moved inside the display it
    // overlaps most, or centred on the primary display when no position was saved; with no display at
    // all, at the default place of every window of the program (WindowPlacement).
    static juce::Point<int> computeWindowPosition (std::optional<juce::Point<int>> savedPosition, int w, int h,
                                                   const juce::Array<juce::Displays::Display>& displays);

    // Takes the editor's resize limits (plus the window's border) as its own and as the hints the window
    // manager gets; the editor calls this again whenever its limits change.
    void followEditorResizeLimits();

    // A window_state.xml that existed but could not be used, or empty.
    const juce::String& getWindowStateProblem() const noexcept { return windowStateProblem; }

private:
    void restoreWindowPosition();
    void savePluginState();
    void saveWindowPosition();
    void notifyMuteInputListeners (bool isMuted);
    void tellOfUnreadableState();

    std::unique_ptr<CustomStandalonePluginHolder> holder;
    juce::CriticalSection listenerLock;
    juce::Array<MuteInputListener*> muteInputListeners;
    juce::String windowStateProblem;
    bool windowStateKeptInPlace = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomStandaloneFilterWindow)
};
