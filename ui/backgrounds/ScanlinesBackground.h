#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Scanlines": thin horizontal lines every 6 pixels that scroll slowly down, change colour
// in bands travelling up and flare one line in eight, over a band glow and a side glow, with a sweep band
// running down; "Scanlines B" is the grey twin.
class ScanlinesBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* bandGlow;
        const juce::Colour* sideGlow;
        const juce::Colour* lines[3];
        const juce::Colour* sweep;
    };

    explicit ScanlinesBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    ScanlinesBackground (bool still, const Colours& colours);

    const Colours colours;
};
