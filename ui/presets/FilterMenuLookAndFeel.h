#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the preset browser's category filter menu; one instance serves every browser.
class FilterMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    FilterMenuLookAndFeel();

    static FilterMenuLookAndFeel& getInstance();

    // Takes the menu's colours from the theme's slots again.
    void reset();

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
};
