#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Grain": five drifting radial glows under a layer of random grain that is regenerated
// every four seconds of animation and crossfaded from one pattern to the next, with a faint band sweeping
// down the picture. The grain is rendered into two cached images and only again when the pattern index
// changes or the size does.
class NoiseGrainBackground : public BackgroundStyleBase
{
public:
    explicit NoiseGrainBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Renders grain pattern `seed` at w x h into the image, replacing or clearing it.
    void renderNoiseToImage (juce::Image& image, int w, int h, unsigned int seed) const;

private:
    float nextRandom() const noexcept;

    mutable juce::uint32 noiseRandomState = 12345;
    juce::Image currentNoiseImage, nextNoiseImage;
    int currentNoiseIndex = -1, nextNoiseIndex = -1;
};
