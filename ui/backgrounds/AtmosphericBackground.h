#pragma once

#include "platform/pacing/Tick.h"
#include "ui/backgrounds/AnimationClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Background style "Orbs": six drifting radial orbs, two rotated soft bars, a diagonal tint and three sets
// of wavy lines under a dark veil, repainted ten times a second. It reads the themeable atmospheric colour
// slots at every frame; its twin "Orbs B" (AtmosphericBackgroundTesk) draws the same picture from the
// fixed grey set. Pause, resume and the rounded clip follow the same rules as BackgroundStyleBase, whose
// tick also stops while paused and idles while the style is not on screen.
class AtmosphericBackground : public juce::Component
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* orbs[6];
        const juce::Colour* orbTwoBlend;
        const juce::Colour* bars[2];
        const juce::Colour* tintLowerRight;
        const juce::Colour* tintUpperLeft;
        const juce::Colour* wavy[3];
    };

    explicit AtmosphericBackground (bool still);
    ~AtmosphericBackground() override;

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    void pauseAnimation();
    void resumeAnimation();

    bool isPaused() const noexcept { return paused.load(); }
    float getAnimationPhase() const noexcept { return animationPhase; }
    void setAnimationPhase (float minutes) noexcept { animationPhase = minutes; }
    int getTickIntervalMs() const noexcept { return ticker.isRunning() ? tickIntervalMs : 0; }

    bool roundedClipEnabled = false;
    float cornerRadius = 15.0f;

protected:
    AtmosphericBackground (bool still, const Colours& colours);

private:
    void tick();
    void startTicks (int intervalMs);
    void postPhaseUpdate (bool setPhase);

    void paintOrbs (juce::Graphics&, float t, float W, float H) const;
    void paintBars (juce::Graphics&, float t, float W, float H) const;
    void paintWavyLines (juce::Graphics&, float t, float W, float H) const;

    Colours colours;
    float animationPhase = 0.0f;
    std::atomic<bool> paused;
    std::atomic<bool> still;
    AnimationClock clock;
    Tick ticker { *this, [this] { tick(); } };
    int tickIntervalMs = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AtmosphericBackground)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AtmosphericBackground)
};
