/*
 * Draws buttons as filled pills with a gradient border. The text colours are stored in the look by
 * applyThemeColours(), while fill and border are read from the theme constants at each drawing.
 */
#include "ui/account/SignupActionButtonLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

SignupActionButtonLookAndFeel::SignupActionButtonLookAndFeel()
{
    applyThemeColours();
}

void SignupActionButtonLookAndFeel::applyThemeColours()
{
    // These are copies, so this has to run again after a theme change for the text to follow.
    setColour (juce::TextButton::buttonColourId, TemplateConstantsV2::DialogOverlay::BACKGROUND);
    setColour (juce::TextButton::textColourOffId, TemplateConstantsV2::Text::PRIMARY);
    setColour (juce::TextButton::textColourOnId, TemplateConstantsV2::Text::PRIMARY);
}

juce::Colour SignupActionButtonLookAndFeel::fillColour (bool highlighted)
{
    // Read directly and not through the button's colour slot, so a colour set on a single button
    // does not alter its fill.
    const auto base = TemplateConstantsV2::DialogOverlay::BACKGROUND;
    return highlighted ? base.brighter (0.1f) : base;
}

void SignupActionButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                          bool highlighted, bool)
{
    // A 200 x 40 button gives an area of 199 x 39 and a radius of 19.5, half the height, which
    // makes the ends full semicircles. The limit of 0 keeps a button without a size from giving
    // negative lengths.
    const juce::Rectangle<float> area (0.5f, 0.5f, (float) juce::jmax (0, button.getWidth() - 1), (float) juce::jmax (0, button.getHeight() - 1));
    const auto corner = area.getHeight() * 0.5f;

    g.setColour (fillColour (highlighted));
    g.fillRoundedRectangle (area, corner);

    const auto pink = TemplateConstantsV2::CorePalette::ACCENT_PINK;
    // Runs from the top left corner to the bottom right one, where the pink is darkest.
    g.setGradientFill (juce::ColourGradient (pink, area.getX(), area.getY(), pink.darker (0.3f), area.getRight(), area.getBottom(), false));
    // Drawn after the fill, which would otherwise cover the inner half of the line.
    g.drawRoundedRectangle (area, corner, 2.0f);
}
