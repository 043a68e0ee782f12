#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The shared look of dialog text buttons: a pill in the dialog pill colour outlined by a thin diagonal
// gradient, with centred text coloured for contrast against the fill. Only a disabled button looks different.
class DialogPillButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DialogPillButtonLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The narrowest button of that height whose label shows whole at its own face, narrowed at most as far
    // as `squeeze` allows. A narrower button draws its label at a smaller face.
    static int widthToShowLabel (const juce::String& label, int buttonHeight);
    // The label keeps this far from each end of the pill.
    static constexpr int textMargin = 20;
    // How far a label may be narrowed before it takes a smaller face.
    static constexpr float squeeze = 0.7f;

    // Owners call this from their own theme refresh, before they repaint.
    void refreshThemeColours();

    // Light text on a dark fill, near-black text on a light one.
    static juce::Colour contrastTextColour (juce::Colour fill);
    static float perceivedBrightness (juce::Colour colour);
};
