#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <span>
#include <vector>

// Thin polylines drawn straight into the pixels of a copy of an image (ARGB or RGB), for the spectrogram's
// slices over its cached background. A line covers each pixel by the area its stroke of the given width covers there, each
// segment's share laid on by itself, and takes its colour from a linear gradient at each segment's middle;
// lines drawn later lie over earlier ones.
class SliceRaster
{
public:
    // Starts from a copy of `base` within `clip`, to which lines are clipped; the image's pixels outside it
    // are left from before. Points and gradient ends are in its pixels.
    void begin (const juce::Image& base, juce::Rectangle<int> clip);
    // The lines' colours: the gradient's opaque colours, taken along the line from `from` to `to`.
    void setGradient (const juce::ColourGradient& gradient, juce::Point<float> from, juce::Point<float> to);
    void drawPolyline (std::span<const juce::Point<float>> points, float width, float alpha);

    const juce::Image& getImage() const noexcept { return image; }

private:
    template <typename Pixel>
    void addSegment (juce::Point<float> a, juce::Point<float> b, float width);
    template <typename Pixel, bool alongX>
    void addRun (float from, float to, float across, float slope, float thickness);
    // A segment is a pixel or two long: it takes the gradient's colour at its middle for all its pixels.
    juce::PixelARGB colourAt (juce::Point<float> p) const noexcept
    {
        const auto t = (p.x - gradientStart.x) * gradientStep.x + (p.y - gradientStart.y) * gradientStep.y;
        return colours[(size_t) (t <= 0.0f ? 0 : (t >= (float) (lookupSize - 1) ? lookupSize - 1 : (int) t))];
    }
    template <typename Pixel, bool alongX>
    forcedinline void putLevel (int step, int cell, uint32_t level, int cellStart, int cellCount) noexcept
    {
        // Without a test for a level of 0, which leaves the pixel as it is: the test is the dearer of the two.
        if ((unsigned) (cell - cellStart) < (unsigned) cellCount)
            reinterpret_cast<Pixel*> (pixelBase + (alongX ? cell : step) * lineStride + (alongX ? step : cell) * (int) sizeof (Pixel))
                ->blend (segmentColour, level);
    }
    template <typename Pixel, bool alongX>
    forcedinline void put (int step, int cell, float amount, int cellStart, int cellCount) noexcept
    {
        putLevel<Pixel, alongX> (step, cell, (uint32_t) (alphaScale * juce::jlimit (0.0f, 1.0f, amount) + 0.5f), cellStart, cellCount);
    }

    static constexpr int lookupSize = 1024;
    juce::Image image;
    juce::Rectangle<int> area;
    juce::uint8* pixelBase = nullptr;
    int lineStride = 0;
    float alphaScale = 0.0f;
    std::array<juce::PixelARGB, lookupSize> colours {};
    juce::Point<float> gradientStart, gradientStep;
    juce::PixelARGB segmentColour;
};
