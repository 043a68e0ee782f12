// The still styles' pictures are drawn on the two background workers at once, beside the hero artwork's own
// workers; each decodes its embedded artwork itself. Under ThreadSanitizer a worker that reaches an object of
// the message thread's (the framework's image cache starts a timer) is reported here.
#include "BackgroundTestSupport.h"

#include "ui/backgrounds/CrossfeedImageBackground.h"
#include "ui/backgrounds/VendrasolHeroBackground.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;

TEST (BackgroundWorkers, TwoWorkersDecodeTheEmbeddedArtworkAtOnce)
{
    // Under a theme of their own the crossfeed styles recolour first and the hero draws its raw artwork
    // while its themed one is built: every job starts from a decode.
    applyTheme (lightSeeds());
    CrossfeedImageBackground first, second;
    VendrasolHeroBackground hero (HeroBackground::WaveArt::ripples());

    for (auto* style : std::initializer_list<juce::Component*> { &first, &second, &hero })
    {
        style->setSize (240, 180);
        render (*style);
    }

    const auto ready = [] (CrossfeedImageBackground& style) { return style.hasRemappedLayers() && style.isPictureReady() && ! style.isRemapInFlight(); };
    EXPECT_TRUE (pumpUntil ([&] { return ready (first) && ready (second) && hero.getPainter().hasThemedWave() && hero.getPainter().isPictureReady(); }, 60000));

    for (auto* style : std::initializer_list<juce::Component*> { &first, &second, &hero })
        EXPECT_GT (distinctColours (render (*style)), 8);

    applyTheme ({});
}
} // namespace
