/*
 * Paints small two-coloured images, samples their hue anchors and checks what recolouring makes of
 * them. Sampling yields a dark and a light anchor, each with a hue and a weight, where weight zero
 * means that there is no such anchor. Recolouring then takes the image, those anchors, a target
 * colour for each and a brightness gain. Image comparisons with == ask whether both share the same
 * pixel data, so equality here means that the input itself came back, not a copy.
 */
#include "ui/backgrounds/BackgroundImageRecolorer.h"

#include <gtest/gtest.h>

namespace
{
namespace R = BackgroundImageRecolorer;

// Left half one colour, right half another.
juce::Image twoColours (juce::Colour left, juce::Colour right, juce::Image::PixelFormat format = juce::Image::ARGB)
{
    // Cleared to transparent first, so a translucent fill keeps its own alpha: 128 over nothing
    // stays 128.
    juce::Image image (format, 64, 32, true);
    juce::Graphics g (image);
    g.setColour (left);
    g.fillRect (0, 0, 32, 32);
    g.setColour (right);
    g.fillRect (32, 0, 32, 32);
    return image;
}

juce::Colour hsb (float hue, float saturation, float brightness)
{
    // The cast selects the constructor with an alpha up to 255; a plain int would be ambiguous
    // with the float one.
    return juce::Colour (hue, saturation, brightness, (juce::uint8) 255);
}

TEST (BackgroundImageRecolorer, GreyArtworkHasNoAnchorsAndIsReturnedAsItIs)
{
    const auto image = twoColours (juce::Colours::white, juce::Colour (0xFF404040u));
    const auto anchors = R::sampleAnchors (image, 4);

    EXPECT_EQ (anchors.dark.weight, 0.0f);
    EXPECT_EQ (anchors.light.weight, 0.0f);
    // The gain of 1.3 is not applied either: without anchors even a brightening call hands back
    // its input.
    EXPECT_TRUE (R::recolor (image, anchors, juce::Colours::red, juce::Colours::blue, 1.3f) == image);
}

struct HueCase
{
    const char* name;
    // Distance from the first hue, 0.70, in turns: 30 degrees is 0.083, which puts the second
    // colour at 0.783.
    float secondHue;
    bool twoFamilies;
};

class BackgroundImageRecolorerHues : public ::testing::TestWithParam<HueCase> {};

TEST_P (BackgroundImageRecolorerHues, FamiliesAtLeastThirtyDegreesApartGiveTwoAnchors)
{
    // Both colours bright: one hue family has no dark half, two families give one anchor each.
    const auto image = twoColours (hsb (0.70f, 0.9f, 0.8f), hsb (0.70f + GetParam().secondHue, 0.8f, 0.9f));
    const auto anchors = R::sampleAnchors (image, 4);

    if (GetParam().twoFamilies)
    {
        // Stops here if the anchor is missing, as its hue would then mean nothing.
        ASSERT_GT (anchors.dark.weight, 0.0f);
        EXPECT_NEAR (anchors.dark.hue, 0.70f, 0.01f);
        EXPECT_NEAR (anchors.light.hue, 0.70f + GetParam().secondHue, 0.01f);
    }
    else
    {
        // Twenty degrees merge into one family, and both colours are bright, so only the light
        // anchor gets weight.
        EXPECT_EQ (anchors.dark.weight, 0.0f);
        EXPECT_GT (anchors.light.weight, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Spacing, BackgroundImageRecolorerHues, ::testing::Values (
    HueCase { "thirty_degrees", 30.0f / 360.0f, true },
    HueCase { "ninety_degrees", 0.25f, true },
    HueCase { "twenty_degrees", 20.0f / 360.0f, false }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST (BackgroundImageRecolorer, SingleBrightFamilyLeavesTheImageAlone)
{
    const auto image = twoColours (hsb (0.3f, 0.9f, 0.9f), hsb (0.31f, 0.8f, 0.8f));
    const auto anchors = R::sampleAnchors (image, 4);

    EXPECT_EQ (anchors.dark.weight, 0.0f);
    EXPECT_GT (anchors.light.weight, 0.0f);
    EXPECT_TRUE (R::recolor (image, anchors, juce::Colours::red, juce::Colours::blue, 1.0f) == image);
}

TEST (BackgroundImageRecolorer, PixelsMoveToTheTargetHuesAndKeepTheirAlpha)
{
    // Hue families far apart, so each pixel follows its own anchor only.
    auto image = twoColours (hsb (0.70f, 0.9f, 0.3f).withAlpha ((juce::uint8) 128), hsb (0.20f, 0.8f, 0.9f));
    const auto anchors = R::sampleAnchors (image, 4);
    const auto out = R::recolor (image, anchors, hsb (0.33f, 0.9f, 0.5f), hsb (0.08f, 0.8f, 0.9f), 1.0f);

    ASSERT_FALSE (out == image);
    EXPECT_NEAR (out.getPixelAt (4, 4).getHue(), 0.33f, 0.02f);
    // The tolerances allow for rounding in eight-bit channels, which are also premultiplied by
    // alpha in this image.
    EXPECT_NEAR (out.getPixelAt (60, 4).getHue(), 0.08f, 0.02f);
    EXPECT_NEAR (out.getPixelAt (4, 4).getAlpha(), 128, 1);
    EXPECT_NEAR (image.getPixelAt (4, 4).getHue(), 0.70f, 0.02f); // the input is untouched
}

TEST (BackgroundImageRecolorer, GreyTargetTurnsItsFamilyGreyWithTheGainedBrightness)
{
    const auto image = twoColours (hsb (0.70f, 0.9f, 0.4f), hsb (0.20f, 0.8f, 0.9f), juce::Image::RGB);
    const auto out = R::recolor (image, R::sampleAnchors (image, 4), juce::Colour (0xFF808080u), hsb (0.20f, 0.8f, 0.9f), 1.5f);
    const auto pixel = out.getPixelAt (4, 4);

    EXPECT_LT (pixel.getSaturation(), 0.02f);
    // 0.4 times the gain of 1.5 is 0.6; the target's own brightness of about 0.5 is not taken
    // over.
    EXPECT_NEAR (pixel.getBrightness(), 0.6f, 0.02f);
}

TEST (BackgroundImageRecolorer, GreyPixelsChangeOnlyWithAGain)
{
    auto image = twoColours (hsb (0.70f, 0.9f, 0.3f), hsb (0.84f, 0.8f, 0.9f), juce::Image::RGB);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xFF606060u));
        g.fillRect (0, 0, 4, 4);
    }
    const auto anchors = R::sampleAnchors (image, 4);

    EXPECT_EQ (R::recolor (image, anchors, juce::Colours::red, juce::Colours::blue, 1.0f).getPixelAt (1, 1).getARGB(), 0xFF606060u);
    // 0x60 is 0.376 of full brightness, and 1.5 times that is 0.565.
    EXPECT_GT (R::recolor (image, anchors, juce::Colours::red, juce::Colours::blue, 1.5f).getPixelAt (1, 1).getBrightness(), 0.5f);
}

TEST (BackgroundImageRecolorer, RaisedCancelFlagStopsTheWork)
{
    const auto image = twoColours (hsb (0.70f, 0.9f, 0.3f), hsb (0.84f, 0.8f, 0.9f));
    const std::atomic<bool> cancel { true };
    // A cancelled call returns a null image, not a half-recoloured one.
    EXPECT_FALSE (R::recolor (image, R::sampleAnchors (image, 4), juce::Colours::red, juce::Colours::blue, 1.0f, &cancel).isValid());
}
} // namespace
