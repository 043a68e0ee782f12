#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Stripes": two drifting glows and a field of thin stripes at about 45 degrees that sways
// by 5 degrees each way and slides sideways, crossed by a fainter hatch; "Stripes B" is the grey twin.
class DiagonalStripesBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* glow1;
        const juce::Colour* glow2;
        const juce::Colour* stripes[5];
        const juce::Colour* hatch;
        const juce::Colour* wash1;
        const juce::Colour* wash2;
    };

    explicit DiagonalStripesBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    DiagonalStripesBackground (bool still, const Colours& colours);

    const Colours colours;
};
