#pragma once

#include "ui/visualisation/spectrum/MiniSliderLnF.h"
#include "ui/visualisation/spectrum/RelativeDragSlider.h"
#include "ui/widgets/ValueFieldLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One line of the spectrogram's view controls: the name, the value (editable by a click) and a thin
// full-width relative-drag slider below. A typed value is applied, clamped to the slider's range, when the edit is
// committed; a text that is no number puts the current value back.
class SpectrogramViewControlRow : public juce::Component,
                                  public juce::SettableTooltipClient
{
public:
    SpectrogramViewControlRow (const juce::String& name, MiniSliderLnF& lookAndFeel);
    ~SpectrogramViewControlRow() override;

    void setCenterValue (double centre);
    void updateValueText();
    void applyThemeColours();
    void setTooltip (const juce::String& text) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    // Applies a committed text: true when it was read as a number.
    bool commitText (const juce::String& text);

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    RelativeDragSlider& getSlider() noexcept { return slider; }

    double defaultValue = 0.0;
    int decimals = 1;

private:
    juce::Label nameLabel;
    ValueFieldLabel valueLabel;
    RelativeDragSlider slider;
};
