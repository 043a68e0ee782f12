#pragma once

#include "ui/meters/MeterPanelBase.h"
#include "ui/meters/MeterRowSectionWithSlider.h"

// The meter row: INPUT, OUTPUT and DRIVE side by side across the width, each with two horizontal bars
// under its title line and the gain slider laid across them. Owned by the editor only.
class MeterRowWithSliders : public MeterPanelBase
{
public:
    using Source = MeterPanelBase::Source;

    MeterRowWithSliders (const juce::String& title, IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                         Source source = Source::Editor);
    ~MeterRowWithSliders() override;

    void resized() override;

    // The editor's switch back to the column, shown as the DRIVE card's up arrow.
    void setRowDismissCallback (std::function<void()> fn);

    MeterRowSectionWithSlider& getRowSection (int index) noexcept { return static_cast<MeterRowSectionWithSlider&> (*sections[(size_t) index]); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterRowWithSliders)
};
