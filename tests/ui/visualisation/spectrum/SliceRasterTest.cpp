#include "ui/visualisation/spectrum/SliceRaster.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int size = 200;

double inkOf (const juce::Image& image)
{
    double ink = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ink += image.getPixelAt (x, y).getPixelARGB().getAlpha();
    return ink;
}

// A jagged line across the plot, as a slice of a noisy spectrum is.
std::vector<juce::Point<float>> jaggedLine (float top)
{
    std::vector<juce::Point<float>> points;
    for (int i = 0; i <= 150; ++i)
        points.push_back ({ 20.0f + 1.07f * (float) i, top + 25.0f * std::abs (std::sin ((float) i * 0.9f)) * (float) (i % 4) });
    return points;
}
} // namespace

// At the widths a slice is drawn at (the thin stroke at one and two device pixels per point, and a wide one)
// the lines leave the ink and the colours of the same polylines stroked as paths with a gradient, each patch
// of a few pixels about as inked as the paths leave it, and stay inside their clip.
TEST (SliceRaster, LinesLookLikeStrokedPathsWithTheirGradient)
{
    const juce::Colour from (0xFF7A2BF0u), to (0xFFF02BB0u);
    const juce::Point<float> start (0.0f, 0.0f), end ((float) size, (float) size);
    const juce::Rectangle<int> clip (10, 10, 180, 150);
    const juce::Image blank (juce::Image::ARGB, size, size, true);

    for (const auto width : { 0.45f, 0.9f, 1.35f })
    {
        SCOPED_TRACE (width);
        SliceRaster raster;
        raster.begin (blank, clip);
        raster.setGradient (juce::ColourGradient (from, start, to, end, false), start, end);
        juce::Image stroked (juce::Image::ARGB, size, size, true);
        juce::Graphics g (stroked);
        g.reduceClipRegion (clip);
        for (const auto& [top, alpha] : { std::pair { 30.0f, 0.4f }, std::pair { 60.0f, 0.9f }, std::pair { 140.0f, 0.7f } })
        {
            const auto points = jaggedLine (top);
            raster.drawPolyline (points, width, alpha);
            juce::Path path;
            path.startNewSubPath (points.front());
            for (size_t i = 1; i < points.size(); ++i)
                path.lineTo (points[i]);
            g.setGradientFill (juce::ColourGradient (from.withAlpha (alpha), start, to.withAlpha (alpha), end, false));
            g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
        const auto& drawn = raster.getImage();
        EXPECT_NEAR (inkOf (drawn) / inkOf (stroked), 1.0, 0.06);

        // Placement: the ink of each 4x4 patch against the paths', summed over the patches.
        constexpr int patch = 4;
        double apart = 0.0;
        for (int y = 0; y < size; y += patch)
            for (int x = 0; x < size; x += patch)
            {
                const juce::Rectangle<int> cell (x, y, patch, patch);
                apart += std::abs (inkOf (drawn.getClippedImage (cell)) - inkOf (stroked.getClippedImage (cell)));
            }
        EXPECT_LT (apart / inkOf (stroked), 0.1);

        // Colour: the ink-weighted mean of red against blue follows the gradient as the paths' does.
        const auto redShare = [] (const juce::Image& image)
        {
            double red = 0.0, blue = 0.0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    red += image.getPixelAt (x, y).getPixelARGB().getRed(), blue += image.getPixelAt (x, y).getPixelARGB().getBlue();
            return red / (red + blue);
        };
        EXPECT_NEAR (redShare (drawn), redShare (stroked), 0.01);

        int outside = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                outside += ! clip.contains (x, y) && drawn.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
        EXPECT_EQ (outside, 0);
    }
}

// Each frame starts from the background again: nothing of the last frame's lines is left.
TEST (SliceRaster, EachFrameStartsFromTheBackground)
{
    juce::Image background (juce::Image::ARGB, size, size, true);
    background.clear ({ 0, 100, size, 100 }, juce::Colour (0x40102030u));
    SliceRaster raster;
    raster.begin (background, background.getBounds());
    raster.setGradient (juce::ColourGradient (juce::Colours::white, 0, 0, juce::Colours::white, 1, 1, false), {}, { 1.0f, 1.0f });
    raster.drawPolyline (jaggedLine (50.0f), 0.45f, 1.0f);
    EXPECT_GT (inkOf (raster.getImage()), inkOf (background));
    raster.begin (background, background.getBounds());
    EXPECT_EQ (inkOf (raster.getImage()), inkOf (background));
}
