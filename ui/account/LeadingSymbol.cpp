/*
 * Splits a leading pictograph off a text and draws it in a slot whose width depends only on the
 * font. split() separates symbol and words, slotWidth() gives the room to reserve, and
 * drawInSlot() asks canDraw() whether to draw the symbol or a dot. Nothing is kept between calls,
 * so the caller passes the same font to each of them.
 */
#include "ui/account/LeadingSymbol.h"

namespace
{
bool isJoinerOrSelector (juce::juce_wchar c)
{
    // Zero-width joiner, variation selectors and skin tones: they modify a neighbouring character,
    // so they belong to a symbol but need no glyph of their own.
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF);
}
} // namespace

bool LeadingSymbol::isPictograph (juce::juce_wchar c)
{
    return (c >= 0x2190 && c <= 0x21FF) || (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2460 && c <= 0x27BF)
        || (c >= 0x2900 && c <= 0x297F) || (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

LeadingSymbol::Parts LeadingSymbol::split (const juce::String& text)
{
    auto p = text.getCharPointer();
    // Only the first character decides: "Cloud ☁" comes back whole as words with an empty symbol.
    if (p.isEmpty() || ! isPictograph (*p))
        return { {}, text };

    juce::String symbol;
    // Takes the whole run, so several pictographs in a row form one symbol. "☁️ Cloud Sync" gives
    // U+2601 with U+FE0F, then "Cloud Sync" once the space is trimmed.
    while (! p.isEmpty() && (isPictograph (*p) || isJoinerOrSelector (*p)))
        symbol += juce::String::charToString (p.getAndAdvance());

    return { symbol, juce::String (p).trimStart() };
}

int LeadingSymbol::slotWidth (const juce::Font& font)
{
    // A font height of 20 gives a slot of 28 pixels.
    return juce::roundToInt (font.getHeight() * 1.4f);
}

bool LeadingSymbol::canDraw (const juce::Font& font, const juce::String& symbol)
{
    auto typeface = font.getTypefacePtr();
    if (typeface == nullptr || symbol.isEmpty())
        return false;

    // A typeface without the character draws its "missing" box in its place: compare with the outline of
    // a character no typeface holds.
    juce::Path missing;
    typeface->getOutlineForGlyph (0x10FFFD, missing);
    const auto missingShape = missing.toString();

    for (auto p = symbol.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (isJoinerOrSelector (c))
            continue;

        juce::Path shape;
        // One character that fails is enough to refuse the whole symbol, so a sequence is never
        // drawn in part.
        if (! typeface->getOutlineForGlyph ((int) c, shape) || shape.isEmpty() || shape.toString() == missingShape)
            return false;
    }
    return true;
}

void LeadingSymbol::drawInSlot (juce::Graphics& g, const juce::String& symbol, const juce::Font& font, juce::Rectangle<int> slot)
{
    if (symbol.isEmpty())
        return;

    if (canDraw (font, symbol))
    {
        // Selectors and joiners are left out: a typeface that draws the symbol need not know them.
        juce::String visible;
        for (auto p = symbol.getCharPointer(); ! p.isEmpty();)
            if (const auto c = p.getAndAdvance(); ! isJoinerOrSelector (c))
                visible += juce::String::charToString (c);
        g.setFont (font);
        g.drawText (visible, slot, juce::Justification::centred, false);
        return;
    }

    // The dot's diameter is 35% of the font height but at least 4 pixels: 7 for a height of 20.
    const auto d = juce::jmax (4.0f, font.getHeight() * 0.35f);
    g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (slot.toFloat().getCentre()));
}
