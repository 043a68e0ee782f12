#pragma once

#include "ui/widgets/RotaryKnobContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleButtonContainer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One column of the control panel: a card holding knob, toggle and custom rows filed under identifiers
// (usually parameter identifiers), stacked from the bottom up. The owner picks which rows show, in which
// order, and may split the column into two sub-columns.
class InnerColumnComponent : public RoundedPanelBase
{
public:
    InnerColumnComponent();
    ~InnerColumnComponent() override;

    void addKnob (std::unique_ptr<RotaryKnobContainer> knob, const juce::String& identifier);
    void addToggle (std::unique_ptr<ToggleButtonContainer> toggle, const juce::String& identifier);
    void addCustomComponent (juce::Component& component, const juce::String& identifier, int height);

    int getHeightForParameterId (const juce::String& identifier) const;
    int getPreferredHeight() const;

    // The height at which the rows of the order list lay out at their full heights; below it the top row is cut.
    int getHeightForOrderedRows() const;

    void resized() override;
    void layoutOrderedComponents (const std::vector<juce::String>& identifiers, juce::Rectangle<int> area);

    RotaryKnobContainer* getKnob (size_t index) const { return index < knobs.size() ? knobs[index].get() : nullptr; }
    ToggleButtonContainer* getToggle (size_t index) const { return index < toggles.size() ? toggles[index].get() : nullptr; }

    std::vector<juce::String> rowOrder;
    std::vector<juce::String> secondRowOrder;
    int minimumHeight = 0;
    int subColumnCount = 1;

private:
    struct Row
    {
        enum Kind { knob, toggle, custom } kind;
        size_t index;
    };

    std::optional<Row> findRow (const juce::String& identifier) const;
    void placeRow (const Row& row, int x, int width, int& remaining, int top);

    std::vector<std::unique_ptr<RotaryKnobContainer>> knobs;
    std::vector<std::unique_ptr<ToggleButtonContainer>> toggles;
    std::vector<std::reference_wrapper<juce::Component>> customComponents;
    std::vector<juce::String> knobIds;
    std::vector<juce::String> toggleIds;
    std::vector<juce::String> customIds;
    std::vector<int> customHeights;

    const int margin = 5;
    const int rowGap = 6;
    const int knobRowHeight = 100;
    const int toggleRowHeight = 40;
    const int customRowHeight = 25;
    const int subColumnGap = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InnerColumnComponent)
};
