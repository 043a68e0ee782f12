#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The card behind the adaptive timeline's control strip: hangs under the timeline card or stands alone,
// glows while an analysis runs, and separates its bands with thin lines.
class ControlStripPanel : public juce::Component,
                          public juce::SettableTooltipClient
{
public:
    void paint (juce::Graphics&) override;

    void setAttachedBelowTimeline (bool attached);
    bool isAttachedBelowTimeline() const noexcept { return attachedBelowTimeline; }
    // Repaints only when the level moved by 0.001 or more.
    void setPulse (float level);
    float getPulse() const noexcept { return pulse; }

    static juce::uint8 glowAlphaByte (float a) noexcept;

private:
    bool attachedBelowTimeline = false;
    float pulse = 0.0f;
};
