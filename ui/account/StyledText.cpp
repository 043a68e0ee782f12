/*
 * Draws wrapped text with an adjustable line pitch and tells how tall it will be at a given width.
 * paint and getPreferredHeightForWidth build their text the same way, so the measured height
 * matches what is drawn. The setters only repaint, so after a change of text or font the owner has
 * to measure and lay out again.
 */
#include "ui/account/StyledText.h"

#include "ui/account/TextWrap.h"
#include "ui/constants/TemplateConstantsV2.h"

StyledText::StyledText() : textColour (TemplateConstantsV2::Text::PRIMARY) {}

StyledText::~StyledText() = default;

void StyledText::setText (const juce::String& newText)
{
    text = newText;
    // Runs take precedence over the plain text when drawing, so old ones would hide the new text.
    runs.clear();
    repaint();
}

void StyledText::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void StyledText::setTextColour (juce::Colour newColour)
{
    textColour = newColour;
    repaint();
}

void StyledText::setJustification (juce::Justification newJustification)
{
    justification = newJustification;
    repaint();
}

juce::AttributedString StyledText::buildAttributedString() const
{
    return buildAttributedString (0);
}

juce::AttributedString StyledText::buildAttributedString (int width) const
{
    juce::AttributedString s;
    s.setJustification (justification);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setReadingDirection (juce::AttributedString::natural);
    // JUCE adds this on top of the font's own height: a factor of 1.45 with a font height of 16
    // gives 0.45 * 16 = 7.2 extra.
    s.setLineSpacing (juce::jmax (0.0f, (lineHeight - 1.0f) * font.getHeight()));

    if (runs.empty())
        s.append (width > 0 ? TextWrap::breakLines (text, font, (float) width) : text, font, textColour);
    else
        for (const auto& run : runs)
            s.append (run.text, run.font, run.colour);
    return s;
}

int StyledText::getPreferredHeightForWidth (int width) const
{
    juce::TextLayout layout;
    layout.createLayout (buildAttributedString (width), (float) width);
    // Rounded up so that the last line is not cut.
    return (int) std::ceil (layout.getHeight());
}

void StyledText::paint (juce::Graphics& g)
{
    juce::TextLayout layout;
    layout.createLayout (buildAttributedString (getWidth()), (float) getWidth());
    layout.draw (g, getLocalBounds().toFloat());
}
