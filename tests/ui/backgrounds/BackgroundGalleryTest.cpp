// Renders every background style at the editor's default size, paused (as a new instance shows it) and
// after some animation frames, in the dark and the light theme, into build/screenshots/backgrounds.

#include "BackgroundTestSupport.h"

#include "processor/visualisation/IXENVisualizationEngine.h"
#include "ui/backgrounds/BackgroundStyleBase.h"
#include "ui/backgrounds/AtmosphericBackground.h"
#include "ui/backgrounds/CrossfeedImageBackground.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/backgrounds/HexagonalGridBackgroundTesk.h"
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"
#include "ui/backgrounds/VendrasolHeroBackground.h"
#include "ui/constants/TemplateConstantsV2.h"

#include "support/ManualPacerClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace background_test;

constexpr int width = 960, height = 780;
constexpr int framesToRun = 12;
constexpr float startPhase = 2.25f; // minutes into the animation, where the hexagon flares show

struct Sources
{
    SharedVisualization::SharedFFTBuffer ring;
    IXENVisualization::MeterSnapshot levels;
    int ringPhase = 0;

    Sources()
    {
        levels.inputRmsL = -9.0f;
        levels.inputRmsR = -11.0f;
        levels.gainReductionPeakL = 5.0f;
        levels.gainReductionPeakR = 7.0f;
        levels.valid = true;
    }
};

// Waits until a style that builds its content in the background has it.
void waitForContent (juce::Component& style)
{
    if (auto* hero = dynamic_cast<VendrasolHeroBackground*> (&style))
    {
        render (style);
        EXPECT_TRUE (pumpUntil ([hero] { return hero->getPainter().hasThemedWave() && hero->getPainter().isPictureReady(); }, 60000));
    }
    else if (auto* crossfeed = dynamic_cast<CrossfeedImageBackground*> (&style))
    {
        render (style);
        EXPECT_TRUE (pumpUntil ([crossfeed] { return crossfeed->isPictureReady() && ! crossfeed->isRemapInFlight(); }, 60000));
    }
}

