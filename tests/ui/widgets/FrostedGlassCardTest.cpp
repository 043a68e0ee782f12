/*
 * Exercises the card's two cached pictures. The first is a blurred, reduced capture of what lies
 * behind the card, taken on request and dropped when the card is resized. The second is the
 * composite that paint draws, rebuilt only when its size, pixel scale or look changes; a counter
 * on the card makes those rebuilds visible. The remaining tests cover the fallback colour, which
 * follows the theme's text, and the noise tile, which is compared pixel by pixel with a generator
 * worked out here.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/FrostedGlassCard.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <set>

class FrostedGlassCardTest : public ::testing::Test
{
protected:
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkblue);
            g.setColour (juce::Colours::orange);
            g.fillRect (getLocalBounds().removeFromLeft (getWidth() / 2));
        }
    };

    void SetUp() override { backdrop.setSize (400, 300); }

    Backdrop backdrop;
    FrostedGlassCard card;
};

TEST_F (FrostedGlassCardTest, CaptureRoundsTheScaledAreaHalfToEven)
{
    // The capture is reduced to a quarter: 2 pixels become 0.5, which rounds to the even 0 and
    // leaves nothing to capture, while 3 become 0.75 and round to 1.
    card.captureBackgroundForArea (&backdrop, { 10, 10, 2, 2 });
    EXPECT_FALSE (card.hasCapturedBackground());

    card.captureBackgroundForArea (&backdrop, { 10, 10, 3, 3 });
    ASSERT_TRUE (card.hasCapturedBackground());
    EXPECT_EQ (card.getBlurredBackground().getWidth(), 1);
}

TEST_F (FrostedGlassCardTest, BlurRadiusScalesWithTheSnapshot)
{
    EXPECT_EQ (card.scaledBlurRadius(), 5);
    card.setBlurRadius (42);
    // The radius is quartered like the picture: 42 gives 10.5, rounded to the even 10. A radius of
    // 2 gives 0.5 and would round to 0, but it is kept at 1 or more.
    EXPECT_EQ (card.scaledBlurRadius(), 10);
    card.setBlurRadius (2);
    EXPECT_EQ (card.scaledBlurRadius(), 1);
}

TEST_F (FrostedGlassCardTest, CaptureOutsideTheSourceKeepsThePreviousBackground)
{
    card.captureBackgroundForArea (&backdrop, { 0, 0, 200, 100 });
    ASSERT_TRUE (card.hasCapturedBackground());
    const auto before = card.getBlurredBackground();

    card.captureBackgroundForArea (&backdrop, { 500, 500, 100, 100 });
    card.captureBackgroundForArea (nullptr, { 0, 0, 100, 100 });
    EXPECT_TRUE (card.hasCapturedBackground());
    // Comparing juce::Image objects tests whether they share the same pixel data, so this proves
    // that the old picture was kept and not made again.
    EXPECT_EQ (card.getBlurredBackground(), before);
}

TEST_F (FrostedGlassCardTest, ResizingDropsTheBackgroundUntilTheNextCapture)
{
    card.setBounds (0, 0, 200, 100);
    card.captureBackgroundForArea (&backdrop, { 0, 0, 200, 100 });
    ASSERT_TRUE (card.hasCapturedBackground());

    card.setSize (210, 100);
    EXPECT_FALSE (card.hasCapturedBackground());
}

TEST_F (FrostedGlassCardTest, HideTargetIsRestoredEvenWhenAlreadyTransparent)
{
    juce::Component owner;
    card.setCaptureHideTarget (&owner);
    // The hide target is made transparent during a capture, so its earlier alpha has to be
    // remembered. Putting back full opacity instead would make an invisible owner appear.
    owner.setAlpha (0.0f);
    card.captureBackgroundForArea (&backdrop, { 0, 0, 100, 100 });
    EXPECT_FLOAT_EQ (owner.getAlpha(), 0.0f);

    owner.setAlpha (0.7f);
    card.captureBackgroundForArea (&backdrop, { 0, 0, 100, 100 });
    // A component stores its alpha in 8 bits, so 0.7 comes back only approximately.
    EXPECT_NEAR (owner.getAlpha(), 0.7f, 0.01f);
}

TEST_F (FrostedGlassCardTest, CompositeIsReusedUntilSizeOrPixelScaleChanges)
{
    card.setSize (100, 60);

    const auto paintAt = [this] (float scale)
    {
        juce::Image image (juce::Image::ARGB, 300, 200, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        card.paint (g);
    };

    paintAt (2.0f);
    // A scale that differs by 0.005 reuses the composite; the 0.02 of the next step does not.
    paintAt (2.005f);
    EXPECT_EQ (card.getCompositeRenderCount(), 1);
    paintAt (2.02f);
    EXPECT_EQ (card.getCompositeRenderCount(), 2);
    // Scales below 1 are rendered as 1, so 0.5 causes one new composite and the following 1.0
    // finds it ready.
    paintAt (0.5f);
    paintAt (1.0f);
    EXPECT_EQ (card.getCompositeRenderCount(), 3);

    card.setTint (juce::Colours::red);
    paintAt (1.0f);
    EXPECT_EQ (card.getCompositeRenderCount(), 4);
}

TEST_F (FrostedGlassCardTest, ZeroSizedCardPaintsNothing)
{
    struct Counting : FrostedGlassCard
    {
        void paintCardContent (juce::Graphics&) override { ++calls; }
        int calls = 0;
    } counting;

    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    counting.setSize (0, 40);
    // One empty dimension is enough: neither the composite nor the content hook of a derived card
    // runs.
    counting.paint (g);
    EXPECT_EQ (counting.calls, 0);
    EXPECT_EQ (counting.getCompositeRenderCount(), 0);
}

TEST_F (FrostedGlassCardTest, PanelFallbackFollowsTheTextColour)
{
    card.applyPanelStyle();
    const auto saved = TemplateConstantsV2::Text::PRIMARY;

    // The style was applied before the text colour changed, so the fallback must be worked out on
    // each call: dark behind light text, light behind dark text.
    TemplateConstantsV2::Text::PRIMARY = juce::Colour (0xFFFFFFFF);
    EXPECT_EQ (card.getFallbackColour(), TemplateConstantsV2::BlackAlpha::A85);
    TemplateConstantsV2::Text::PRIMARY = juce::Colour (0xFF111827);
    EXPECT_EQ (card.getFallbackColour(), TemplateConstantsV2::WhiteAlpha::A80);

    TemplateConstantsV2::Text::PRIMARY = saved;
}

TEST (FrostedGlassNoise, TileIsSeededGreyAtAlphaForty)
{
    EXPECT_EQ (FrostedGlassCard::noiseAlpha, 40);

    // The framework's generator is the 48-bit linear congruential one (multiplier 0x5DEECE66D, increment
    // 11, output the upper 32 bits); a value below 256 is the top byte of that output. The expected tile is
    // worked out from those constants, row by row.
    auto state = (juce::uint64) FrostedGlassCard::noiseSeed;
    const auto nextByte = [&state]
    {
        // The mask keeps the state to 48 bits, as the multiplication in 64 bits would otherwise
        // carry higher bits along.
        state = (state * 0x5DEECE66Dull + 11) & 0xFFFFFFFFFFFFull;
        return (int) ((juce::uint32) (state >> 16) >> 24);
    };

    const auto tile = FrostedGlassCard::createNoiseTexture (64, 32);
    const juce::Image::BitmapData data (tile, juce::Image::BitmapData::readOnly);
    std::set<int> levels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Scales a byte to 0 to 40 with rounding: 128 gives (5120 + 127) >> 8 = 20 and 255
            // gives 10327 >> 8 = 40. Pixels are stored premultiplied, so no channel may exceed the
            // alpha of 40. One byte is drawn per pixel, which makes the loop order part of the
            // expected result.
            const auto level = (nextByte() * 40 + 127) >> 8;
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            ASSERT_EQ (p->getAlpha(), 40) << x << "," << y;
            ASSERT_EQ (p->getRed(), level) << x << "," << y;
            ASSERT_EQ (p->getGreen(), level) << x << "," << y;
            ASSERT_EQ (p->getBlue(), level) << x << "," << y;
            levels.insert (level);
        }
    EXPECT_EQ (levels.size(), 41u) << "every level from 0 to 40 occurs";
}
