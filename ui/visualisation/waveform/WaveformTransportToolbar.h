#pragma once

#include "platform/pacing/Tick.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <functional>
#include <memory>

// The floating card in the upper right of a waveform view: rewind, pause/play and forward through the
// paused history, then zoom out, zoom in and reset. It owns no waveform state; its owner answers with
// setPaused and setForwardEnabled. It fades in while the mouse is over the view; rewind and forward
// repeat while held.
class WaveformTransportToolbar : public RoundedPanelBase,
                                 public Theme::ThemeRefreshable
{
public:
    WaveformTransportToolbar();
    ~WaveformTransportToolbar() override;

    std::function<void (bool)> onPauseToggled;
    std::function<void()> onStepBack, onStepForward, onZoomIn, onZoomOut, onReset;

    void setPaused (bool shouldBePaused);
    void setForwardEnabled (bool enabled);
    void setTargetAlpha (float alpha);

    bool isPaused() const noexcept { return paused; }
    bool isForwardEnabled() const noexcept { return forwardEnabled; }
    bool isRepeating() const noexcept { return repeatActive; }
    float getCurrentAlpha() const noexcept { return currentAlpha; }
    ToggleIconButtonComponent& getButton (int index) noexcept;

    void resized() override;
    void paintContent (juce::Graphics&) override;
    void refreshThemeColours() override;
private:
    // Every 16 ms while it fades or a button is held: one step of the fade and of the repeat.
    void stepFadeAndRepeat();
    void holdChanged (ToggleIconButtonComponent& button, bool forward);
    void applyPauseIcon();

    std::unique_ptr<ToggleIconButtonComponent> rewindButton, pauseButton, forwardButton, zoomOutButton, zoomInButton, resetButton;
    bool paused = false, forwardEnabled = false;
    bool repeatActive = false, repeatForward = false, rewindHeld = false, forwardHeld = false;
    int repeatCountdown = 0;
    float currentAlpha = 1.0f, targetAlpha = 1.0f;
    Tick frames { *this, [this] { stepFadeAndRepeat(); } };
};
