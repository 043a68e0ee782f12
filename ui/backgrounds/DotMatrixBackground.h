#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Matrix": a fixed grid of small dots, one every 24 pixels, whose size, opacity and colour
// ripple outwards from two drifting focus points that carry two glows; "Matrix B" is the grey twin.
class DotMatrixBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* glowFocus1;
        const juce::Colour* glowFocus2;
        const juce::Colour* dotA;
        const juce::Colour* dotB;
        const juce::Colour* dotC;
    };

    explicit DotMatrixBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    DotMatrixBackground (bool still, const Colours& colours);

    const Colours colours;
};
