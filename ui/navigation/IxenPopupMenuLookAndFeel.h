#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The popup menu of the navigation rail: a dark rounded panel with a purple-to-pink outline, rounded item
// pills, a gradient ring around the highlighted item, upper-case bold texts, two-tone separators, a drawn
// check mark and a drawn sub-menu arrow. One instance for the whole process.
class IxenPopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The single instance, built on the first call; every call re-reads the menu colours from the slots,
    // so a menu built after a theme change follows it.
    static IxenPopupMenuLookAndFeel& getShared();

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    static void drawRoundedPopupMenuBackground (juce::Graphics&, int width, int height);

    // Where an item's text starts, and how much room the sub-menu arrow takes from its right end.
    static int textInset (const juce::Rectangle<int>& area, bool isTicked) noexcept;
    static juce::Rectangle<int> textArea (const juce::Rectangle<int>& area, bool isTicked, bool hasSubMenu);

private:
    IxenPopupMenuLookAndFeel() = default;
    void applyColours();

    JUCE_DECLARE_NON_COPYABLE (IxenPopupMenuLookAndFeel)
};
