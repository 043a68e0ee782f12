#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Text links of the sign-up card: no background in any state, an underlined 14 px text.
class UnderlinedTextLinkLookAndFeel : public juce::LookAndFeel_V4
{
public:
    UnderlinedTextLinkLookAndFeel();

    // Re-reads the themeable slots this look sets as colours.
    void applyThemeColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};
