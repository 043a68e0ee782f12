#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Diamonds": a field of 12 x 8 small diamonds that wobble in their cells, pulse and light
// up near a drifting focus point, each with a soft drop shadow; "Diamonds B" is the grey twin, which draws
// no shadows and does not brighten the diamonds.
class DiamondFieldBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* diamonds[5];
        const juce::Colour* shadow; // none: no shadows, no brightening
        const juce::Colour* washLowerRight;
        const juce::Colour* washUpperLeft;
    };

    explicit DiamondFieldBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    DiamondFieldBackground (bool still, const Colours& colours);

    const Colours colours;
};
