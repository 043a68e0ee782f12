#pragma once

#include "ui/widgets/RoundedDropDownContainer.h"

#include <memory>
#include <vector>

// A drop-down of the control strip's advanced band whose items carry the row's label ("BASELINE: 5 sec").
class AdvancedDropdownRow : public juce::Component,
                            public juce::SettableTooltipClient
{
public:
    AdvancedDropdownRow (const juce::String& labelText, const juce::StringArray& items, std::vector<float> values, const juce::String& parameter);
    ~AdvancedDropdownRow() override;

    // Sets the label and rebuilds the items, keeping the selected index.
    void setLabelText (const juce::String& text);
    void resized() override;
    void setTooltip (const juce::String& text) override;

    juce::Label label;
    std::unique_ptr<RoundedDropDownContainer> dropdown;
    juce::StringArray itemTexts;
    const std::vector<float> itemValues;
    const juce::String parameterId;
};
