#pragma once

#include "ui/meters/MeterPanelBase.h"
#include "ui/meters/MeterSectionWithSlider.h"

// The meter column: three narrow cards of at most 101 px, INPUT, OUTPUT and DRIVE, each with vertical
// bars beside its gain slider and a padlock on the gain. The editor owns one (source Editor); the graph
// panel's metering tile and the metering window own one each (source Graph, with its own timer).
class MeterContainerWithSliders : public MeterPanelBase
{
public:
    using Source = MeterPanelBase::Source;

    // The look-and-feel pointer is not used; owners pass none.
    MeterContainerWithSliders (const juce::String& title, IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                               juce::LookAndFeel* lookAndFeel, Source source);
    ~MeterContainerWithSliders() override;

    void resized() override;

    // The editor's switch to the row layout, shown as the DRIVE card's down arrow.
    void setRowToggleCallback (std::function<void()> fn);

    MeterSectionWithSlider& getColumnSection (int index) noexcept { return static_cast<MeterSectionWithSlider&> (*sections[(size_t) index]); }

    static constexpr int cardWidth = 101;
    static constexpr int cardGap = 6;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterContainerWithSliders)
};
