#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The close button of the sign-up card: a translucent dark circle with a thin rim and a bold "X".
class SignupCloseButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};
