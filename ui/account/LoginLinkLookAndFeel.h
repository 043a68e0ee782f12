#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two page links of the terms dialog: no background in any state, an underlined 16 px text.
class LoginLinkLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LoginLinkLookAndFeel();

    void applyThemeColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};
