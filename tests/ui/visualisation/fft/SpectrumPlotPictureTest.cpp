#include "ui/visualisation/fft/SpectrumPlotPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
float distanceToCurve (const SpectrumPlotPicture::Curve& curve, float px, float py)
{
    auto nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < curve.ys.size(); ++i)
    {
        const auto x1 = curve.firstX + (float) i * curve.spacing, y1 = curve.ys[i];
        const auto dx = curve.spacing, dy = curve.ys[i + 1] - y1;
        const auto t = juce::jlimit (0.0f, 1.0f, ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy));
        nearest = std::min (nearest, std::hypot (x1 + t * dx - px, y1 + t * dy - py));
    }
    return nearest;
}

// Each stroke on its own, in order, with the exact share of each pixel it covers, blended in floating point.
juce::Image strokedOneByOne (const juce::Image& grid, const SpectrumPlotPicture::Curve& curve)
{
    auto image = grid.createCopy();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto pixel = image.getPixelAt (x, y);
            float rgb[] { pixel.getFloatRed(), pixel.getFloatGreen(), pixel.getFloatBlue() };
            for (const auto& stroke : curve.strokes)
            {
                const auto d = distanceToCurve (curve, (float) x + 0.5f, (float) y + 0.5f - stroke.offsetY);
                const auto half = 0.5f * stroke.width;
                const auto cover = juce::jlimit (0.0f, 1.0f, std::min (d + 0.5f, half) - std::max (d - 0.5f, -half));
                const auto a = stroke.colour.getFloatAlpha() * cover;
                const float src[] { stroke.colour.getFloatRed(), stroke.colour.getFloatGreen(), stroke.colour.getFloatBlue() };
                for (int c = 0; c < 3; ++c)
                    rgb[c] = src[c] * a + rgb[c] * (1.0f - a);
            }
            image.setPixelAt (x, y, juce::Colour::fromFloatRGBA (rgb[0], rgb[1], rgb[2], 1.0f));
        }
    return image;
}
} // namespace

// The strokes composed a few rows at a time, those at one offset blended together from a table, give what
// each stroke drawn on its own gives within a few steps of a channel: along steep teeth (where a column
// meets several segments), on flat stretches, at either end and where the curve leaves the picture.
TEST (SpectrumPlotPicture, StrokesMatchEachStrokeDrawnOnItsOwn)
{
    constexpr int width = 90, height = 70;
    juce::Image grid (juce::Image::ARGB, width, height, false);
    grid.clear (grid.getBounds(), juce::Colour (0xFF182030u));
    const juce::Image overlay (juce::Image::ARGB, width, height, true);
    juce::Image mask (juce::Image::SingleChannel, width, height, false);
    mask.clear (mask.getBounds(), juce::Colours::white);

    SpectrumPlotPicture::Curve curve;
    curve.firstX = 3.3f;
    curve.spacing = 2.3f;
    for (int i = 0; i < 36; ++i)
        curve.ys.push_back (i < 12 ? 40.0f + 0.2f * (float) i : (i % 2 == 0 ? 12.0f + (float) i : 58.0f - 0.5f * (float) i));
    curve.ys.back() = 75.0f;
    curve.fill = juce::ColourGradient (juce::Colours::transparentBlack, 0, 0, juce::Colours::transparentBlack, 0, (float) height, false);
    curve.strokes = { { { juce::Colour (0x6B101018u), 2.4f, 0.9f },
                        { juce::Colour (0x2E40C0F0u), 2.1f, 0.0f },
                        { juce::Colour (0xE040C0F0u), 0.85f, 0.0f } } };

    SpectrumPlotPicture picture;
    picture.setLayers (grid.getBounds(), grid, overlay, mask, 1.0f);
    picture.setCurves ({ curve });
    picture.compose (grid.getBounds());

    const auto reference = strokedOneByOne (grid, curve);
    int worst = 0;
    juce::Point<int> where;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto a = picture.getImage().getPixelAt (x, y), b = reference.getPixelAt (x, y);
            const auto d = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                       std::abs (a.getBlue() - b.getBlue()) });
            if (d > worst)
            {
                worst = d;
                where = { x, y };
            }
        }
    EXPECT_LE (worst, 6) << "at " << where.toString();
}
