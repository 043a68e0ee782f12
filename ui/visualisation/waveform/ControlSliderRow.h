#pragma once

#include "ui/widgets/ValueFieldLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One labelled mini slider of the adaptive timeline's control strip: the name left and the value right
// above the slider; the value can be typed. It knows no parameter: its owner maps display to parameter.
class ControlSliderRow : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    ControlSliderRow (const juce::String& labelText, juce::LookAndFeel& sliderLook);
    ~ControlSliderRow() override;

    void updateValueText();
    void applyThemeColours();
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;
    // The width in which its value label shows the widest value of the slider's range whole, squeezed as far
    // as a label squeezes its text.
    int widestValueWidth() const;
    void setTooltip (const juce::String& text) override;

    juce::Label nameLabel;
    ValueFieldLabel valueLabel;
    juce::Slider slider;
    std::function<juce::String (double)> formatValue;
    double defaultDisplayValue = 0.0;
    juce::String fullLabelText, compactLabelText;

private:
    void valueTyped();
};
