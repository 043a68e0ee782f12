/*
 * Tests the container that shows one background style, either live or as a still snapshot while
 * paused. Most tests change the style or pause parameter, let the container act on it while
 * messages are pumped, and then inspect the style it built and its snapshot; others call the
 * container directly, which takes effect at once. Work can be held back when the message thread
 * owes idle time, so some tests put their own clock in place of the real one. The last groups
 * cover the style names and the reaction to theme changes, which reach every container through the
 * process-wide theme.
 */
#include "BackgroundTestSupport.h"

#include "support/ManualPacerClock.h"

#include "processor/visualisation/IXENVisualizationEngine.h"
#include "ui/backgrounds/AtmosphericBackground.h"
#include "ui/backgrounds/BackgroundFrameCache.h"
#include "ui/backgrounds/BokehBlurBackground.h"
#include "ui/backgrounds/DiamondFieldBackground.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/backgrounds/HexagonalGridBackgroundTesk.h"
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"
#include "ui/backgrounds/ScanlinesBackground.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
using namespace background_test;

// Holds the parameters and the parent for one container. Tests keep the container in a local
// variable, so it is destroyed before the tree and the parent it was given.
class DynamicBackgroundContainerTest : public ::testing::Test
{
protected:
    // The container has a style and a first snapshot when this returns, because setting the bounds
    // renders it directly; callers need not settle first. With still set, the container is to
    // ignore the pause parameter.
    std::unique_ptr<DynamicBackgroundContainer> makeContainer (bool still = false)
    {
        auto container = std::make_unique<DynamicBackgroundContainer> (tree.state, still);
        parent.addAndMakeVisible (*container);
        container->setBounds (parent.getLocalBounds());
        return container;
    }

    static bool styleIsAnimating (juce::Component* style)
    {
        // The orbs style is not derived from the common base, so it needs a cast of its own. A
        // null pointer or a style of neither type gives false, just as a paused one does.
        if (auto* base = dynamic_cast<BackgroundStyleBase*> (style))
            return ! base->isPaused();
        if (auto* orbs = dynamic_cast<AtmosphericBackground*> (style))
            return ! orbs->isPaused();
        return false;
    }

    BackgroundTree tree;
    juce::Component parent;

    void SetUp() override { parent.setSize (240, 180); }
};

TEST_F (DynamicBackgroundContainerTest, NewInstanceShowsOrbsAsOneStillSnapshot)
{
    // The tree starts with style 0 and paused on, so nothing has to be set for this case.
    auto container = makeContainer();

    EXPECT_NE (dynamic_cast<AtmosphericBackground*> (container->getBackground()), nullptr);
    EXPECT_TRUE (container->isSnapshotMode());
    // The style still exists behind the snapshot, but hidden, so it is not painted a second time.
    EXPECT_FALSE (container->getBackground()->isVisible());
    EXPECT_FALSE (styleIsAnimating (container->getBackground()));
    EXPECT_EQ (container->getSnapshotImage().getWidth(), 240);
    EXPECT_EQ (container->getSnapshotImage().getHeight(), 180);
}

TEST_F (DynamicBackgroundContainerTest, SwitchingPauseOffShowsTheLiveStyleAndOnAgainTakesAFreshSnapshot)
{
    auto container = makeContainer();

    tree.setPaused (false);
    // A parameter change is carried out by a later message, so each step has to settle before its
    // state is read.
    ASSERT_TRUE (settle (*container));
    EXPECT_FALSE (container->isSnapshotMode());
    EXPECT_TRUE (container->getBackground()->isVisible());
    EXPECT_TRUE (styleIsAnimating (container->getBackground()));
    // The snapshot is released while the live style plays.
    EXPECT_FALSE (container->getSnapshotImage().isValid());
    EXPECT_NE (dynamic_cast<BackgroundFrameCache*> (container->getBackground()->getCachedComponentImage()), nullptr)
        << "a playing style draws through the frame cache";

    tree.setPaused (true);
    ASSERT_TRUE (settle (*container));
    EXPECT_TRUE (container->isSnapshotMode());
    EXPECT_FALSE (container->getBackground()->isVisible());
    EXPECT_FALSE (styleIsAnimating (container->getBackground()));
    EXPECT_TRUE (container->getSnapshotImage().isValid());
    EXPECT_EQ (container->getBackground()->getCachedComponentImage(), nullptr) << "the snapshot is taken at full resolution";

    tree.setStyle ((int) BackgroundStyle::Vendrasol);
    tree.setPaused (false);
    ASSERT_TRUE (settle (*container));
    EXPECT_FALSE (container->isSnapshotMode());
    EXPECT_EQ (container->getBackground()->getCachedComponentImage(), nullptr) << "a style that never moves keeps its full resolution";
}

