#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Starburst": 24 long rays and 12 fainter ones from a slowly wandering centre, both fans
// turning at different speeds, over a pulsing glow at that centre; "Starburst B" is the grey twin.
class StarburstRaysBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* centreGlow;
        const juce::Colour* rays[4];
        const juce::Colour* secondaryRays;
        const juce::Colour* washStart;
        const juce::Colour* washEnd;
    };

    explicit StarburstRaysBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    StarburstRaysBackground (bool still, const Colours& colours);

    const Colours colours;
};
