/*
 * Draws the dialogs' pill buttons and picks text colours by the brightness of the fill. The text
 * colours are stored at each refresh and looked up when the label is drawn, while the pill's fill
 * and outline colours are read at each paint. The width helper and the label drawing share the
 * same margin and squeeze, so changing either constant affects both.
 */
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/constants/TemplateConstantsV2Default.h"
#include "ui/text/FontHeightFitting.h"

namespace TC = TemplateConstantsV2;

DialogPillButtonLookAndFeel::DialogPillButtonLookAndFeel()
{
    // Fills in the colours at once, so a button can be drawn before its owner's first theme
    // refresh.
    refreshThemeColours();
}

float DialogPillButtonLookAndFeel::perceivedBrightness (juce::Colour c)
{
    const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
    // The weights add up to 1, so black gives 0 and white 1. Pure green gives about 0.83 and pure
    // red about 0.49; alpha is not considered.
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

juce::Colour DialogPillButtonLookAndFeel::contrastTextColour (juce::Colour fill)
{
    // Pure red, at 0.49, therefore gets the light text and pure green, at 0.83, the near-black.
    const auto colour = perceivedBrightness (fill) < 0.55f ? TemplateConstantsV2Default::Text::PRIMARY
                                                           : TemplateConstantsV2Default::CorePalette::NEAR_BLACK;
    return colour.withAlpha ((juce::uint8) 0xFF);
}

void DialogPillButtonLookAndFeel::refreshThemeColours()
{
    const auto text = contrastTextColour (TC::DialogOverlay::PILL_FILL);
    setColour (juce::TextButton::buttonColourId, TC::Button::TRANSPARENT_BG);
    setColour (juce::TextButton::buttonOnColourId, TC::Button::TRANSPARENT_BG);
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, text);
}

void DialogPillButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // The half-pixel inset leaves room for most of the 1.5 px outline, which is centred on the
    // pill's edge.
    const juce::Rectangle<float> pill (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f));
    const auto radius = h * 0.5f;

    g.setColour (TC::DialogOverlay::PILL_FILL);
    g.fillRoundedRectangle (pill, radius);

    juce::Path outline;
    outline.addRoundedRectangle (pill, radius);
    g.setGradientFill ({ TC::DialogOverlay::PILL_BORDER_1, 0.5f, 0.5f, TC::DialogOverlay::PILL_BORDER_2, w - 0.5f, h - 0.5f, false });
    g.strokePath (outline, { 1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt });
}

int DialogPillButtonLookAndFeel::widthToShowLabel (const juce::String& label, int buttonHeight)
{
    // The framework's button face for that height, squeezed as far as the fitted text drawing squeezes.
    const auto size = std::min (16.0f, (float) buttonHeight * 0.6f);
    // A label 100 px wide at this face needs 100 * 0.7 + 2 * 20 = 110 px.
    return (int) std::ceil (juce::Font (size).getStringWidthFloat (label) * squeeze) + 2 * textMargin;
}

void DialogPillButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    if (! button.isEnabled())
        colour = colour.withAlpha ((juce::uint8) std::min (255, juce::roundToInt ((float) colour.getAlpha() * 0.5f)));

    // Two margins of 20 px leave no room for text at this width, and the width divided below would
    // be zero or negative.
    if (w <= 40)
        return;

    const auto inset = std::min (4, juce::roundToInt ((float) h * 0.3f));
    // A label too wide for the pill takes a smaller face, as the graph buttons' do, before it is squeezed or cut.
    const auto font = getTextButtonFont (button, h);
    const auto label = button.getButtonText();
    // Dividing by the squeeze gives the width the label may have before it is narrowed: a pill of
    // 110 allows (110 - 40) / 0.7 = 100 px, the counterpart of widthToShowLabel.
    g.setFont (font.withHeight (fitFontHeight (label, font.getHeight(), (float) (w - 2 * textMargin) / squeeze)));
    g.setColour (colour);
    g.drawFittedText (label, textMargin, inset, w - 2 * textMargin, h - 2 * inset, juce::Justification::centred, 2, squeeze);
}