TEST_F (DynamicBackgroundContainerTest, StillContainerNeverLeavesSnapshotMode)
{
    auto container = makeContainer (true);
    // Pause is switched off here, yet the still flag given at construction wins.
    tree.setPaused (false);
    ASSERT_TRUE (settle (*container));

    EXPECT_TRUE (container->isSnapshotMode());
    EXPECT_FALSE (styleIsAnimating (container->getBackground()));
}

TEST_F (DynamicBackgroundContainerTest, StyleChangeRebuildsOnceAndTheSameIndexRebuildsNothing)
{
    auto container = makeContainer();
    tree.setStyle (2);
    ASSERT_TRUE (settle (*container));

    auto* scanlines = dynamic_cast<ScanlinesBackground*> (container->getBackground());
    ASSERT_NE (scanlines, nullptr);
    EXPECT_EQ (container->getCurrentStyleIndex(), 2);

    tree.setStyle (2);
    // Notifies the parameter's listeners by hand, so they hear of a change although the value is
    // still 2.
    tree.state.getParameter ("backgroundStyle")->sendValueChangedMessageToListeners (tree.state.getParameter ("backgroundStyle")->getValue());
    ASSERT_TRUE (settle (*container));
    // The same object as before shows that the style was not built again.
    EXPECT_EQ (container->getBackground(), scanlines);
}

// Counts the changes to the container's children.
struct ChildChanges : juce::ComponentListener
{
    void componentChildrenChanged (juce::Component&) override { ++count; }
    // One build may cause several child changes, so a test has to compare this with the count of a
    // known single build.
    int count = 0;
};

// A host automating the style sends a burst of changes while the message thread is busy: the container
// builds one style, the last one, when the thread has time.
TEST_F (DynamicBackgroundContainerTest, ABurstOfStyleChangesBuildsOnlyTheLastStyleOnce)
{
    auto container = makeContainer();
    ChildChanges changes;
    container->addComponentListener (&changes);
    // A direct call builds at once and serves as the measure: the changes it causes are stored as
    // perBuild and the counter goes back to zero.
    container->createBackground (1);
    const auto perBuild = std::exchange (changes.count, 0);
    auto* first = container->getBackground();

    {
        brisolan::test::ManualPacerClock clock;
        clock.oweIdleTime (1000.0);   // the thread owes a second of idle time

        for (const auto style : { 2, 5, 7, 3, 9 })
        {
            tree.setStyle (style);
            // Pumping after each change delivers it separately, so the burst is not merged merely
            // because no message ran in between.
            pumpMessages();
        }
        EXPECT_EQ (container->getBackground(), first) << "nothing is built while the thread is busy";
    }

    // The real clock again, with no idle time owed: the thread has time.
    ASSERT_TRUE (settle (*container));
    EXPECT_EQ (container->getCurrentStyleIndex(), 9);
    EXPECT_NE (dynamic_cast<BokehBlurBackground*> (container->getBackground()), nullptr);
    // Building the styles in between as well would give a multiple of perBuild.
    EXPECT_EQ (changes.count, perBuild) << "one style built";
    container->removeComponentListener (&changes);
}

