#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Bokeh": ten soft discs drifting on slow looping paths over a diagonal wash, five of them
// with a thin ring, under a vignette; "Bokeh B" is the grey twin. It lays no opaque base of its own.
class BokehBlurBackground : public BackgroundStyleBase
{
public:
    // Pointers to the colour slots, read when painting, so a theme change shows at the next frame.
    struct Colours
    {
        const juce::Colour* washStart;
        const juce::Colour* washEnd;
        const juce::Colour* discs[10];
        const juce::Colour* vignetteCentre; // none: transparent black
        const juce::Colour* vignetteEdge;
    };

    explicit BokehBlurBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

protected:
    BokehBlurBackground (bool still, const Colours& colours);

    const Colours colours;
};
