#pragma once

#include "ui/theme/ThemeRefreshable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace IXENWindowing
{
// The base of every detached analysis window: a resizable desktop window with the native title bar and a
// themed background, entered in a process-wide registry by its kind while it lives.
class IXENMeterWindow : public juce::DocumentWindow,
                        public Theme::ThemeRefreshable,
                        private juce::ChangeListener
{
public:
    enum WindowType : int
    {
        Vectorscope = 0,
        PolarSample = 1,
        PolarLevel = 2,
        FFT = 3,
        Metering = 7,
        Waveform = 8,
        LoudnessMeter = 9,
        Spectrogram = 10
    };

    IXENMeterWindow (const juce::String& title, WindowType type, int width, int height);
    ~IXENMeterWindow() override;

    WindowType getWindowType() const noexcept { return windowType; }

    void refreshThemeColours() override;
    virtual void createContentComponent() = 0;
    virtual void setupWindowProperties() = 0;
    virtual juce::Colour getLiveWindowBackgroundColour() const;
    virtual void updateFromSharedData() {}

    void resized() override;
    void closeButtonPressed() override;

    // Minimised from its own title bar it leaves the editor's window showing; shown again it is kept above
    // that window again.
    void activeWindowStatusChanged() override;

    static const std::map<WindowType, std::vector<IXENMeterWindow*>>& getActiveWindows() noexcept { return activeWindows; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const WindowType windowType;
    static std::map<WindowType, std::vector<IXENMeterWindow*>> activeWindows;

    JUCE_DECLARE_NON_COPYABLE (IXENMeterWindow)
};
} // namespace IXENWindowing
