#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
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

    std::vector<juce::Rectangle<int>> drawn;
};

// What a paint of a component, clipped to an area of it, drew: the picture it left and the pictures it copied.
struct RecordedPaint
{
    juce::Image image;
    std::vector<juce::Rectangle<int>> drawn;

    // The most pixels of any one picture copied.
    int largestDrawnArea() const
    {
        auto largest = 0;
        for (const auto& bounds : drawn)
            largest = std::max (largest, bounds.getWidth() * bounds.getHeight());
        return largest;
    }
};

inline RecordedPaint paintRecorded (juce::Component& component, juce::Rectangle<int> clip)
{
    RecordedPaint paint { juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true), {} };
    ImageDrawRecorder renderer (paint.image);
    {
        juce::Graphics g (renderer);
        g.reduceClipRegion (clip);
        component.paintEntireComponent (g, true);
    }
    paint.drawn = renderer.drawn;
    return paint;
}
} // namespace brisolan::test
