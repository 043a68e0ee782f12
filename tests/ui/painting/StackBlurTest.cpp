/*
 * Checks the blur's lookup tables and its effect on pixels, from a flat picture and a hard edge to
 * a null image.
 */
#include "ui/painting/StackBlur.h"

#include <gtest/gtest.h>

#include <utility>

TEST (StackBlur, TablesStandInForDividingByTheSquaredStack)
{
    // Multiplying and then shifting right stands for dividing by (r + 1) squared: for r = 2, 456 /
    // 4096 is about 1/9, and for r = 3, 512 / 8192 is 1/16.
    const std::pair<int, int> firstEntries[] = { { 512, 9 }, { 512, 11 }, { 456, 12 }, { 512, 13 } };

    for (int r = 0; r < 4; ++r)
    {
        EXPECT_EQ (StackBlur::multiplier (r), firstEntries[r].first) << r;
        EXPECT_EQ (StackBlur::shift (r), firstEntries[r].second) << r;
    }

    EXPECT_EQ (StackBlur::multiplier (254), 259);
    // Radii past the last table entry use that entry.
    EXPECT_EQ (StackBlur::multiplier (1000), StackBlur::multiplier (254));
}

TEST (StackBlur, FlatImageStaysFlatAndAnEdgeIsSoftened)
{
    juce::Image flat (juce::Image::ARGB, 20, 10, false);
    flat.clear (flat.getBounds(), juce::Colour (0xFF406080));
    StackBlur::apply (flat, 5);

    for (int x = 0; x < 20; ++x)
        EXPECT_EQ (flat.getPixelAt (x, 5), juce::Colour (0xFF406080)) << x;

    juce::Image edge (juce::Image::ARGB, 40, 4, true);
    edge.clear ({ 20, 0, 20, 4 }, juce::Colours::white);
    StackBlur::apply (edge, 4);

    // The ends lie beyond the blur's reach of the edge at x = 20, so they keep their values.
    EXPECT_EQ (edge.getPixelAt (0, 2).getAlpha(), 0);
    EXPECT_EQ (edge.getPixelAt (39, 2).getAlpha(), 255);
    EXPECT_GT (edge.getPixelAt (19, 2).getAlpha(), 60);
    EXPECT_LT (edge.getPixelAt (20, 2).getAlpha(), 200);
    EXPECT_LT (edge.getPixelAt (18, 2).getAlpha(), edge.getPixelAt (21, 2).getAlpha());
}

TEST (StackBlur, NullImageIsLeftAlone)
{
    juce::Image none;
    StackBlur::apply (none, 5);
    EXPECT_FALSE (none.isValid());
}
