/*
 * Draws the bars' popup menus through the JUCE look-and-feel hooks. Both background hooks lead to
 * paintMenuCard, which is static so that another menu look can draw the same card without deriving
 * from this class. Item rows and section headings are painted here as well and take their font
 * from getPopupMenuFont.
 */
#include "ui/bars/PresetCategoryMenuLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"

namespace TC = TemplateConstantsV2;

void PresetCategoryMenuLookAndFeel::paintMenuCard (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (TC::CorePalette::DARK_PURPLE_BLACK.withAlpha ((juce::uint8) 0xF2));
    g.fillRoundedRectangle (area, 8.0f);
    // The gradient runs from the top left corner to the bottom right one, so it stretches with the
    // menu's size.
    g.setGradientFill ({ TC::CorePalette::ACCENT_PURPLE, 0.0f, 0.0f, TC::CorePalette::ACCENT_PINK, (float) width, (float) height, false });
    g.drawRoundedRectangle (area, 8.0f, 1.4f);
}

void PresetCategoryMenuLookAndFeel::applyMenuColours (juce::LookAndFeel& lookAndFeel)
{
    // JUCE makes a menu window opaque when this colour is opaque, and the areas outside the card's
    // rounded corners would then no longer be see-through.
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
    lookAndFeel.setColour (juce::PopupMenu::textColourId, TC::Text::PRIMARY);
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::CorePalette::ACCENT_PINK);
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, TC::Text::PRIMARY);
}

void PresetCategoryMenuLookAndFeel::drawRoundedPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    paintMenuCard (g, width, height);
}

void PresetCategoryMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawRoundedPopupMenuBackground (g, width, height);
}

void PresetCategoryMenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                                         const juce::PopupMenu::Options&)
{
    drawRoundedPopupMenuBackground (g, width, height);
}

juce::Font PresetCategoryMenuLookAndFeel::getPopupMenuFont()
{
    return menuFont();
}

void PresetCategoryMenuLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                const juce::String& sectionName)
{
    g.setFont (getPopupMenuFont().boldened());
    g.setColour (TC::Text::HINT);
    // Leaves 10 px free at both sides: a 180 px wide heading gets 160 px for its text. The clamps
    // keep the size from going negative in a tiny area.
    g.drawFittedText (LocaleCase::toUpper (sectionName), area.getX() + 10, area.getY() + 2, std::max (0, area.getWidth() - 20),
                      std::max (0, area.getHeight() - 4), juce::Justification::centredLeft, 1);
}

// The sub-menu flag, shortcut text, icon and custom text colour are ignored, so an item that sets
// them shows none of them.
void PresetCategoryMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                       bool isActive, bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                                       const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        // Two 1 px lines, dark above light, meet at the middle: for a row of height 10 at y 0 they
        // lie at 4 and 5.
        const auto lineY = y + (std::max (0, h) / 2 - 1);
        g.setColour (TC::Text::SEPARATOR_DARK);
        g.fillRect (x + 5, lineY, std::max (0, w - 10), 1);
        g.setColour (TC::Text::SEPARATOR_LIGHT);
        g.fillRect (x + 5, lineY + 1, std::max (0, w - 10), 1);
        return;
    }

    const auto row = juce::Rectangle<float> ((float) x + 1.0f, (float) y, (float) std::max (0, w - 2), (float) std::max (0, h));
    // A disabled item never lights up, even with the pointer over it.
    const auto lit = isHighlighted && isActive;
    g.setColour (lit ? TC::CorePalette::ACCENT_PINK : TC::CorePalette::NEAR_BLACK.withAlpha ((juce::uint8) 0x8C));
    g.fillRoundedRectangle (row, 5.0f);

    if (lit)
    {
        g.setGradientFill ({ TC::CorePalette::ACCENT_PURPLE, row.getTopLeft(), TC::CorePalette::ACCENT_PINK, row.getBottomRight(), false });
        g.drawRoundedRectangle (row, 5.0f, 1.0f);
    }

    const auto textColour = isActive ? TC::Text::PRIMARY : TC::Text::DISABLED;
    auto inset = 10;

    if (isTicked)
    {
        // A ticked row moves its text past the tick box. With h = 24 the box is 16 px wide from x
        // + 4 to x + 20, and the text starts at x + 29.
        inset = h + 5;
        const auto d = std::max (0, h - 8);
        const auto ox = (float) (x + 4), oy = (float) (y + 4);
        juce::Path tick;
        // The tick's corners are fractions of the box cut to whole pixels: for d = 16 they are (3,
        // 8), (8, 12) and (12, 3).
        tick.startNewSubPath (ox + (float) (int) (0.2f * (float) d), oy + (float) (d / 2));
        tick.lineTo (ox + (float) (d / 2), oy + (float) (int) (0.8f * (float) d));
        tick.lineTo (ox + (float) (int) (0.8f * (float) d), oy + (float) (int) (0.2f * (float) d));
        g.setColour (textColour);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (textColour);
    g.setFont (getPopupMenuFont());
    // The inset is taken off both sides, so a ticked row has less room for its text than an
    // unticked one.
    g.drawFittedText (LocaleCase::toUpper (text), x + inset, y, std::max (0, w - 2 * inset), std::max (0, h), juce::Justification::centredLeft, 1);
}
