/*
 * Draws a picture twice under the same clip, once through VisibleImagePart and once through the
 * plain JUCE call, and compares the two results pixel by pixel. The first test covers drawing into
 * an area at different scales, the second drawing at the picture's own size over a filled
 * background. Both sides start from equal, freshly made images, so a difference can only come from
 * the drawing call.
 */
#include "ui/painting/VisibleImagePart.h"

#include <gtest/gtest.h>

// Handing over only the part behind the clip must draw what drawing the whole picture through that clip
// draws, at pixel scale 1 and 2 and for a picture stretched over its area.
TEST (VisibleImagePart, DrawsWhatTheWholePictureDrawsThroughTheClip)
{
    // Colour and alpha change from pixel to pixel, so a part taken one pixel off would show. The
    // factors stay within a byte: 119 * 2 = 238, 79 * 3 = 237, and alpha runs from 40 to 238.
    juce::Image picture (juce::Image::ARGB, 120, 80, true);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 2), (juce::uint8) (y * 3), (juce::uint8) ((x * y) % 251), (juce::uint8) (40 + (x + y) % 200)));

    struct Case
    {
        float scale;
        juce::Rectangle<float> area;
        juce::Rectangle<int> clip;
    };
    // The second case maps pixel to pixel, since 60 by 40 at scale 2 is 120 by 80; the third
    // shrinks the picture to half.
    for (const auto& c : { Case { 1.0f, { 10.0f, 5.0f, 120.0f, 80.0f }, { 30, 20, 17, 9 } },
                           Case { 2.0f, { 4.0f, 6.0f, 60.0f, 40.0f }, { 10, 12, 25, 11 } },
                           Case { 1.0f, { 0.0f, 0.0f, 60.0f, 40.0f }, { 7, 3, 30, 20 } } })
    {
        const auto render = [&c, &picture] (bool part)
        {
            juce::Image screen (juce::Image::ARGB, 300, 200, true);
            juce::Graphics g (screen);
            // The scale is set before the clip, so the clip is in scaled units: x 10, width 25 at
            // scale 2 covers pixels 20 to 70.
            g.addTransform (juce::AffineTransform::scale (c.scale));
            g.reduceClipRegion (c.clip);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            if (part)
                VisibleImagePart::draw (g, picture, c.area);
            else
                g.drawImage (picture, c.area);
            return screen;
        };
        const auto expected = render (false), drawn = render (true);
        int mismatches = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                mismatches += drawn.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (mismatches, 0) << "scale " << c.scale << ", area " << c.area.toString();
        // Guards against two empty renderings passing as equal.
        EXPECT_FALSE (drawn.getPixelAt ((int) ((float) c.clip.getCentreX() * c.scale), (int) ((float) c.clip.getCentreY() * c.scale)).isTransparent());
    }
}

namespace
{
juce::Image gradientPicture()
{
    juce::Image picture (juce::Image::ARGB, 120, 90, true);
    juce::Graphics g (picture);
    g.setGradientFill ({ juce::Colours::red.withAlpha (0.6f), 0.0f, 0.0f, juce::Colours::blue, 120.0f, 90.0f, false });
    g.fillEllipse (5.0f, 5.0f, 110.0f, 80.0f);
    return picture;
}

// A target that already holds something, so blending shows.
juce::Image target()
{
    juce::Image image (juce::Image::ARGB, 200, 160, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::darkgreen.withAlpha (0.7f));
    return image;
}

template <typename Draw>
juce::Image drawnUnder (const juce::RectangleList<int>& clip, Draw&& draw)
{
    auto image = target();
    juce::Graphics g (image);
    g.reduceClipRegion (clip);
    draw (g);
    return image;
}
} // namespace

// At its own size, under clips of one or several rectangles, it draws what drawImageAt draws.
TEST (VisibleImagePart, AtItsOwnSizeItPaintsTheSamePixelsAsDrawImageAtUnderAnyClip)
{
    const auto picture = gradientPicture();
    const int x = 30, y = 25;

    juce::RectangleList<int> twoSmall;
    twoSmall.add ({ 40, 30, 12, 9 });
    twoSmall.add ({ 120, 90, 20, 20 });

    // The picture covers x 30 to 150 and y 25 to 115, so these clips take in all of it, an inner
    // part, its corner, nothing at all and two separate pieces.
    for (const auto& clip : { juce::RectangleList<int> ({ 0, 0, 200, 160 }), juce::RectangleList<int> ({ 60, 50, 16, 16 }),
                              juce::RectangleList<int> ({ 140, 100, 60, 60 }), juce::RectangleList<int> ({ 0, 0, 10, 10 }), twoSmall })
    {
        const auto expected = drawnUnder (clip, [&] (juce::Graphics& g) { g.drawImageAt (picture, x, y); });
        const auto actual = drawnUnder (clip, [&] (juce::Graphics& g) { VisibleImagePart::drawAt (g, picture, x, y); });

        for (int py = 0; py < expected.getHeight(); ++py)
            for (int px = 0; px < expected.getWidth(); ++px)
                ASSERT_EQ (actual.getPixelAt (px, py), expected.getPixelAt (px, py)) << clip.getBounds().toString() << " at " << px << "," << py;
    }
}