// The snapshot is drawn in bands over several messages; a change that arrives meanwhile starts over, and the
// finished picture is the whole style as one paint draws it, whatever the style. On the test's clock the
// work that carries out the interrupted change costs a second: its bands wait until the test lets it pass.
TEST_F (DynamicBackgroundContainerTest, ASnapshotDrawnInBandsIsTheWholePictureOfTheLastStyle)
{
    // Declared before the clock because the clock's function refers to it; it is still null when
    // the clock is first read.
    std::unique_ptr<DynamicBackgroundContainer> container;
    int interrupted = -1, costedChange = -1;
    double costs = 0.0;
    brisolan::test::ManualPacerClock clock ([&]
    {
        // Adds the second once per interrupted change. With interrupted at 11, the first reading
        // after that style is built moves costedChange from -1 to 11 and costs from 0 to 1000;
        // later readings get 11 back from the exchange and add nothing. The next round uses 12 and
        // so adds another 1000.
        if (container != nullptr && container->getCurrentStyleIndex() == interrupted && std::exchange (costedChange, interrupted) != interrupted)
            costs += 1000.0;
        return costs;
    });
    container = makeContainer();
    ASSERT_TRUE (settle (*container));

    for (int index = 0; index < 22; ++index)
    {
        SCOPED_TRACE (styleNames()[index]);
        // Picks the same design from the other half of the table: 0 gives 11, 11 gives 0 and 21
        // gives 10. It never equals index or the style left by the previous round, so both changes
        // in a round are real ones.
        interrupted = (index + 11) % 22;
        tree.setStyle (interrupted);
        ASSERT_TRUE (pumpUntil ([&] { return container->getCurrentStyleIndex() == interrupted; }));
        // Gives the bands a chance to run; they must not, as the second just charged is still
        // owed.
        pumpMessages();
        EXPECT_FALSE (container->isSnapshotSharp()) << "a new snapshot shows its reduced frame first";
        EXPECT_EQ (container->getSnapshotImage().getBounds(), container->getLocalBounds());

        // Two seconds cover the one second charged for the change, so the next snapshot can be
        // finished.
        clock.advance (2000.0);
        tree.setStyle (index);
        ASSERT_TRUE (settle (*container));
        ASSERT_EQ (container->getCurrentStyleIndex(), index);
        EXPECT_TRUE (container->isSnapshotSharp());

        // The reference is a still instance of the same size, painted in a single call.
        auto whole = BackgroundStyles::create ((BackgroundStyle) index, true);
        whole->setSize (parent.getWidth(), parent.getHeight());
        // The snapshot may have another pixel format than the ARGB image from render, so it is
        // converted before the pixels are compared.
        EXPECT_TRUE (samePixels (container->getSnapshotImage().convertedToFormat (juce::Image::ARGB), render (*whole)));
    }
}

TEST_F (DynamicBackgroundContainerTest, StyleChangeWhileDetachedTakesEffectWhenAttachedAgain)
{
    auto container = makeContainer();
    parent.removeChildComponent (container.get());

    tree.setStyle (2);
    // A detached container reports no pending work, so this returns although the new style has not
    // been built.
    ASSERT_TRUE (settle (*container));
    EXPECT_NE (dynamic_cast<AtmosphericBackground*> (container->getBackground()), nullptr);
    EXPECT_EQ (container->getCurrentStyleIndex(), 0);

    parent.addAndMakeVisible (*container);
    // Attaching builds the style within the call, without any message being pumped.
    EXPECT_NE (dynamic_cast<ScanlinesBackground*> (container->getBackground()), nullptr);
    EXPECT_EQ (container->getCurrentStyleIndex(), 2);
}

TEST_F (DynamicBackgroundContainerTest, QuickChangeAndReturnEndsOnTheStyleTheParameterHolds)
{
    auto container = makeContainer();
    tree.setStyle (2);
    // No message runs between the two changes, so the container must go by the value held when it
    // acts, not by the first notification.
    tree.setStyle (0);
    ASSERT_TRUE (settle (*container));

    EXPECT_NE (dynamic_cast<AtmosphericBackground*> (container->getBackground()), nullptr);
    EXPECT_EQ (container->getCurrentStyleIndex(), 0);
}

TEST_F (DynamicBackgroundContainerTest, DeletingWithAPendingStyleChangeIsSafe)
{
    auto container = makeContainer();
    tree.setStyle (5);
    container.reset();
    // Delivers whatever the change had queued, now that the container is gone.
    pumpFor (50);
    SUCCEED();
}

TEST_F (DynamicBackgroundContainerTest, OutOfRangeIndexBuildsDiamonds)
{
    auto container = makeContainer();
    // Bypasses the parameter, whose choices could not hold such an index. Both too high and
    // negative values must fall back.
    container->createBackground (99);
    EXPECT_NE (dynamic_cast<DiamondFieldBackground*> (container->getBackground()), nullptr);
    container->createBackground (-1);
    EXPECT_NE (dynamic_cast<DiamondFieldBackground*> (container->getBackground()), nullptr);
}

