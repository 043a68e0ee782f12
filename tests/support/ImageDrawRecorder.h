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

    // A picture filled in as a pattern counts as the part of it the fill covers.
    void setFill (const juce::FillType& fill) override
    {
        fillIsPicture = fill.isTiledImage();
        juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    void fillRect (const juce::Rectangle<int>& area, bool replaceExistingContents) override
    {
        if (fillIsPicture)
            drawn.push_back (area.getIntersection (getClipBounds()));
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (area, replaceExistingContents);
    }

    void saveState() override
    {
        savedFills.push_back (fillIsPicture);
        juce::LowLevelGraphicsSoftwareRenderer::saveState();
    }

    void restoreState() override
    {
        if (! savedFills.empty())
        {
            fillIsPicture = savedFills.back();
            savedFills.pop_back();
        }
        juce::LowLevelGraphicsSoftwareRenderer::restoreState();
    }

    std::vector<juce::Rectangle<int>> drawn;
    bool fillIsPicture = false;
    std::vector<bool> savedFills;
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
