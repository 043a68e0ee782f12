/*
 * Paints popup menus completely: panel, separators, item pills, check mark, arrow and texts. Menu
 * colours are stored in one shared object and rewritten by each getShared() call, while the
 * drawing code mostly reads the theme constants directly. An item is painted from back to front,
 * and its text position comes from textInset() and textArea(), which depend only on their
 * arguments and the fixed font.
 */
#include "ui/navigation/IxenPopupMenuLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"

namespace TC = TemplateConstantsV2;

namespace
{
juce::Font ixenPopupFont()
{
    return juce::Font (14.0f, juce::Font::bold);
}

float ixenPopupArrowSize()
{
    const auto font = ixenPopupFont();
    // Height times the ascent's share of the font, times 0.6. With an ascent of 80 % the 14 pixel
    // font gives 0.6 * 14 * 0.8 = 6.72.
    return 0.6f * font.getHeight() * font.getAscent() / (font.getAscent() + font.getDescent());
}
} // namespace

IxenPopupMenuLookAndFeel& IxenPopupMenuLookAndFeel::getShared()
{
    static IxenPopupMenuLookAndFeel instance;
    instance.applyColours();
    return instance;
}

void IxenPopupMenuLookAndFeel::applyColours()
{
    // The background painting does not use this colour, but JUCE treats the menu window as opaque
    // when it has full alpha. Half alpha lets the corners outside the rounded panel stay
    // see-through where the desktop supports it.
    setColour (juce::PopupMenu::backgroundColourId, TC::Dropdown::POPUP_BG.withAlpha ((juce::uint8) 128));
    setColour (juce::PopupMenu::textColourId, TC::Dropdown::TEXT);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::Dropdown::ITEM_HIGHLIGHT);
    setColour (juce::PopupMenu::highlightedTextColourId, TC::Dropdown::TEXT);
}

void IxenPopupMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawRoundedPopupMenuBackground (g, width, height);
}

void IxenPopupMenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                                   const juce::PopupMenu::Options&)
{
    // Both background callbacks end in the same function, so the menu looks the same whichever one
    // JUCE calls.
    drawRoundedPopupMenuBackground (g, width, height);
}

void IxenPopupMenuLookAndFeel::drawRoundedPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<float> r (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (TC::CorePalette::DARK_PURPLE_BLACK.withAlpha ((juce::uint8) 242));
    g.fillRoundedRectangle (r, 8.0f);
    g.setGradientFill ({ TC::CorePalette::ACCENT_PURPLE, 0.0f, 0.0f, TC::CorePalette::ACCENT_PINK, (float) width, (float) height, false });
    // The stroke is centred on the edge, so 0.7 of its 1.4 pixels falls outside the given size.
    g.drawRoundedRectangle (r, 8.0f, 1.4f);
}

int IxenPopupMenuLookAndFeel::textInset (const juce::Rectangle<int>& area, bool isTicked) noexcept
{
    // A ticked row 24 pixels high starts its text at 29, clear of the check mark's box, which
    // spans 4 to 20.
    return isTicked ? area.getHeight() + 5 : 10;
}

juce::Rectangle<int> IxenPopupMenuLookAndFeel::textArea (const juce::Rectangle<int>& area, bool isTicked, bool hasSubMenu)
{
    const auto inset = textInset (area, isTicked);
    // The inset is taken from both ends: a 200 x 24 row gives a width of 180, or 142 when ticked.
    // A sub-menu arrow takes another 6 + 5 = 11 pixels from the right, and the limits keep the
    // width from going below zero.
    juce::Rectangle<int> r (area.getX() + inset, area.getY(), std::max (area.getWidth() - 2 * inset, 0), std::max (area.getHeight(), 0));

    if (hasSubMenu)
        r.setWidth (r.getWidth() - std::min (r.getWidth(), (int) ixenPopupArrowSize() + 5));

    return r;
}

void IxenPopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                  bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                  const juce::String& text, const juce::String& shortcutKeyText,
                                                  const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        const auto h = std::max (area.getHeight(), 0);
        // A 10 pixel separator gets its dark line at offset 4 and its light one at 5. The line
        // heights are cut to what is left above the bottom edge.
        const auto offset = std::min (h, h / 2 - 1);
        const auto width = std::max (area.getWidth() - 10, 0);
        const auto top = area.getY() + offset;
        const auto bottom = area.getBottom();
        g.setColour (TC::Dropdown::SEPARATOR_DARK);
        g.fillRect (area.getX() + 5, top, width, std::max (0, std::min (1, bottom - top)));
        g.setColour (TC::Dropdown::SEPARATOR_LIGHT);
        g.fillRect (area.getX() + 5, top + 1, width, std::max (0, std::min (1, bottom - top - 1)));
        return;
    }

    const auto textColour = isActive ? TC::Dropdown::TEXT : TC::Dropdown::TEXT_DISABLED_ALPHA;
    // A disabled item under the pointer gets neither the highlight fill nor the ring.
    const auto highlighted = isHighlighted && isActive;
    const juce::Rectangle<float> pill ((float) area.getX() + 1.0f, (float) area.getY(), (float) std::max (area.getWidth() - 2, 0),
                                       (float) std::max (area.getHeight(), 0));

    g.setColour (highlighted ? TC::Dropdown::ITEM_HIGHLIGHT : TC::Dropdown::ITEM_BG);
    g.fillRoundedRectangle (pill, 5.0f);

    if (highlighted)
    {
        juce::ColourGradient ring (TC::RoundedPanel::BORDER_GRADIENT_1, pill.getTopLeft(), TC::RoundedPanel::BORDER_GRADIENT_4,
                                   pill.getBottomRight(), false);
        ring.addColour (0.08, TC::RoundedPanel::BORDER_GRADIENT_2);
        ring.addColour (0.87, TC::RoundedPanel::BORDER_GRADIENT_3);
        g.setGradientFill (ring);
        g.drawRoundedRectangle (pill, 5.0f, 1.0f);
    }

    if (isTicked)
    {
        // The mark's box keeps 4 pixels free on each side. In a 24 pixel row the box is 16 wide
        // and the stroke runs through (3.2, 8), (8, 12.8) and (12.8, 3.2) inside it.
        const auto s = std::max (area.getHeight() - 8, 0);
        const auto x = (float) area.getX() + 4.0f, y = (float) area.getY() + 4.0f;
        const auto fs = (float) s;
        juce::Path tick;
        tick.startNewSubPath (x + 0.2f * fs, y + (float) (s / 2));
        tick.lineTo (x + (float) (s / 2), y + fs - 0.2f * fs);
        tick.lineTo (x + fs - 0.2f * fs, y + 0.2f * fs);
        g.setColour (textColour);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Taken without the arrow's room first, because the arrow's tip is placed 3 pixels from this
    // right end; the text area is then narrowed below.
    auto r = textArea (area, isTicked, false);
    const auto font = ixenPopupFont();

    if (hasSubMenu)
    {
        const auto a = ixenPopupArrowSize();
        const juce::Point<float> tip ((float) r.getRight() - 3.0f, (float) area.getY() + (float) area.getHeight() / 2.0f);
        juce::Path arrow;
        arrow.addTriangle (tip.x - 0.6f * a, tip.y - 0.5f * a, tip.x, tip.y, tip.x - 0.6f * a, tip.y + 0.5f * a);
        g.setColour (textColour);
        g.fillPath (arrow);
        r = textArea (area, isTicked, true);
    }

    g.setColour (textColour);
    g.setFont (font);
    // Limited to one line: a long text is squeezed horizontally before it is shortened.
    g.drawFittedText (LocaleCase::toUpper (text), r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f));
        // The shortcut is confined to the right half of the row, at three quarters of the item
        // font's height, 10.5 pixels.
        const auto half = area.withTrimmedLeft (area.getWidth() / 2);
        g.drawText (LocaleCase::toUpper (shortcutKeyText), half, juce::Justification::centredRight, true);
    }
}

juce::Font IxenPopupMenuLookAndFeel::getPopupMenuFont()
{
    return ixenPopupFont();
}
