/*
 * Takes the card and font from the category menu's static helpers, so a change there alters this
 * menu too.
 */
#include "ui/bars/BottomBarLanguageMenuLookAndFeel.h"

#include "ui/bars/PresetCategoryMenuLookAndFeel.h"

void BottomBarLanguageMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    PresetCategoryMenuLookAndFeel::paintMenuCard (g, width, height);
}

void BottomBarLanguageMenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                                            const juce::PopupMenu::Options&)
{
    // The options are ignored, so both background callbacks draw the same card.
    drawPopupMenuBackground (g, width, height);
}

juce::Font BottomBarLanguageMenuLookAndFeel::getPopupMenuFont()
{
    return PresetCategoryMenuLookAndFeel::menuFont();
}
