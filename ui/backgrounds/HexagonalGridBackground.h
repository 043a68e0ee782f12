#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Hexagons": a honeycomb whose cells are filled with a faint colour that follows two
// moving lights and a slow diagonal wave, outlined where a light is strong, in the themeable atmospheric
// colours. "Hexagons B" (HexagonalGridBackgroundTesk) adds a third light, the grey colours and the flares.
class HexagonalGridBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* base;
        const juce::Colour* glow;
        const juce::Colour* cells[4];
        const juce::Colour* washStart;
        const juce::Colour* washEnd;
    };

    explicit HexagonalGridBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    // What the audio-reactive twin adds to a frame.
    struct Flares
    {
        float levelGlow = 0.0f, reductionGlow = 0.0f, reductionAmount = 0.0f;
    };

    HexagonalGridBackground (bool still, const Colours& colours);

    void paintFrame (juce::Graphics&, const Flares* flares);

    const Colours colours;
};
