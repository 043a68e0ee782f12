#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AdaptTimelineModel;

// The control strip's two-line status ("ANALYZING" or "HOLD", then the drive) with, once an analysis has
// finished and the card is collapsed, a vertical gauge of the drive against the maximum drive.
class SummaryReadout : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    // What it shows, read at each paint from the card it is on.
    struct Source
    {
        virtual ~Source() = default;
        virtual const AdaptTimelineModel& getModel() const noexcept = 0;
        virtual juce::String analyzingText() const = 0;
        virtual juce::String holdText() const = 0;
        virtual float maxDriveDb() const = 0;
    };

    explicit SummaryReadout (const Source& owner) : overlay (owner) {}

    // The width that shows its drive value whole at any drive up to the maximum, and its state word too when
    // asked, in the current language at the smallest face it takes.
    int neededWidth (bool withStateWord) const;

    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;

private:
    bool showsGauge() const;

    const Source& overlay;
};