// As the editor shows it: over the outer editor's backdrop, which shows through where a style is translucent.
juce::Image onBackdrop (const juce::Image& picture)
{
    juce::Image out (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    juce::Graphics g (out);
    g.fillAll (TemplateConstantsV2::CorePalette::DARK_BG_RAISED);
    g.drawImageAt (picture, 0, 0);
    return out;
}

void setPhase (juce::Component& style, float phase)
{
    if (auto* base = dynamic_cast<BackgroundStyleBase*> (&style))
        base->setAnimationPhase (phase);
    else if (auto* orbs = dynamic_cast<AtmosphericBackground*> (&style))
        orbs->setAnimationPhase (phase);
}

// The picture a running style shows after some frames at ten frames a second; the audio-reactive styles
// get their sources as the editor hands them over and see signal between frames.
juce::Image animatedFrame (int index, Sources& sources)
{
    auto style = BackgroundStyles::create ((BackgroundStyle) index, false);
    style->setSize (width, height);

    if (auto* grain = dynamic_cast<NoiseGrainBackgroundTesk*> (style.get()))
    {
        grain->sampleRing = &sources.ring;
        grain->glowIntensity = 0.38f;
    }

    if (auto* hexagons = dynamic_cast<HexagonalGridBackgroundTesk*> (style.get()))
        hexagons->levelSnapshot = &sources.levels;

    waitForContent (*style);
    juce::Image frame;

    for (int i = 0; i < framesToRun; ++i)
    {
        writeChord (sources.ring, 4800, 0.7f, sources.ringPhase);

        if (auto* grain = dynamic_cast<NoiseGrainBackgroundTesk*> (style.get()))
            grain->readRing();

        setPhase (*style, startPhase + (float) i * 0.1f / 60.0f);
        frame = render (*style);
    }

    return frame;
}

// What a new instance shows: the container, paused by default, renders the style once.
juce::Image pausedFrame (int index)
{
    BackgroundTree tree;
    tree.setStyle (index);
    juce::Component parent;
    parent.setSize (width, height);
    DynamicBackgroundContainer container (tree.state, false);
    parent.addAndMakeVisible (container);
    container.setBounds (parent.getLocalBounds());

    if (auto* style = container.getBackground())
    {
        waitForContent (*style);
        container.refreshSnapshotCache();
    }

    EXPECT_TRUE (settle (container));

    EXPECT_TRUE (container.isSnapshotMode());
    return render (container);
}

struct GalleryCase
{
    const char* theme;
    bool light;
    int style;
};

juce::String fileStem (int style)
{
    return juce::String (style).paddedLeft ('0', 2) + "-" + styleNames()[style].replaceCharacter (' ', '_');
}

// Each style is a test of its own: under ThreadSanitizer a style takes up to minutes of painting on a busy
// machine, and an entry's time-out and its place in a run's order follow its number of tests.
std::vector<GalleryCase> everyStyle (const char* theme, bool light)
{
    std::vector<GalleryCase> cases;

    for (int style = 0; style < BackgroundStyles::count; ++style)
        cases.push_back ({ theme, light, style });

    return cases;
}

std::string caseName (const ::testing::TestParamInfo<GalleryCase>& info)
{
    return fileStem (info.param.style).replaceCharacter ('-', '_').toStdString();
}

class BackgroundGallery : public ::testing::TestWithParam<GalleryCase>
{
protected:
    void TearDown() override { applyTheme ({}); }

    // The pictures do not depend on pacing: on the test's clock the snapshots' bands follow each other without
    // the idle time the thread's ledger would owe for them.
    brisolan::test::ManualPacerClock clock;
};

TEST_P (BackgroundGallery, RendersPausedAndAnimated)
{
    const auto [theme, light, index] = GetParam();
    applyTheme (light ? lightSeeds() : Theme::ThemeSeeds {});
    const auto folder = screenshotFolder().getChildFile (theme);
    const auto stem = fileStem (index);
    Sources sources;

    const auto paused = pausedFrame (index);
    const auto animated = animatedFrame (index, sources);

    savePng (onBackdrop (paused), folder.getChildFile (stem + "-paused.png"));
    savePng (onBackdrop (animated), folder.getChildFile (stem + "-animated.png"));

    EXPECT_GT (distinctColours (paused), 8);
    EXPECT_GT (distinctColours (animated), 8);
    EXPECT_EQ (samePixels (paused, animated), ! BackgroundStyles::isAnimated ((BackgroundStyle) index));
}

// One suite per theme, so the two galleries run side by side.
INSTANTIATE_TEST_SUITE_P (DarkTheme, BackgroundGallery, ::testing::ValuesIn (everyStyle ("dark", false)), caseName);
INSTANTIATE_TEST_SUITE_P (LightTheme, BackgroundGallery, ::testing::ValuesIn (everyStyle ("light", true)), caseName);

// The grey twins look the same under every theme; the themed styles follow it.
TEST (BackgroundThemes, GreyTwinsIgnoreTheThemeAndThemedStylesFollowIt)
{
    std::vector<juce::Image> dark;

    for (int index = 0; index < 22; ++index)
    {
        auto style = BackgroundStyles::create ((BackgroundStyle) index, true);
        style->setSize (320, 240);
        dark.push_back (render (*style));
    }

    applyTheme (lightSeeds());

    for (int index = 0; index < 22; ++index)
    {
        SCOPED_TRACE (styleNames()[index]);
        auto style = BackgroundStyles::create ((BackgroundStyle) index, true);
        style->setSize (320, 240);
        EXPECT_EQ (samePixels (dark[(size_t) index], render (*style)), index >= 11);
    }

    applyTheme ({});
}
} // namespace
