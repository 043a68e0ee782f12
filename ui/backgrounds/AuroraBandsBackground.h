#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Aurora": five translucent wavy bands across the width over a dark vertical gradient,
// swaying, breathing and shading from one colour to another under a faint top glow; "Aurora B" is the grey twin.
class AuroraBandsBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* skyTop;
        const juce::Colour* skyBottom;
        const juce::Colour* topGlow;
        const juce::Colour* bands[5][2];
    };

    explicit AuroraBandsBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    AuroraBandsBackground (bool still, const Colours& colours);

    const Colours colours;
};
