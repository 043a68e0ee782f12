#pragma once

#include "ui/meters/MeterSectionBase.h"

// The row form of a meter card: title, value and adaptive line share the top line; below it the two
// horizontal bars, each with its number at the left, and the gain slider laid across them.
class MeterRowSectionWithSlider : public MeterSectionBase
{
public:
    MeterRowSectionWithSlider (const juce::String& title, Getters getters, juce::AudioProcessorValueTreeState* state,
                               const juce::String& parameterId, bool reductionStyle, bool inverted);
    ~MeterRowSectionWithSlider() override;

    void resized() override;

    // The arrow, pointing up, that switches the editor's meters back to the column; an empty fn hides it.
    void setRowDismissCallback (std::function<void()> fn) { installLayoutArrow (std::move (fn), ArrowButtonComponent::Direction::Up); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterRowSectionWithSlider)
};
