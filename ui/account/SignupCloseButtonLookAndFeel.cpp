/*
 * Paints a button as a filled round shape with a one-pixel rim, in hover or normal colours, and
 * gives its caption a fixed bold font whatever the button height.
 */
#include "ui/account/SignupCloseButtonLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

void SignupCloseButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                         bool highlighted, bool)
{
    namespace Auth = TemplateConstantsV2::Auth;
    const juce::Rectangle<float> area (0.5f, 0.5f, (float) juce::jmax (0, button.getWidth() - 1), (float) juce::jmax (0, button.getHeight() - 1));
    // JUCE limits a corner to half the side, so a 32 by 32 button with a 31 pixel area has its
    // 24.8 cut to 15.5 and becomes a circle.
    const auto corner = area.getHeight() * 0.8f;

    g.setColour (highlighted ? Auth::CLOSE_BTN_BG_HOVER : Auth::CLOSE_BTN_BG);
    g.fillRoundedRectangle (area, corner);
    g.setColour (highlighted ? Auth::CLOSE_BTN_BORDER_HOVER : Auth::CLOSE_BTN_BORDER);
    g.drawRoundedRectangle (area, corner, 1.0f);
}

juce::Font SignupCloseButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (18.0f, juce::Font::bold);
}
