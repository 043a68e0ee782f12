#include "BackgroundTestSupport.h"

#include "ui/backgrounds/HeroWaveLayerCache.h"
#include "ui/backgrounds/VendrasolHeroBackground.h"
#include "ui/theme/ThemeDetail.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;
using HeroBackground::Style;
using HeroBackground::WaveArt;

Theme::ThemeSeeds tealSeeds()
{
    Theme::ThemeSeeds seeds;
    seeds.accentPrimary = juce::Colour (0xFF19D3C5u);
    seeds.accentSecondary = juce::Colour (0xFF1C6FE3u);
    return seeds;
}

// A small artwork in the two hue families, as PNG bytes.
juce::MemoryBlock smallArtwork()
{
    juce::Image image (juce::Image::ARGB, 120, 40, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colour (0.70f, 0.86f, 0.42f, (juce::uint8) 255));
        g.fillRect (0, 20, 120, 20);
        g.setColour (juce::Colour (0.84f, 0.80f, 0.98f, (juce::uint8) 255));
        g.fillRect (0, 14, 120, 6);
    }
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

WaveArt artFrom (const juce::MemoryBlock& bytes)
{
    auto art = WaveArt::ripples();
    art.imageData = bytes.getData();
    art.imageSize = (int) bytes.getSize();
    return art;
}

class HeroWaveLayerCacheTest : public ::testing::Test
{
protected:
    void TearDown() override { applyTheme ({}); }
};

TEST_F (HeroWaveLayerCacheTest, DefaultSeedsAtUnitBrightnessUseTheRawArtworkWithoutAnyBuild)
{
    const auto style = Style::fromTheme ({}, true, 1.0f);
    EXPECT_FALSE (style.waveNeedsRetint());

    auto cache = std::make_shared<HeroBackground::WaveLayerCache>();
    const auto image = cache->getWaveIfReady (style);
    EXPECT_TRUE (image.isValid());
    EXPECT_TRUE (image == juce::ImageCache::getFromMemory (style.art.imageData, style.art.imageSize));
    EXPECT_FALSE (cache->isBuilding (style.art.imageData));
}

TEST_F (HeroWaveLayerCacheTest, LightBackgroundTakesTheSeedAsBaseWithFullLift)
{
    const auto style = Style::fromTheme (lightSeeds(), true, 1.15f);

    EXPECT_EQ (style.baseColour, lightSeeds().backgroundBase);
    EXPECT_FLOAT_EQ (style.brightness, 1.0f);
    EXPECT_FLOAT_EQ (style.lift, 1.0f);
    EXPECT_EQ (style.glowColour, Theme::Detail::applyPastelAmount (lightSeeds()).accentPrimary);
    EXPECT_TRUE (style.waveNeedsRetint());
}

TEST_F (HeroWaveLayerCacheTest, RequestsDuringABuildCoalesceAndEveryWaiterRunsOnceInOrder)
{
    const auto bytes = smallArtwork();
    auto cache = std::make_shared<HeroBackground::WaveLayerCache>();
    auto first = Style::fromTheme (tealSeeds(), true, 1.15f);
    first.art = artFrom (bytes);
    auto second = Style::fromTheme (tealSeeds(), true, 1.3f);
    second.art = first.art;

    std::vector<int> calls;
    cache->buildThemedWaveAsync (first, [&calls] { calls.push_back (1); });
    cache->buildThemedWaveAsync (second, [&calls] { calls.push_back (2); });
    cache->buildThemedWaveAsync (second, [&calls] { calls.push_back (3); });

    ASSERT_TRUE (pumpUntil ([&calls] { return calls.size() == 3; }, 20000));
    EXPECT_EQ (calls, (std::vector<int> { 1, 2, 3 }));
    EXPECT_TRUE (cache->getWaveIfReady (second).isValid());
    EXPECT_FALSE (cache->getWaveIfReady (first).isValid()); // one image per artwork: the newest style's

    auto recoloured = cache->getWaveIfReady (second);
    EXPECT_NEAR (recoloured.getPixelAt (5, 30).getHue(), tealSeeds().accentSecondary.getHue(), 0.06f);

    bool ranAtOnce = false;
    cache->buildThemedWaveAsync (second, [&ranAtOnce] { ranAtOnce = true; });
    EXPECT_TRUE (ranAtOnce);
}

