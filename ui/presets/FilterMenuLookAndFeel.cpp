/*
 * Draws the filter menu's panel and its rows, where a row is either a two-tone separator or an
 * entry with optional tick, submenu arrow and shortcut. The drawing methods read the theme
 * constants directly, while reset copies them into the look-and-feel's colour ids for code that
 * looks them up there. The constructor calls reset, so the ids are filled from the start.
 */
#include "ui/presets/FilterMenuLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"

namespace TC = TemplateConstantsV2;
namespace Browser = TemplateConstantsV2::Browser;

FilterMenuLookAndFeel::FilterMenuLookAndFeel()
{
    reset();
}

void FilterMenuLookAndFeel::reset()
{
    setColour (juce::PopupMenu::backgroundColourId, Browser::POPUP_BG.withAlpha ((juce::uint8) 0xF2));
    setColour (juce::PopupMenu::textColourId, TC::Text::PRIMARY);
    setColour (juce::PopupMenu::highlightedTextColourId, TC::Text::PRIMARY);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Browser::POPUP_HIGHLIGHT);
}

FilterMenuLookAndFeel& FilterMenuLookAndFeel::getInstance()
{
    // Created on the first call and kept until the program ends, so menus can refer to it without
    // owning it.
    static FilterMenuLookAndFeel instance;
    return instance;
}

juce::Font FilterMenuLookAndFeel::getPopupMenuFont()
{
    return juce::Font (14.0f, juce::Font::bold);
}

void FilterMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (Browser::POPUP_BG.withAlpha ((juce::uint8) 0xF2));
    g.fillRoundedRectangle (area, 8.0f);
    g.setGradientFill ({ Browser::POPUP_BORDER_START, 0.0f, 0.0f, Browser::POPUP_BORDER_END, (float) width, (float) height, false });
    g.drawRoundedRectangle (area, 8.0f, 1.4f);
}

void FilterMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                               bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                               const juce::String& shortcutKeyText, const juce::Drawable*, const juce::Colour*)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = std::max (area.getHeight(), 0);

    if (isSeparator)
    {
        // In a 10 px row the dark line lies at y + 4 and the light one right below at y + 5. Each
        // is drawn only if its lower edge still fits in the row.
        const auto top = y + std::min (h, h / 2 - 1);
        const auto lineWidth = std::max (w - 10, 0);

        if (top + 1 <= y + h)
        {
            g.setColour (Browser::SEPARATOR_DARK);
            g.fillRect (x + 5, top, lineWidth, 1);
        }

        if (top + 2 <= y + h)
        {
            g.setColour (Browser::SEPARATOR_LIGHT);
            g.fillRect (x + 5, top + 1, lineWidth, 1);
        }
        return;
    }

    const juce::Rectangle<float> row ((float) x + 1.0f, (float) y, (float) std::max (w - 2, 0), (float) h);
    g.setColour (isHighlighted ? Browser::POPUP_HIGHLIGHT : Browser::POPUP_BG.withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle (row, 5.0f);

    // A disabled row under the mouse gets the highlight fill but no border.
    if (isHighlighted && isActive)
    {
        g.setGradientFill ({ Browser::POPUP_BORDER_START, row.getX(), row.getY(), Browser::POPUP_BORDER_END, row.getRight(), row.getBottom(), false });
        g.drawRoundedRectangle (row, 5.0f, 1.0f);
    }

    auto inset = 10;

    if (isTicked)
    {
        // The tick is drawn in a square of side s, 4 px in from the row's corner. For h = 24, s is
        // 16 and the stroke runs from (7.2, 12) over (12, 16.8) to (16.8, 7.2), relative to x and
        // y; the text then starts at 24 + 5 = 29.
        const auto s = (float) std::max (h - 8, 0);
        juce::Path tick;
        tick.startNewSubPath ((float) x + 4.0f + 0.2f * s, (float) y + 4.0f + std::floor (s / 2.0f));
        tick.lineTo ((float) x + 4.0f + std::floor (s / 2.0f), (float) y + 4.0f + 0.8f * s);
        tick.lineTo ((float) x + 4.0f + 0.8f * s, (float) y + 4.0f + 0.2f * s);
        g.setColour (TC::Text::PRIMARY);
        g.strokePath (tick, { 2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt });
        inset = h + 5;
    }

    auto textArea = juce::Rectangle<int> (x + inset, y, std::max (w - 2 * inset, 0), h);
    const auto font = getPopupMenuFont();

    if (hasSubMenu)
    {
        // The arrow scales with the font, its tip 3 px from the text area's right end. Its width
        // plus some space is then cut from that area, so a long text is fitted beside the arrow.
        const auto a = 0.6f * font.getAscent();
        const auto e = (float) textArea.getRight() - 3.0f, c = (float) (y + h / 2);
        juce::Path arrow;
        arrow.addTriangle (e - 0.6f * a, c - 0.5f * a, e, c, e - 0.6f * a, c + 0.5f * a);
        g.setColour (TC::Text::PRIMARY);
        g.fillPath (arrow);
        textArea.removeFromRight (std::min (textArea.getWidth(), (int) (a + 5.0f)));
    }

    g.setColour (TC::Text::PRIMARY);
    g.setFont (font);
    g.drawFittedText (LocaleCase::toUpper (text), textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f));
        g.drawText (LocaleCase::toUpper (shortcutKeyText), juce::Rectangle<int> (x + w / 2, y, w - w / 2, h), juce::Justification::centredRight, true);
    }
}
