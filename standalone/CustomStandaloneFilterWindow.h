#pragma once

#include "standalone/CustomStandalonePluginHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The one window of the application: owns the processor's host, shows the processor's editor, keeps its
// screen position in "window_state.xml", and switches and announces input muting. Panels reach it
// through getInstanceRef(), which is null in the plug-in formats.
class CustomStandaloneFilterWindow : public juce::DocumentWindow
{
public:
    class MuteInputListener
    {
    public:
        virtual ~MuteInputListener() = default;
        virtual void muteInputStateChanged (bool isMuted) = 0;
    };

    CustomStandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour,
                                  CustomStandalonePluginHolder::Options holderOptions = {});
    ~CustomStandaloneFilterWindow() override;

    void closeButtonPressed() override;

    // The window while it exists; set before the holder and the editor are built, cleared after both
    // are gone.
    static CustomStandaloneFilterWindow*& getInstanceRef();

    CustomStandalonePluginHolder* getPluginHolder() const noexcept { return holder.get(); }

    bool isInputMuted() const;
    void setMuteInput (bool shouldBeMuted);
    void addMuteInputListener (MuteInputListener* listener);
    void removeMuteInputListener (MuteInputListener* listener);

    // Where the window of size w by h opens: at the saved position moved inside the display it
    // overlaps most, or centred on the primary display when no position was saved.
    static juce::Point<int> computeWindowPosition (std::optional<juce::Point<int>> savedPosition, int w, int h,
                                                   const juce::Array<juce::Displays::Display>& displays);

    // Takes the editor's resize limits (plus the window's border) as its own and as the hints the window
    // manager gets; the editor calls this again whenever its limits change.
    void followEditorResizeLimits();

    // A window_state.xml that existed but could not be used, or empty.
    const juce::String& getWindowStateProblem() const noexcept { return windowStateProblem; }

private:
    void restoreWindowPosition();
    void saveWindowPosition();
    void notifyMuteInputListeners (bool isMuted);

    std::unique_ptr<CustomStandalonePluginHolder> holder;
    juce::CriticalSection listenerLock;
    juce::Array<MuteInputListener*> muteInputListeners;
    juce::String windowStateProblem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomStandaloneFilterWindow)
};
