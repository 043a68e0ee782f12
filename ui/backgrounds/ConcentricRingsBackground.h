#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Rings": three families of thin circles growing slowly outwards from three wandering
// centres over two soft glows, in the themeable atmospheric colours; "Rings B" is the grey twin.
class ConcentricRingsBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* glow1;
        const juce::Colour* glow2;
        const juce::Colour* families[3];
    };

    explicit ConcentricRingsBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    ConcentricRingsBackground (bool still, const Colours& colours);

    const Colours colours;
};
