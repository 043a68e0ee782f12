#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The level-floor drop-down of the spectrum and the spectrogram: closed, a pill with a chevron and no text
// (the owner hides the text by colouring it transparent); open, a menu in the graph colours. Colours are
// read from the slots at every draw, so a theme change needs only a repaint.
class ArrowOnlyComboBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    // The pill of a closed box of the given size.
    static juce::Rectangle<float> pillArea (float width, float height);
};
