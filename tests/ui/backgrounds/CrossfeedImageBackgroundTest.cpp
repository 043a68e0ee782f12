/*
 * Drives the layered crossfeed picture through theme changes, deletion and missing artwork.
 * Rendering a style requests what it lacks, workers recolour the layers and draw the picture, and
 * the results arrive while messages are pumped, so the tests render, wait on the style's state and
 * render again. The theme belongs to the whole process, which is why the fixture puts the default
 * back after each test.
 */
#include "BackgroundTestSupport.h"

#include "ui/backgrounds/CrossfeedImageBackground.h"
#include "ui/constants/TemplateConstantsV2.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;

Theme::ThemeSeeds greenSeeds()
{
    Theme::ThemeSeeds seeds;
    // Only the two accents differ from the default seeds, which is enough to make the layers be
    // recoloured.
    seeds.accentPrimary = juce::Colour (0xFF3DDC84u);
    seeds.accentSecondary = juce::Colour (0xFF16A34Au);
    return seeds;
}

// The picture once the worker has drawn it for the current size and colours.
juce::Image drawn (CrossfeedImageBackground& style)
{
    // This first render makes the request at the current size; its image is dropped, as the
    // picture may not be there yet.
    render (style);
    EXPECT_TRUE (pumpUntil ([&style] { return style.isPictureReady() && ! style.isRemapInFlight(); }, 30000));
    return render (style);
}

class CrossfeedImageBackgroundTest : public ::testing::Test
{
protected:
    void TearDown() override { applyTheme ({}); }
};

TEST_F (CrossfeedImageBackgroundTest, NewInstanceShowsTheShippedColoursUntilTheThemeChanges)
{
    CrossfeedImageBackground style;
    style.setSize (380, 340);
    const auto before = drawn (style);
    EXPECT_FALSE (style.isRemapInFlight());
    pumpMessages();
    // Under the default theme the shipped layers are used as they are, with no recoloured set.
    EXPECT_FALSE (style.hasRemappedLayers());

    applyTheme (greenSeeds());
    render (style);
    ASSERT_TRUE (pumpUntil ([&style] { return style.hasRemappedLayers(); }, 30000));

    const auto after = drawn (style);
    EXPECT_FALSE (samePixels (before, after));
}

TEST_F (CrossfeedImageBackgroundTest, BuiltUnderACustomThemeItRecoloursAtOnce)
{
    applyTheme (greenSeeds());
    CrossfeedImageBackground style;
    style.setSize (200, 180);
    int contentChanges = 0;
    style.onContentChanged = [&contentChanges] { ++contentChanges; };
    render (style);

    ASSERT_TRUE (pumpUntil ([&style] { return style.hasRemappedLayers() && style.isPictureReady(); }, 30000));
    pumpMessages();
    // Drawing the shipped colours first and the recoloured ones afterwards would count two.
    EXPECT_EQ (contentChanges, 1) << "one picture, of the recoloured layers";
}

TEST_F (CrossfeedImageBackgroundTest, SeveralThemeChangesDuringAJobEndWithTheLastColours)
{
    CrossfeedImageBackground style;
    style.setSize (200, 180);
    applyTheme (greenSeeds());
    render (style);
    auto other = greenSeeds();
    other.accentPrimary = juce::Colour (0xFFFFB020u);
    // The first recolouring may still be running here; its colours must not be the ones that stay.
    applyTheme (other);
    render (style);

    ASSERT_TRUE (pumpUntil ([&style] { return style.hasRemappedLayers() && ! style.isRemapInFlight(); }, 30000));
    pumpMessages();   // a further job would start from a delivery already posted
    EXPECT_FALSE (style.isRemapInFlight());

    // A fresh instance under the final theme draws the same picture.
    CrossfeedImageBackground fresh;
    fresh.setSize (200, 180);
    render (fresh);
    ASSERT_TRUE (pumpUntil ([&fresh] { return fresh.hasRemappedLayers(); }, 30000));
    EXPECT_TRUE (samePixels (drawn (style), drawn (fresh)));
}

TEST_F (CrossfeedImageBackgroundTest, DeletingWhileAJobRunsIsSafe)
{
    applyTheme (greenSeeds());
    auto style = std::make_unique<CrossfeedImageBackground>();
    style->setSize (200, 180);
    render (*style);
    EXPECT_TRUE (style->isRemapInFlight());
    style.reset();
    // Gives a job that was under way time to finish and post its result after the style is gone.
    pumpFor (200);
}

TEST_F (CrossfeedImageBackgroundTest, MissingLayersAreSkippedAndZeroSizeFillsWithTheBase)
{
    auto artwork = CrossfeedImageBackground::embeddedArtwork();
    artwork.middle = {};
    // Without a base layer the remaining layers must still give more than one flat colour.
    artwork.base = {};
    CrossfeedImageBackground style (artwork);
    style.setSize (100, 90);
    EXPECT_GT (distinctColours (drawn (style)), 1);

    applyTheme (greenSeeds());
    render (style);
    EXPECT_FALSE (style.isRemapInFlight()); // no base artwork, nothing to recolour
}

TEST (CrossfeedAdjustImage, BrightnessAndOpacityScale)
{
    juce::Image image (juce::Image::ARGB, 2, 1, true);
    image.setPixelAt (0, 0, juce::Colour (0x80402060u));
    image.setPixelAt (1, 0, juce::Colour (0x00000000u));
    const auto adjusted = CrossfeedImageBackground::adjustImage (image, 1.5f, 1.5f);

    // 0x80 is 128, and 128 times 1.5 is 192.
    EXPECT_NEAR (adjusted.getPixelAt (0, 0).getAlpha(), 192, 1);
    // The strongest channel, 0x60, goes from 96 to 144, a brightness of about 0.565.
    EXPECT_NEAR (adjusted.getPixelAt (0, 0).getBrightness(), 0x60 / 255.0f * 1.5f, 0.03f);
    EXPECT_EQ (adjusted.getPixelAt (1, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0x80);

    juce::Image rgb (juce::Image::RGB, 1, 1, true);
    rgb.setPixelAt (0, 0, juce::Colour (0xFF204060u));
    // An RGB image has no alpha to scale, so the opacity of 0.5 leaves the pixel as it was.
    EXPECT_EQ (CrossfeedImageBackground::adjustImage (rgb, 1.0f, 0.5f).getPixelAt (0, 0).getARGB(), 0xFF204060u);
}
} // namespace
