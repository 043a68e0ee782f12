#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Thin polylines drawn straight into the pixels of a copy of an image, for the spectrogram's slices over its
// cached background. A line covers each
// pixel by the area its stroke of the given width covers there (the segments of one line do not add up
// beyond a full pixel, as one stroked path) and takes its colour at the pixel from a linear gradient;
// lines drawn later lie over earlier ones.
class SliceRaster
{
public:
    // Starts from a copy of `base`; lines are clipped to `clip`. Points and gradient ends are in its pixels.
    void begin (const juce::Image& base, juce::Rectangle<int> clip);
    // The lines' colours: the gradient's opaque colours, taken along the line from `from` to `to`.
    void setGradient (const juce::ColourGradient& gradient, juce::Point<float> from, juce::Point<float> to);
    void drawPolyline (const std::vector<juce::Point<float>>& points, float width, float alpha);

    const juce::Image& getImage() const noexcept { return image; }

private:
    void addSegment (juce::Point<float> a, juce::Point<float> b, float width);
    template <bool alongX>
    void addRun (float from, float to, float across, float slope, float thickness);
    forcedinline void addCoverage (int x, int y, float amount)
    {
        auto& level = coverage[(size_t) (y * image.getWidth() + x)];
        if (level == 0.0f)
            touched.push_back ({ x, y });
        level += amount;
    }

    static constexpr int lookupSize = 1024;
    juce::Image image;
    juce::Rectangle<int> area;
    std::vector<float> coverage;
    std::vector<juce::Point<int>> touched;
    std::array<juce::PixelARGB, lookupSize> colours {};
    juce::Point<float> gradientStart, gradientStep;
};
