/*
 * Checks that ImageInClip::drawAt leaves the same pixels as JUCE's drawImageAt. For each of five
 * clip regions the picture is drawn once by each call, on separate but equal targets, and the two
 * results are compared over the whole image, so stray paint outside the clip shows too.
 */
#include "ui/widgets/ImageInClip.h"

#include <gtest/gtest.h>

namespace
{
juce::Image gradientPicture()
{
    juce::Image picture (juce::Image::ARGB, 120, 90, true);
    juce::Graphics g (picture);
    // Partly transparent paint, with the corners outside the ellipse left empty, makes a wrong
    // blend change the result.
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

TEST (ImageInClip, PaintsTheSamePixelsAsDrawImageAtUnderAnyClip)
{
    const auto picture = gradientPicture();
    const int x = 30, y = 25;

    juce::RectangleList<int> twoSmall;
    twoSmall.add ({ 40, 30, 12, 9 });
    twoSmall.add ({ 120, 90, 20, 20 });

    // The picture covers 30 to 150 across and 25 to 115 down: the clips hold it whole, lie inside
    // it, cut its lower-right corner, miss it, and split into two pieces.
    for (const auto& clip : { juce::RectangleList<int> ({ 0, 0, 200, 160 }), juce::RectangleList<int> ({ 60, 50, 16, 16 }),
                              juce::RectangleList<int> ({ 140, 100, 60, 60 }), juce::RectangleList<int> ({ 0, 0, 10, 10 }), twoSmall })
    {
        const auto expected = drawnUnder (clip, [&] (juce::Graphics& g) { g.drawImageAt (picture, x, y); });
        const auto actual = drawnUnder (clip, [&] (juce::Graphics& g) { ImageInClip::drawAt (g, picture, x, y); });

        for (int py = 0; py < expected.getHeight(); ++py)
            for (int px = 0; px < expected.getWidth(); ++px)
                ASSERT_EQ (actual.getPixelAt (px, py), expected.getPixelAt (px, py)) << clip.getBounds().toString() << " at " << px << "," << py;
    }
}
