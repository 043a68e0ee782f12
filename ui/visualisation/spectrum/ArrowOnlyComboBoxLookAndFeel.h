#pragma once

#include "ui/widgets/RoundedDropDownContainer.h"

// The level-floor drop-down of the spectrum and the spectrogram: closed, a pill with a chevron and no text
// (the owner hides the text by colouring it transparent); open, the menu every drop-down of the product
// shows. Colours are read from the slots at every draw, so a theme change needs only a repaint.
class ArrowOnlyComboBoxLookAndFeel : public RoundedDropDownContainer::DropDownLookAndFeel
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    // The pill of a closed box of the given size.
    static juce::Rectangle<float> pillArea (float width, float height);
};