TEST (DynamicBackgroundContainerParameters, MissingParametersMeanDiamondsAndPaused)
{
    // With neither parameter present the fallback is Diamonds, not Orbs at index 0, and the
    // container counts as paused.
    BackgroundTree tree (false, false);
    juce::Component parent;
    parent.setSize (100, 80);
    DynamicBackgroundContainer container (tree.state, false);
    parent.addAndMakeVisible (container);
    container.setBounds (parent.getLocalBounds());

    EXPECT_NE (dynamic_cast<DiamondFieldBackground*> (container.getBackground()), nullptr);
    EXPECT_TRUE (container.isSnapshotMode());
}

TEST_F (DynamicBackgroundContainerTest, ResizingWhilePausedRendersTheSnapshotAtTheNewSize)
{
    auto container = makeContainer();
    // The new snapshot is there as soon as the size is set, with no settling.
    container->setSize (300, 120);
    EXPECT_EQ (container->getSnapshotImage().getWidth(), 300);
    EXPECT_EQ (container->getSnapshotImage().getHeight(), 120);

    // An empty size renders nothing, so the last snapshot, 300 wide, is kept.
    container->setSize (0, 0);
    EXPECT_EQ (container->getSnapshotImage().getWidth(), 300);
}

TEST_F (DynamicBackgroundContainerTest, AudioSourcesReachTheTwoReactiveStyles)
{
    // The container and the styles keep pointers to these two sources, so they are declared first
    // and outlive the container.
    SharedVisualization::SharedFFTBuffer ring;
    IXENVisualization::MeterSnapshot levels;
    auto container = makeContainer();

    container->createBackground ((int) BackgroundStyle::GrainB);
    auto* grain = dynamic_cast<NoiseGrainBackgroundTesk*> (container->getBackground());
    ASSERT_NE (grain, nullptr);
    EXPECT_FLOAT_EQ (grain->glowIntensity, 1.0f);

    // The ring reaches the style that is already showing; without levels its glow stays at full
    // strength.
    container->setAudioSources (nullptr, &ring);
    EXPECT_EQ (grain->sampleRing, &ring);
    EXPECT_FLOAT_EQ (grain->glowIntensity, 1.0f);

    container->setAudioSources (&levels, &ring);
    container->createBackground ((int) BackgroundStyle::GrainB);
    // The rebuild replaced the style, so the earlier pointer must not be used any more. With
    // levels present the new style gets the lower glow.
    grain = dynamic_cast<NoiseGrainBackgroundTesk*> (container->getBackground());
    EXPECT_FLOAT_EQ (grain->glowIntensity, 0.38f);
    EXPECT_EQ (grain->sampleRing, &ring);

    container->createBackground ((int) BackgroundStyle::HexagonsB);
    auto* hexagons = dynamic_cast<HexagonalGridBackgroundTesk*> (container->getBackground());
    ASSERT_NE (hexagons, nullptr);
    EXPECT_EQ (hexagons->levelSnapshot, &levels);
}

TEST_F (DynamicBackgroundContainerTest, RoundedCornersReachTheStyle)
{
    auto container = makeContainer();
    container->roundedCornersEnabled = true;
    container->cornerRadius = 9.0f;
    // Hands the settings to the current style; changing the two fields alone is not relied on.
    container->applyRoundedCornersToBackground();

    auto* orbs = dynamic_cast<AtmosphericBackground*> (container->getBackground());
    ASSERT_NE (orbs, nullptr);
    EXPECT_TRUE (orbs->roundedClipEnabled);
    EXPECT_FLOAT_EQ (orbs->cornerRadius, 9.0f);

    // A style built later takes the corner settings over without a further call to apply them.
    container->createBackground (2);
    auto* scanlines = dynamic_cast<ScanlinesBackground*> (container->getBackground());
    EXPECT_TRUE (scanlines->roundedClipEnabled);
    EXPECT_FLOAT_EQ (scanlines->cornerRadius, 9.0f);
}

