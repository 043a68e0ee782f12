#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the top bar's category menu: a dark rounded card with a purple-to-pink outline, rounded item
// rows, upper-case text and hint-coloured section headings. The bottom bar's language menu shares its card
// and font. Colours are read from the colour slots at paint time.
class PresetCategoryMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~PresetCategoryMenuLookAndFeel() override = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    void drawRoundedPopupMenuBackground (juce::Graphics&, int width, int height);

    // The menu card both bar menus draw.
    static void paintMenuCard (juce::Graphics&, int width, int height);
    static juce::Font menuFont() { return juce::Font (14.0f, juce::Font::bold); }

    // The four popup colours the bars give their menu looks, from the current slots.
    static void applyMenuColours (juce::LookAndFeel&);
};
