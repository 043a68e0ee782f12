#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WaveformAdaptTimelineOverlay;

// The control strip's two-line status ("ANALYZING" or "HOLD", then the drive) with, once an analysis has
// finished and the card is collapsed, a vertical gauge of the drive against the maximum drive.
class SummaryReadout : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    explicit SummaryReadout (WaveformAdaptTimelineOverlay& owner) : overlay (owner) {}

    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;

private:
    WaveformAdaptTimelineOverlay& overlay;
};
