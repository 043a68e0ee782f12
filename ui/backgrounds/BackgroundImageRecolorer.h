#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

// Turns a piece of background artwork into a theme-coloured version of itself: finds its two dominant
// colours (a darker and a lighter anchor) and moves every clearly coloured pixel from the anchors' hues
// towards two target colours, scaling saturation by the target/anchor ratio and brightness by a gain;
// grey and near-black pixels only have their brightness scaled. Pure functions of their inputs: any thread.
namespace BackgroundImageRecolorer
{
struct Anchor
{
    juce::Colour colour { 0xFF000000u };
    float hue = 0.0f, saturation = 0.0f, brightness = 0.0f;
    float weight = 0.0f; // 0: no anchor
};

struct SampledAnchors
{
    Anchor dark, light;
};

// Samples every `step`-th pixel of every `step`-th row.
SampledAnchors sampleAnchors (const juce::Image& image, int step);

// The recoloured copy, or the input image itself when recolouring does not apply. A raised `cancel` flag
// stops the work between rows and yields an invalid image.
juce::Image recolor (const juce::Image& image, const SampledAnchors& anchors, juce::Colour targetDark, juce::Colour targetLight,
                     float brightnessGain, const std::atomic<bool>* cancel = nullptr);
} // namespace BackgroundImageRecolorer
