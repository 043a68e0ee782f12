#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace brisolan::test
{
// A software renderer into an image that notes the size of every picture it is handed to draw, so that a
// test can see how much of a cached picture a paint copies.
class ImageDrawRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit ImageDrawRecorder (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override
    {
        drawn.push_back (image.getBounds());
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
    }

    // The most pixels of any one picture drawn.
    int largestDrawnArea() const
    {
        auto largest = 0;
        for (const auto& bounds : drawn)
            largest = std::max (largest, bounds.getWidth() * bounds.getHeight());
        return largest;
    }

    std::vector<juce::Rectangle<int>> drawn;
};
} // namespace brisolan::test
