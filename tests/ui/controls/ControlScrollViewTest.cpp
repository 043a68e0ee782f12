#include "ui/controls/ControlScrollView.h"
#include "support/ManualPacerClock.h"

#include <gtest/gtest.h>

namespace
{
// A 330 x 700 view over content 706 wide and 916 tall, as the panel lays it out with every slot shown.
struct ScrollViewFixture : public ::testing::Test
{
    ScrollViewFixture()
    {
        view.setSize (330, 700);
        view.layOutBars (320, 660);
        view.setContentSize (contentWidth, contentHeight, 320, 660);
        view.onHintStep = [this] { ++hintSteps; };
    }

    // The view beside its vertical bar is 330 - 15 wide.
    static constexpr int contentWidth = 706, contentHeight = 916, overflowX = contentWidth - 315;

    // One step of the hint's tick, this long after the fixture began, on the ledger's clock.
    void stepHintAt (double ms)
    {
        clock.advance (ms - elapsedMs);
        elapsedMs = ms;
        Tick::stepTicksOf (view);
    }

    brisolan::test::ManualPacerClock clock;
    ControlScrollView view;
    double elapsedMs = 0.0;
    int hintSteps = 0;
};

TEST_F (ScrollViewFixture, TheBarsCoverTheContentPlusTheirOverscroll)
{
    EXPECT_EQ (view.getVerticalScrollBar().getBounds(), juce::Rectangle<int> (312, 535, 15, 165));
    EXPECT_EQ (view.getHorizontalScrollBar().getBounds(), juce::Rectangle<int> (240, 675, 80, 15));
    EXPECT_DOUBLE_EQ (view.getHorizontalScrollBar().getMaximumRangeLimit(), 706 - 320 + 50);
    EXPECT_DOUBLE_EQ (view.getVerticalScrollBar().getMaximumRangeLimit(), 916 - 660 + 180);

    // Content that fits leaves nothing to scroll, and the offset goes back to the start.
    view.getHorizontalScrollBar().setCurrentRangeStart (100.0);
    EXPECT_EQ (view.getOffset().x, 100);
    view.setContentSize (300, 500, 320, 760);
    EXPECT_DOUBLE_EQ (view.getHorizontalScrollBar().getMaximumRangeLimit(), 0.0);
    EXPECT_DOUBLE_EQ (view.getVerticalScrollBar().getMaximumRangeLimit(), 0.0);
    EXPECT_EQ (view.getOffset(), juce::Point<int>());
}

TEST_F (ScrollViewFixture, ADragScrollsAgainstTheMouseWithinTheContent)
{
    struct Step
    {
        juce::Point<int> to;
        double x, y;
    };
    // The drag may reach the content's far edge beside the bar and above the bottom bar (700 - 15 tall).
    const Step steps[] = {
        { { 150, 280 }, 50.0, 20.0 },
        { { -1000, -1000 }, (double) overflowX, (double) (contentHeight - 685) },
        { { -900, -1000 }, (double) overflowX - 100.0, (double) (contentHeight - 685) },
        { { 2000, 2000 }, 0.0, 0.0 },
    };

    view.beginDrag ({ 200, 300 });
    for (const auto& step : steps)
    {
        view.dragTo (step.to, contentWidth, contentHeight);
        EXPECT_DOUBLE_EQ (view.getScrollOffsetX(), step.x) << step.to.x;
        EXPECT_DOUBLE_EQ (view.getScrollOffsetY(), step.y) << step.to.y;
    }
}

TEST_F (ScrollViewFixture, TheWheelMovesABarAndShiftTurnsItSideways)
{
    auto& vertical = view.getVerticalScrollBar();
    auto& horizontal = view.getHorizontalScrollBar();
    const auto room = [] (juce::ScrollBar& bar) { return bar.getMaximumRangeLimit() - bar.getCurrentRangeSize(); };

    juce::MouseWheelDetails wheel {};
    EXPECT_FALSE (view.scrollByWheel (wheel, false)) << "a still wheel is passed on";
    EXPECT_FALSE (view.scrollByWheel (wheel, true));

    wheel.deltaY = -0.5f;
    EXPECT_TRUE (view.scrollByWheel (wheel, false));
    EXPECT_NEAR (vertical.getCurrentRangeStart(), 0.95 * 0.5 * room (vertical), 1.0e-6);
    EXPECT_DOUBLE_EQ (horizontal.getCurrentRangeStart(), 0.0);

    EXPECT_TRUE (view.scrollByWheel (wheel, true));
    EXPECT_NEAR (horizontal.getCurrentRangeStart(), 0.95 * 0.5 * room (horizontal), 1.0e-6);

    wheel.deltaY = -10.0f;
    view.scrollByWheel (wheel, false);
    EXPECT_DOUBLE_EQ (vertical.getCurrentRangeStart(), room (vertical)) << "held at the end";
    wheel.deltaY = 10.0f;
    view.scrollByWheel (wheel, false);
    EXPECT_DOUBLE_EQ (vertical.getCurrentRangeStart(), 0.0) << "held at the start";
}

TEST_F (ScrollViewFixture, TheHintSlidesOutHoldsAndComesBack)
{
    view.startHint (contentWidth);
    ASSERT_TRUE (view.isHintActive());
    const auto target = (double) overflowX - 20.0;
    EXPECT_DOUBLE_EQ (view.getHintTargetOffset(), target);

    struct Step
    {
        double atMs;
        int phase;
        double offset;
    };
    // Times from the start; each phase starts on the tick that ends the one before.
    const Step steps[] = {
        { 250.0, 1, target * (1.0 - 0.125) },  // ease-out cubic at half time
        { 500.0, 2, target },
        { 1299.0, 2, target },
        { 1300.0, 3, target },
        { 1600.0, 3, target / 2.0 },           // half a sine: half way at half time
        { 1900.0, 0, 0.0 },
    };

    for (const auto& step : steps)
    {
        stepHintAt (step.atMs);
        EXPECT_EQ (view.getHintPhase(), step.phase) << step.atMs;
        EXPECT_NEAR (view.getScrollOffsetX(), step.offset, 1.0e-9) << step.atMs;
        EXPECT_NEAR (view.getHorizontalScrollBar().getCurrentRangeStart(), step.offset, 1.0e-9) << step.atMs;
    }

    EXPECT_FALSE (view.isHintActive());
    EXPECT_EQ (hintSteps, (int) std::size (steps));
}

TEST_F (ScrollViewFixture, TheHintNeedsOverflowAndStopsWhenAsked)
{
    view.startHint (315);
    EXPECT_FALSE (view.isHintActive()) << "content that fits beside the bar";

    view.startHint (330);
    ASSERT_TRUE (view.isHintActive());
    EXPECT_DOUBLE_EQ (view.getHintTargetOffset(), 0.0) << "an overflow under 20 px slides nowhere";

    view.stopHint();
    EXPECT_FALSE (view.isHintActive());
    EXPECT_EQ (view.getHintPhase(), 0);
    stepHintAt (100.0);
    EXPECT_EQ (hintSteps, 0);
}
} // namespace
