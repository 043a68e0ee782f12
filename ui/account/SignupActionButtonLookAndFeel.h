#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main action buttons of the sign-up and log-in card: a pill in the dialog background with a pink
// gradient border; hovering brightens the fill.
class SignupActionButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SignupActionButtonLookAndFeel();

    // Re-reads the themeable slots this look sets as colours.
    void applyThemeColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static juce::Colour fillColour (bool highlighted);
};
