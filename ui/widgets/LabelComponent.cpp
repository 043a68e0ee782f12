/*
 * Shows text through a child juce::Label and keeps a separate word-wrapped layout for measuring
 * its height at a given width. Setters ignore values that change nothing; otherwise they update
 * the child, mark the layout dirty and repaint, which the buffered images need. The layout is
 * rebuilt lazily, on the next height request. Colours are remembered as theme roles where
 * possible, so refreshThemeColours can follow a theme change.
 */
#include "ui/widgets/LabelComponent.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
// Reads the slot at the time of the call, so a changed theme shows in the next lookup. Custom has
// no slot and would give transparent black; the callers here deal with Custom before asking.
juce::Colour roleSlot (LabelComponent::TextColourRole role)
{
    namespace TC = TemplateConstantsV2;

    switch (role)
    {
        case LabelComponent::TextColourRole::Primary:    return TC::Text::PRIMARY;
        case LabelComponent::TextColourRole::Secondary:  return TC::Text::SECONDARY;
        case LabelComponent::TextColourRole::Hint:       return TC::Text::HINT;
        case LabelComponent::TextColourRole::Label:      return TC::Text::LABEL;
        case LabelComponent::TextColourRole::AccentPink: return TC::CorePalette::ACCENT_PINK;
        case LabelComponent::TextColourRole::Custom:     break;
    }

    return {};
}
} // namespace

LabelComponent::LabelComponent() : LabelComponent ("Label") {}

LabelComponent::LabelComponent (const juce::String& text)
    : textColour (TemplateConstantsV2::Text::PRIMARY)
{
    font.setUnderline (underline);
    addAndMakeVisible (label);
    applyColourToLabel();
    label.setFont (font);
    label.setJustificationType (justification);
    label.setText (text, juce::dontSendNotification);
    label.setBufferedToImage (true);
    setBufferedToImage (true);
}

void LabelComponent::applyColourToLabel()
{
    label.setColour (juce::Label::textColourId, textColour);
}

void LabelComponent::setText (const juce::String& text)
{
    if (text == label.getText())
        return;

    label.setText (text, juce::dontSendNotification);
    layoutDirty = true;
    repaint();
}

void LabelComponent::setTextColour (juce::Colour colour)
{
    if (colour == textColour)
        return;

    // Alpha is kept apart from the role, so a half-transparent primary colour still counts as
    // Primary and keeps its transparency after a theme change.
    roleAlpha = colour.getFloatAlpha();
    colourRole = TextColourRole::Custom;
    const auto opaque = colour.withAlpha ((juce::uint8) 0xFF);

    // Compares with alpha forced to opaque on both sides. If two roles share a colour, the first
    // in this list wins; with no match the role stays Custom.
    for (auto role : { TextColourRole::Primary, TextColourRole::Secondary, TextColourRole::Hint,
                       TextColourRole::Label, TextColourRole::AccentPink })
    {
        if (roleSlot (role).withAlpha ((juce::uint8) 0xFF) == opaque)
        {
            colourRole = role;
            break;
        }
    }

    textColour = colour;
    applyColourToLabel();
    // The layout's runs carry the text colour, so a new colour makes it stale although its size is
    // the same.
    layoutDirty = true;
    repaint();
}

void LabelComponent::setFont (const juce::Font& newFont)
{
    if (newFont == font && newFont.isUnderlined() == underline)
        return;

    font = newFont;
    // The underline flag belongs to setUnderline: whatever the new font says about underlining is
    // overridden.
    font.setUnderline (underline);
    label.setFont (font);
    layoutDirty = true;
    repaint();
}

void LabelComponent::setUnderline (bool underlined)
{
    if (underlined == underline)
        return;

    underline = underlined;
    font.setUnderline (underline);
    label.setFont (font);
    layoutDirty = true;
    repaint();
}

void LabelComponent::setJustification (juce::Justification newJustification)
{
    if (newJustification == justification)
        return;

    justification = newJustification;
    label.setJustificationType (justification);
    layoutDirty = true;
    repaint();
}

juce::Colour LabelComponent::getThemeTextColour() const
{
    if (colourRole == TextColourRole::Custom)
        return textColour;

    return roleSlot (colourRole).withAlpha (roleAlpha);
}

void LabelComponent::refreshThemeColours()
{
    // A custom colour has no theme slot to follow, so it survives theme changes.
    if (colourRole == TextColourRole::Custom)
        return;

    const auto themed = getThemeTextColour();

    if (themed == textColour)
        return;

    textColour = themed;
    applyColourToLabel();
    layoutDirty = true;
    repaint();
}

void LabelComponent::ensureTextLayoutForWidth (int width) const
{
    const auto text = label.getText();
    // Zero and negative widths become 1, so the layout gets a positive width.
    const auto w = width < 2 ? 1 : width;

    if (! layoutDirty && cachedWidth == w && cachedText == text)
        return;

    juce::AttributedString attributed;
    attributed.setJustification (justification);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setReadingDirection (juce::AttributedString::natural);
    // Only the extra space is passed: a factor of 1.5 at height 14 adds 7, and factors below 1 add
    // nothing.
    attributed.setLineSpacing (std::max ((lineSpacingFactor - 1.0f) * font.getHeight(), 0.0f));

    auto boldFont = font;
    boldFont.setBold (true);

    bool bold = false;
    juce::String run;

    // Appends the collected characters in the current weight, so it has to run before bold is
    // flipped.
    const auto flushRun = [&]
    {
        if (run.isNotEmpty())
            attributed.append (run, bold ? boldFont : font, textColour);

        run.clear();
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // A pair of asterisks switches bold and is left out of the layout: "a **b** c" becomes "a
        // ", bold "b" and " c". A single asterisk stays as text, and an unclosed pair leaves the
        // rest bold.
        if (c == '*' && *p == '*')
        {
            ++p;
            flushRun();
            bold = ! bold;
            continue;
        }

        run += juce::String::charToString (c);
    }

    // Adds the tail after the last marker, or the entire text when there was none.
    flushRun();

    cachedLayout.createLayout (attributed, (float) w);
    cachedText = text;
    cachedWidth = w;
    layoutDirty = false;
}

int LabelComponent::getPreferredHeightForWidth (int width) const
{
    ensureTextLayoutForWidth (width);
    // Rounds up, since 33.2 cut to 33 would clip the last line.
    return (int) std::ceil (cachedLayout.getHeight());
}

void LabelComponent::resized()
{
    label.setBounds (getLocalBounds());
}
