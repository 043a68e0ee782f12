#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Thin polylines drawn straight into the pixels of a copy of an image, for the spectrogram's slices over its
// cached background. A line covers each pixel by the area its stroke of the given width covers there, each
// segment's share laid on by itself, and takes its colour at the pixel from a linear gradient; lines drawn
// later lie over earlier ones.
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
    forcedinline void cover (int x, int y, float amount) noexcept
    {
        const auto t = ((float) x + 0.5f - gradientStart.x) * gradientStep.x + ((float) y + 0.5f - gradientStart.y) * gradientStep.y;
        const auto entry = t <= 0.0f ? 0 : (t >= (float) (lookupSize - 1) ? lookupSize - 1 : (int) t);
        const auto level = (uint32_t) (alphaScale * juce::jmin (1.0f, amount) + 0.5f);
        if (level > 0)
            reinterpret_cast<juce::PixelARGB*> (pixelBase + y * lineStride + x * 4)->blend (colours[(size_t) entry], level);
    }

    static constexpr int lookupSize = 1024;
    juce::Image image;
    juce::Rectangle<int> area;
    juce::uint8* pixelBase = nullptr;
    int lineStride = 0;
    float alphaScale = 0.0f;
    std::array<juce::PixelARGB, lookupSize> colours {};
    juce::Point<float> gradientStart, gradientStep;
};
