#pragma once

#include "platform/pacing/Tick.h"
#include "ui/backgrounds/AnimationClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

// The common base of the background styles (all but the two orb styles): the animation clock and its
// 100 ms tick, pause and resume as the background container drives them, the optional rounded clip, and
// the callback through which a style tells its container that new content has arrived.
//
// The tick runs only while it can show something: a paused or still style has no timer at all, and a
// style that is not on screen (hidden editor, closed window) drops to a slow check of whether it is shown
// again, advancing and repainting nothing. Ticks are paced with the rest of the message thread's work: a
// tick that comes due while the thread is busy is skipped, never queued.
class BackgroundStyleBase : public juce::Component
{
public:
    explicit BackgroundStyleBase (bool still);
    ~BackgroundStyleBase() override;

    // Installed by the container; a style whose content arrives later calls it after repainting itself.
    std::function<void()> onContentChanged;

    bool roundedClipEnabled = false;
    float cornerRadius = 15.0f;

    void pauseAnimation();
    void resumeAnimation();

    bool isPaused() const noexcept { return paused.load(); }
    bool isStill() const noexcept { return still.load(); }
    float getAnimationPhase() const noexcept { return animationPhase; }

    // 0 while no timer runs.
    int getTickIntervalMs() const noexcept { return ticker.isRunning() ? tickIntervalMs : 0; }

    // For the render and benchmark harnesses: show the frame of a chosen moment (minutes, 0..100).
    void setAnimationPhase (float minutes) noexcept { animationPhase = minutes; }

    static constexpr int frameIntervalMs = 100;
    static constexpr int hiddenCheckIntervalMs = 500;

protected:
    void applyRoundedClipIfEnabled (juce::Graphics& g) const;

    // The start of a frame of the styles drawn over a flat base: the rounded clip, then the base colour.
    void beginFrame (juce::Graphics& g, juce::Colour base) const;

    virtual void tick();

    // Starts the ticks at this interval, or changes it.
    void startTicks (int intervalMs);
    void stopTicks();

    // Ticks call this first: true when the tick must do nothing. A paused style loses its timer; a style
    // that is not showing keeps only a slow check and is brought back to `runningIntervalMs` when shown.
    bool skipTick (int runningIntervalMs);

    // Moves the phase to what the clock says now.
    void advancePhase() noexcept { animationPhase = clock.phaseNow(); }

    float animationPhase = 0.0f;
    std::atomic<bool> paused;
    std::atomic<bool> still;
    AnimationClock clock;

private:
    void postRepaint();

    Tick ticker { *this, [this] { tick(); } };
    int tickIntervalMs = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BackgroundStyleBase)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundStyleBase)
};
