// The frame cache of a playing background: what it draws (a reduced frame stretched, close to the full
// picture) and when it lets a new frame through (the style's rate while something else moves, slower while
// nothing does, one frame skipped when the message thread comes back late).
#include "BackgroundTestSupport.h"

#include "ui/backgrounds/AtmosphericBackground.h"
#include "ui/backgrounds/BackgroundFrameCache.h"
#include "ui/backgrounds/BackgroundStyleBase.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;

// A style that counts how often it is drawn.
struct CountingStyle : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.setGradientFill (juce::ColourGradient (juce::Colours::darkblue, 0.0f, 0.0f, juce::Colours::purple, (float) getWidth(), 0.0f, false));
        g.fillAll();
    }
    int paints = 0;
};

// Mean of the per-channel differences of two pictures of one size, in 0..255.
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = pa.getPixelColour (x, y), q = pb.getPixelColour (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

void paintThroughCache (BackgroundFrameCache& cache, juce::Image& target, juce::Rectangle<int> clip)
{
    juce::Graphics g (target);
    g.reduceClipRegion (clip);
    cache.paint (g);
}
} // namespace

// The orbs, and the grain, whose grain is rendered at the reduced frame's resolution.
TEST (BackgroundFrameCache, DrawsAReducedFrameThatLooksLikeTheFullPicture)
{
    for (const auto kind : { BackgroundStyle::Orbs, BackgroundStyle::Grain })
    for (const auto size : { juce::Point<int> { 960, 780 }, juce::Point<int> { 2550, 2040 } })
    {
        SCOPED_TRACE (juce::String (size.x) + "x" + juce::String (size.y));
        auto made = BackgroundStyles::create (kind, true);
        auto& style = *made;
        style.setSize (size.x, size.y);

        if (auto* base = dynamic_cast<BackgroundStyleBase*> (&style))
            base->setAnimationPhase (3.7f);
        else if (auto* orbs = dynamic_cast<AtmosphericBackground*> (&style))
            orbs->setAnimationPhase (3.7f);

        const auto full = render (style);
        auto now = 0.0;
        BackgroundFrameCache cache (style, {}, [&now] { return now; });
        juce::Image cached (juce::Image::ARGB, size.x, size.y, true);
        paintThroughCache (cache, cached, cached.getBounds());

        EXPECT_LE (cache.getFrame().getWidth(), size.x / 2);
        EXPECT_LE ((double) cache.getFrame().getWidth() * cache.getFrame().getHeight(), BackgroundFrameCache::Pacing{}.maxRenderPixels);
        EXPECT_LT (meanDifference (full, cached), 1.5) << "the look is unchanged at a glance";

        const auto name = (kind == BackgroundStyle::Orbs ? "orbs_" : "grain_") + juce::String (size.x) + "x" + juce::String (size.y);
        savePng (full, screenshotFolder().getChildFile (name + "_full.png"));
        savePng (cached, screenshotFolder().getChildFile (name + "_frame_cache.png"));
    }
}

