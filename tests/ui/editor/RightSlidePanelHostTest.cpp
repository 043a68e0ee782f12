/*
 * Checks an easing curve, the placement of a drawer at its parent's right edge, and the slides
 * that bring the drawer in and out. The slide tests share a fixture that moves a manual clock and
 * steps the host itself, so the test decides how much time a slide sees. After show() or hide()
 * they advance by 0 ms first; time added before that step would not count towards the slide. The
 * callbacks write to one list, which shows how often they ran and in what state they found the
 * host.
 */
#include "ui/widgets/AnimationCurves.h"
#include "ui/editor/RightSlidePanelHost.h"
#include "support/ManualPacerClock.h"

#include <gtest/gtest.h>

namespace
{
// A drawer in a parent of 900 x 700, stepped by hand on the ledger's clock, which the test moves. A slide's
// first step takes its start.
class RightSlidePanelHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setSize (900, 700);
        // addChildComponent leaves the child invisible, so the later visibility checks depend on
        // show() and hide() alone.
        parent.addChildComponent (host);
        host.onShown = [this] { events.add (host.getProgress() >= 1.0f ? "shown at full" : "shown early"); };
        host.onHidden = [this] { events.add (host.isVisible() ? "hidden while visible" : "hidden"); };
    }

    void advance (double ms)
    {
        // The clock moves before the step, so the step already sees the new time.
        clock.advance (ms);
        Tick::stepTicksOf (host);
    }

    brisolan::test::ManualPacerClock clock;
    juce::Component parent;
    RightSlidePanelHost host;
    juce::StringArray events;
};
} // namespace

TEST (AnimationCurves, EaseStartsAndEndsExactlyAndRisesMonotonically)
{
    EXPECT_FLOAT_EQ (AnimationCurves::cubicBezier (-1.0f, 0.4f, 0.0f, 0.2f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ (AnimationCurves::cubicBezier (0.0f, 0.4f, 0.0f, 0.2f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ (AnimationCurves::cubicBezier (1.0f, 0.4f, 0.0f, 0.2f, 1.0f), 1.0f);
    // The first argument is time, the other four are the control points (0.4, 0) and (0.2, 1):
    // halfway in time the curve is already at about 0.78.
    EXPECT_NEAR (AnimationCurves::cubicBezier (0.5f, 0.4f, 0.0f, 0.2f, 1.0f), 0.78f, 0.02f);
    EXPECT_NEAR (AnimationCurves::cubicBezier (0.3f, 0.0f, 0.0f, 1.0f, 1.0f), 0.3f, 0.05f);   // a straight line stays one

    auto last = 0.0f;

    for (int i = 1; i <= 100; ++i)
    {
        const auto y = AnimationCurves::cubicBezier ((float) i / 100.0f, 0.4f, 0.0f, 0.2f, 1.0f);
        EXPECT_GE (y, last) << i;
        last = y;
    }
}

TEST (RightSlidePanelHostPlacement, DrawerHangs40PxBelowTheTopAtTheRightEdge)
{
    EXPECT_EQ (RightSlidePanelHost::placement (900, 700, 420, 40, 0.0f), juce::Rectangle<int> (900, 40, 420, 660));
    EXPECT_EQ (RightSlidePanelHost::placement (900, 700, 420, 40, 1.0f), juce::Rectangle<int> (480, 40, 420, 660));
    // A parent narrower than the drawer limits its width, so 420 becomes 300 and x is 0.
    EXPECT_EQ (RightSlidePanelHost::placement (300, 700, 420, 40, 1.0f), juce::Rectangle<int> (0, 40, 300, 660));
    // The top is held to the parent's height, 30, and the height never falls below 1.
    EXPECT_EQ (RightSlidePanelHost::placement (900, 30, 420, 40, 1.0f), juce::Rectangle<int> (480, 30, 420, 1));
    EXPECT_EQ (RightSlidePanelHost::placement (900, 700, 0, -5, 1.0f), juce::Rectangle<int> (899, 0, 1, 700));
}

TEST_F (RightSlidePanelHostTest, SlidesInOver300MsThenReportsShown)
{
    host.show();
    EXPECT_TRUE (host.isVisible());
    EXPECT_TRUE (host.isAnimating());

    advance (0.0);
    EXPECT_EQ (host.getX(), 900);

    advance (150.0);
    EXPECT_NEAR (host.getProgress(), 0.78f, 0.02f);
    EXPECT_TRUE (events.isEmpty());

    advance (150.0);
    EXPECT_EQ (host.getBounds(), juce::Rectangle<int> (480, 40, 420, 660));
    EXPECT_FALSE (host.isAnimating());
    EXPECT_EQ (events, juce::StringArray ("shown at full"));

    // Showing an open drawer again does nothing.
    host.show();
    EXPECT_FALSE (host.isAnimating());
}

TEST_F (RightSlidePanelHostTest, HidingMidwayReversesFromWhereTheDrawerIsAndTakesTheFullTime)
{
    host.show();
    advance (0.0);
    advance (150.0);
    const auto reached = host.getProgress();

    host.hide();
    advance (0.0);
    EXPECT_FLOAT_EQ (host.getProgress(), reached);
    advance (150.0);
    // With about 0.78 reached, half the way back leaves roughly 0.78 * (1 - 0.78) = 0.17.
    EXPECT_NEAR (host.getProgress(), reached * (1.0f - AnimationCurves::cubicBezier (0.5f, 0.4f, 0.0f, 0.2f, 1.0f)), 1.0e-4f);
    EXPECT_TRUE (host.isVisible());

    advance (150.0);
    EXPECT_FLOAT_EQ (host.getProgress(), 0.0f);
    EXPECT_FALSE (host.isVisible());
    // The interrupted slide in never reports shown.
    EXPECT_EQ (events, juce::StringArray ("hidden"));

    // Hiding a closed drawer does nothing.
    host.hide();
    EXPECT_FALSE (host.isAnimating());
}

TEST_F (RightSlidePanelHostTest, FollowsItsOwnClockOnly)
{
    host.show();
    advance (0.0);
    advance (100.0);
    const auto progress = host.getProgress();

    // However often it steps, without time passing on its clock it stays put.
    for (int i = 0; i < 20; ++i)
        advance (0.0);

    EXPECT_FLOAT_EQ (host.getProgress(), progress);

    // A clock that jumps far ahead (as a wall clock set forward would) only ends the slide.
    advance (1.0e9);
    EXPECT_FLOAT_EQ (host.getProgress(), 1.0f);
}

TEST_F (RightSlidePanelHostTest, ContentCoversTheHostAndAHostWithoutParentStops)
{
    auto content = std::make_unique<juce::Component>();
    // Ownership moves to the host, so a plain pointer is kept for the checks.
    auto* raw = content.get();
    host.setContent (std::move (content));

    host.show();
    advance (0.0);
    advance (300.0);
    EXPECT_EQ (raw->getBounds(), host.getLocalBounds());
    EXPECT_TRUE (raw->isVisible());

    host.hide();
    advance (0.0);
    parent.removeChildComponent (&host);
    advance (100.0);
    EXPECT_FALSE (host.isAnimating());
    // The one event is from the completed show; a slide stopped by losing its parent reports no
    // hiding.
    EXPECT_TRUE (events.size() == 1);
}
