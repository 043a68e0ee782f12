/*
 * Checks when an animated style's timer runs and how its phase moves, using the rings style for
 * the shared base and the orbs style, which has its own interval. A timer interval of zero stands
 * for stopped. The phase is read from outside while messages are pumped, since the timer ticks
 * only on the message thread; the tests that need real ticks put the style into a desktop window.
 */
#include "BackgroundTestSupport.h"

#include "ui/backgrounds/AtmosphericBackground.h"
#include "ui/backgrounds/ConcentricRingsBackground.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;

// A desktop window holding one style, so the style can be on screen or not.
class StyleWindow
{
public:
    // The window does not own the style: declare the style first, so that it outlives the window.
    explicit StyleWindow (juce::Component& style)
    {
        window.setSize (200, 150);
        window.addAndMakeVisible (style);
        style.setBounds (window.getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~StyleWindow() { window.removeFromDesktop(); }

    juce::Component window;
};

TEST (BackgroundStyleBase, StillStyleHasNoTimerAndIgnoresResume)
{
    ConcentricRingsBackground style (true);
    EXPECT_EQ (style.getTickIntervalMs(), 0);

    // A style built as still stays paused, so resuming must not start a timer.
    style.resumeAnimation();
    EXPECT_TRUE (style.isPaused());
    EXPECT_EQ (style.getTickIntervalMs(), 0);
    EXPECT_EQ (style.getAnimationPhase(), 0.0f);
}

TEST (BackgroundStyleBase, PausingStopsTheTimerAndResumingStartsIt)
{
    ConcentricRingsBackground style (false);
    EXPECT_EQ (style.getTickIntervalMs(), BackgroundStyleBase::frameIntervalMs);

    style.pauseAnimation();
    EXPECT_EQ (style.getTickIntervalMs(), 0);

    style.resumeAnimation();
    EXPECT_EQ (style.getTickIntervalMs(), BackgroundStyleBase::frameIntervalMs);
    pumpMessages();
}

TEST (BackgroundStyleBase, OrbsPausingStopsTheTimerToo)
{
    AtmosphericBackground style (false);
    style.pauseAnimation();
    EXPECT_EQ (style.getTickIntervalMs(), 0);
    style.resumeAnimation();
    EXPECT_EQ (style.getTickIntervalMs(), 100);
    pumpMessages();
}

TEST (BackgroundStyleBase, RunsOnScreenIdlesWhenHiddenAndContinuesWhenShownAgain)
{
    ConcentricRingsBackground style (false);
    StyleWindow screen (style);

    ASSERT_TRUE (pumpUntil ([&style] { return style.getAnimationPhase() > 0.0f; }));

    screen.window.setVisible (false);
    // Read before messages are pumped again, so no tick can come between hiding the window and
    // this value.
    const auto frozen = style.getAnimationPhase();
    // The interval changes only once messages run, so the test waits for it.
    ASSERT_TRUE (pumpUntil ([&style] { return style.getTickIntervalMs() == BackgroundStyleBase::hiddenCheckIntervalMs; }))
        << "the hidden style never dropped to its slow check";
    EXPECT_EQ (style.getAnimationPhase(), frozen);
    pumpFor (600);   // a slow check or so
    EXPECT_EQ (style.getAnimationPhase(), frozen);

    screen.window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&style, frozen] { return style.getAnimationPhase() > frozen; }));
    EXPECT_EQ (style.getTickIntervalMs(), BackgroundStyleBase::frameIntervalMs);
}

TEST (BackgroundStyleBase, PhaseFollowsTheClockAcrossPauseAndResume)
{
    ConcentricRingsBackground style (false);
    StyleWindow screen (style);
    ASSERT_TRUE (pumpUntil ([&style] { return style.getAnimationPhase() > 0.0f; }));

    style.pauseAnimation();
    const auto paused = style.getAnimationPhase();
    pumpFor (400);
    EXPECT_EQ (style.getAnimationPhase(), paused);

    style.resumeAnimation();
    ASSERT_TRUE (pumpUntil ([&style, paused] { return style.getAnimationPhase() > paused; }));
    // Elapsed minutes since construction, so at least the 0.4 s spent paused is in it.
    EXPECT_GT (style.getAnimationPhase(), paused + 0.35f / 60.0f);
}

TEST (BackgroundStyleBase, RoundedClipWithZeroRadiusClipsNothing)
{
    ConcentricRingsBackground style (true);
    style.setSize (80, 60);
    style.roundedClipEnabled = true;
    style.cornerRadius = 0.0f;
    EXPECT_EQ (render (style).getPixelAt (0, 0).getAlpha(), 255);

    // With radius 20 the corner's arc is centred on (20, 20); the middle of pixel (0, 0) lies
    // about 27.6 away, outside it.
    style.cornerRadius = 20.0f;
    EXPECT_EQ (render (style).getPixelAt (0, 0).getAlpha(), 0);
}
} // namespace
