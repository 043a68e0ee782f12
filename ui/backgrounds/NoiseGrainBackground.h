#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

// Background style "Grain": five drifting radial glows under a layer of random grain that is regenerated
// every four seconds of animation and crossfaded from one pattern to the next, with a faint band sweeping
// down the picture. The grain is rendered into two cached images, at the resolution the picture is drawn
// at, and only again when the pattern index, the size or that resolution changes.
class NoiseGrainBackground : public BackgroundStyleBase
{
public:
    explicit NoiseGrainBackground (bool still);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Renders grain pattern `seed` for a picture of w x h into the image, replacing or clearing it; at a
    // scale below 1 the image is that much smaller.
    void renderNoiseToImage (juce::Image& image, int w, int h, unsigned int seed, float scale = 1.0f) const;

private:
    float nextRandom() const noexcept;

    mutable juce::uint32 noiseRandomState = 12345;
    juce::Image currentNoiseImage, nextNoiseImage;
    int currentNoiseIndex = -1, nextNoiseIndex = -1;
    float noiseScale = 1.0f;
};
