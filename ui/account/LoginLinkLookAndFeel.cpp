/*
 * Reduces text buttons to underlined words by drawing nothing behind them.
 */
#include "ui/account/LoginLinkLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

LoginLinkLookAndFeel::LoginLinkLookAndFeel()
{
    applyThemeColours();
}

// setColour() stores the colour's value in this look, so a theme change shows only after this has
// run again.
void LoginLinkLookAndFeel::applyThemeColours()
{
    setColour (juce::TextButton::buttonColourId, TemplateConstantsV2::Text::COMBOBOX_BACKGROUND);
    setColour (juce::TextButton::textColourOffId, TemplateConstantsV2::Text::PRIMARY);
}

void LoginLinkLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

juce::Font LoginLinkLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (16.0f, juce::Font::underlined);
}