// A horizontal ramp stretched to sizes of several ratios (up, down, odd, one pixel) and from an opaque ARGB
// frame into an RGB picture: every row the same, the ends kept, and each pixel within one step of the
// straight line through the source pixels' centres.
TEST (BackgroundFrameCache, StretchingFiltersBetweenNeighboursAndKeepsTheEnds)
{
    using F = juce::Image::PixelFormat;
    struct Case { int sourceWidth, targetWidth, targetHeight; F from, to; };
    for (const auto& c : { Case { 4, 9, 5, F::ARGB, F::ARGB }, Case { 5, 16, 3, F::RGB, F::RGB }, Case { 7, 7, 2, F::ARGB, F::ARGB },
                           Case { 9, 4, 6, F::RGB, F::RGB }, Case { 1, 5, 5, F::ARGB, F::ARGB }, Case { 3, 1, 1, F::ARGB, F::ARGB },
                           Case { 6, 23, 9, F::ARGB, F::RGB } })
    {
        SCOPED_TRACE (juce::String (c.sourceWidth) + " -> " + juce::String (c.targetWidth) + "x" + juce::String (c.targetHeight));
        juce::Image source (c.from, c.sourceWidth, 3, true);
        const auto level = [&c] (int x) { return c.sourceWidth == 1 ? 90 : 10 + 240 * x / (c.sourceWidth - 1); };
        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < c.sourceWidth; ++x)
                source.setPixelAt (x, y, juce::Colour::greyLevel ((float) level (x) / 255.0f));

        juce::Image target (c.to, c.targetWidth, c.targetHeight, false);
        BackgroundFrameCache::stretchInto (source, target);

        for (int y = 0; y < c.targetHeight; ++y)
            for (int x = 0; x < c.targetWidth; ++x)
            {
                const auto at = juce::jlimit (0.0, (double) (c.sourceWidth - 1), (x + 0.5) * c.sourceWidth / c.targetWidth - 0.5);
                const auto below = (int) at, above = juce::jmin (below + 1, c.sourceWidth - 1);
                const auto expected = level (below) + (at - below) * (level (above) - level (below));
                const auto pixel = target.getPixelAt (x, y);
                EXPECT_NEAR (pixel.getRed(), expected, 1.01) << x << "," << y;
                EXPECT_EQ (pixel.getRed(), pixel.getBlue());
                EXPECT_EQ (pixel.getAlpha(), 255);
            }
        if (c.targetWidth >= c.sourceWidth && c.sourceWidth > 1)
        {
            EXPECT_EQ (target.getPixelAt (0, 0).getRed(), level (0));
            EXPECT_EQ (target.getPixelAt (c.targetWidth - 1, c.targetHeight - 1).getRed(), level (c.sourceWidth - 1));
        }
    }
}

TEST (BackgroundFrameCache, RepaintsOfOtherComponentsDrawFromTheFrame)
{
    CountingStyle style;
    style.setSize (400, 300);
    auto now = 0.0;
    BackgroundFrameCache cache (style, {}, [&now] { return now; });
    juce::Image target (juce::Image::ARGB, 400, 300, true);

    paintThroughCache (cache, target, target.getBounds());
    ASSERT_EQ (style.paints, 1);
    for (int i = 0; i < 20; ++i)
        paintThroughCache (cache, target, { 10 * i, 20, 30, 30 });
    EXPECT_EQ (style.paints, 1);
    EXPECT_EQ (cache.getRenderedFrames(), 1);

    style.setSize (500, 300);
    paintThroughCache (cache, target, target.getBounds());
    EXPECT_EQ (style.paints, 2) << "a new size draws a new frame";
}

// Three seconds of a style ticking every 100 ms, as its timer does, with the message thread emulated in 10 ms
// steps: each step paints what was invalidated (a small clip, which is not motion), now and then a large
// repaint from elsewhere (motion). A late thread gets to timers (the style's and the cache's) only every
// `threadEveryMs`.
TEST (BackgroundFrameCache, PacesFramesByWhatElseMovesAndSkipsWhenTheThreadIsLate)
{
    struct Case
    {
        const char* what;
        int otherMotionEveryMs; // 0: nothing else moves
        int threadEveryMs;
        int minFrames, maxFrames;
        bool skips;
    };
    for (const auto& c : { Case { "nothing else moves", 0, 10, 6, 8, false },
                           Case { "something else moves", 200, 10, 26, 31, false },
                           Case { "nothing else moves, the thread is late", 0, 200, 2, 4, true } })
    {
        SCOPED_TRACE (c.what);
        CountingStyle style;
        style.setSize (200, 100);
        style.setVisible (true);
        auto now = 0.0;
        auto* cache = new BackgroundFrameCache (style, {}, [&now] { return now; });
        style.setCachedComponentImage (cache); // its first repaint asks for the first frame
        juce::Image target (juce::Image::ARGB, 200, 100, true);

        for (int t = 0; t <= 3000; t += 10)
        {
            now = t;
            if (t % c.threadEveryMs == 0)
            {
                if (t % 100 == 0)
                    style.repaint();
                cache->deliverHeldFrame();
            }
            paintThroughCache (*cache, target, { 0, 0, 2, 2 });
            if (c.otherMotionEveryMs > 0 && t % c.otherMotionEveryMs == 0)
                paintThroughCache (*cache, target, target.getBounds());
        }

        EXPECT_GE (style.paints, c.minFrames);
        EXPECT_LE (style.paints, c.maxFrames);
        EXPECT_EQ (cache->getSkippedFrames() > 0, c.skips);
        style.setCachedComponentImage (nullptr);
    }
}
