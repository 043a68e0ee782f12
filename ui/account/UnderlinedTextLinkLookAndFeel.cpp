/*
 * Makes text buttons look like bare links by painting no background and underlining the text.
 */
#include "ui/account/UnderlinedTextLinkLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

UnderlinedTextLinkLookAndFeel::UnderlinedTextLinkLookAndFeel()
{
    applyThemeColours();
}

void UnderlinedTextLinkLookAndFeel::applyThemeColours()
{
    // setColour stores a copy, so a changed palette shows only after this method has run again.
    setColour (juce::TextButton::buttonColourId, TemplateConstantsV2::Text::COMBOBOX_BACKGROUND);
    setColour (juce::TextButton::textColourOffId, TemplateConstantsV2::Text::PRIMARY);
    setColour (juce::TextButton::textColourOnId, TemplateConstantsV2::Text::PRIMARY);
}

// Deliberately empty: hovering or pressing brings up no background either.
void UnderlinedTextLinkLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

juce::Font UnderlinedTextLinkLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (14.0f, juce::Font::underlined);
}