// A running background in an editor that is not on screen advances and repaints nothing.
TEST_F (DynamicBackgroundContainerTest, HiddenBackgroundAnimatesNothing)
{
    auto container = makeContainer();
    tree.setStyle (2);
    tree.setPaused (false);
    ASSERT_TRUE (settle (*container));

    auto* style = dynamic_cast<BackgroundStyleBase*> (container->getBackground());
    ASSERT_NE (style, nullptr);
    // The parent was never put on the desktop, so nothing inside it is showing, even though the
    // style itself is visible and not paused.
    ASSERT_FALSE (parent.isShowing());

    ASSERT_TRUE (pumpUntil ([style] { return style->getTickIntervalMs() == BackgroundStyleBase::hiddenCheckIntervalMs; }))
        << "the background never noticed it is not on screen";
    // The phase is still at its start: the ticks before the slow check did not advance it either.
    EXPECT_EQ (style->getAnimationPhase(), 0.0f);
}
} // namespace

#include "ui/locale/LocaleManager.h"

namespace
{
// The colour panel's drop-down names every style in the current language; in English they are the
// parameter's choice names.
TEST (BackgroundStylesTable, EveryStyleHasItsEnglishChoiceNameAsLocaleText)
{
    // The locale is shared by the process, so English is set explicitly before the texts are
    // compared.
    LocaleManager::getInstance().initialize ("en");
    const auto names = background_test::styleNames();

    for (int index = 0; index < BackgroundStyles::count; ++index)
        EXPECT_EQ (LocaleManager::getInstance().getString (BackgroundStyles::localeKey ((BackgroundStyle) index)), names[index]);

    // An index outside the table gets the Diamonds key, matching the style the container builds
    // for such an index.
    EXPECT_EQ (BackgroundStyles::localeKey ((BackgroundStyle) 40), BackgroundStyles::localeKey (BackgroundStyle::Diamonds));
}
} // namespace

#include "ui/backgrounds/CrossfeedImageBackground.h"

namespace
{
// Keeps one still container through a theme change. The members' order matters: the container is
// built on the tree's state, so the tree comes first and is destroyed last.
class DynamicBackgroundContainerTheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setSize (240, 180);
        parent.addAndMakeVisible (container);
        container.setBounds (parent.getLocalBounds());
    }

    // Runs while the container still exists, so it also receives the change back to the default
    // theme.
    void TearDown() override { background_test::applyTheme ({}); }

    background_test::BackgroundTree tree;
    juce::Component parent;
    DynamicBackgroundContainer container { tree.state, true };
};

TEST_F (DynamicBackgroundContainerTheme, PausedSnapshotFollowsATheme)
{
    container.createBackground ((int) BackgroundStyle::Rings);
    // A juce::Image shares its pixels when copied plainly; the deep copy keeps the old picture
    // even if the container draws into the same image again.
    const auto before = container.getSnapshotImage().createCopy();

    background_test::applyTheme (background_test::lightSeeds());
    EXPECT_FALSE (background_test::samePixels (before, container.getSnapshotImage()));
}

TEST_F (DynamicBackgroundContainerTheme, CrossfeedBehindASnapshotRecoloursAndTheSnapshotFollows)
{
    container.createBackground ((int) BackgroundStyle::Crossfeed);
    auto* crossfeed = dynamic_cast<CrossfeedImageBackground*> (container.getBackground());
    ASSERT_NE (crossfeed, nullptr);
    // Waits for the worker's picture first and for the container second, so that the copy below
    // shows finished artwork and not an interim one.
    ASSERT_TRUE (background_test::pumpUntil ([crossfeed] { return crossfeed->isPictureReady(); }, 30000));
    ASSERT_TRUE (background_test::settle (container));
    const auto before = container.getSnapshotImage().createCopy();

    Theme::ThemeSeeds green;
    green.accentPrimary = juce::Colour (0xFF3DDC84u);
    green.accentSecondary = juce::Colour (0xFF16A34Au);
    background_test::applyTheme (green);

    // The same two steps again: the layers must be recoloured and drawn before the snapshot can
    // show the green accents.
    ASSERT_TRUE (background_test::pumpUntil ([crossfeed] { return crossfeed->hasRemappedLayers() && crossfeed->isPictureReady(); }, 30000));
    ASSERT_TRUE (background_test::settle (container));
    EXPECT_FALSE (background_test::samePixels (before, container.getSnapshotImage()));
}
} // namespace