TEST_F (HeroWaveLayerCacheTest, ArtworkThatDoesNotDecodeIsMarkedFailedAndNotAskedForAgain)
{
    const char junk[] = "not a picture at all";
    auto art = WaveArt::ripples();
    art.imageData = junk;
    art.imageSize = (int) sizeof (junk);

    applyTheme (tealSeeds());
    VendrasolHeroBackground hero (art);
    hero.setSize (320, 240);
    render (hero);

    ASSERT_TRUE (pumpUntil ([&hero] { return hero.getPainter().hasGivenUpOnWave() && hero.getPainter().isPictureReady(); }, 20000));
    EXPECT_FALSE (hero.getPainter().hasAnyWaveImage());
    const auto picture = render (hero);
    EXPECT_GT (distinctColours (picture), 2); // fill, glows and mark still drawn

    // A new request would be building at once, and a failing build ends quickly: look right after the paint.
    const juce::SharedResourcePointer<HeroBackground::WaveLayerCache> cache;
    render (hero);
    EXPECT_FALSE (cache->isBuilding (junk));
    EXPECT_TRUE (hero.getPainter().isPictureReady());
}

TEST_F (HeroWaveLayerCacheTest, LastHolderLettingGoJoinsTheRunningBuild)
{
    applyTheme (tealSeeds());
    auto style = Style::fromTheme (tealSeeds(), true, 1.15f);
    style.art = WaveArt::pulse();

    {
        const juce::SharedResourcePointer<HeroBackground::WaveLayerCache> cache;
        ASSERT_EQ (cache.getReferenceCount(), 1) << "the test must hold the only reference";
        cache->buildThemedWaveAsync (style, [] { ADD_FAILURE() << "a cancelled build reported back"; });
        EXPECT_TRUE (cache->isBuilding (style.art.imageData));
    }

    pumpMessages();   // the build was joined, so anything it posted is already queued

    const juce::SharedResourcePointer<HeroBackground::WaveLayerCache> next;
    EXPECT_FALSE (next->isBuilding (style.art.imageData)) << "the last holder's cache went with it";
    EXPECT_FALSE (next->getWaveIfReady (style).isValid());
}

TEST_F (HeroWaveLayerCacheTest, TwoHeroBackgroundsShareOneThemedImage)
{
    applyTheme (tealSeeds());
    VendrasolHeroBackground a (WaveArt::terrain()), b (WaveArt::terrain());
    a.setSize (200, 150);
    b.setSize (300, 200);
    render (a);
    render (b);

    ASSERT_TRUE (pumpUntil ([&] { return a.getPainter().hasThemedWave() && b.getPainter().hasThemedWave(); }, 60000));
    const juce::SharedResourcePointer<HeroBackground::WaveLayerCache> cache;
    EXPECT_TRUE (cache->getWaveIfReady (a.getPainter().getStyle()) == cache->getWaveIfReady (b.getPainter().getStyle()));
}

// The themed artwork and the canvas are drawn on workers: the first paint shows the base colour at once.
TEST_F (HeroWaveLayerCacheTest, DefaultThemeArtworkAndCanvasArriveFromTheWorkers)
{
    VendrasolHeroBackground hero (WaveArt::waveBand());
    hero.setSize (320, 240);
    EXPECT_EQ (distinctColours (render (hero)), 1);

    ASSERT_TRUE (pumpUntil ([&hero] { return hero.getPainter().hasThemedWave() && hero.getPainter().isPictureReady(); }, 60000));
    EXPECT_GT (distinctColours (render (hero)), 8);
}
} // namespace
