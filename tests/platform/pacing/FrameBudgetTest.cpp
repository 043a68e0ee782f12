#include "platform/pacing/FrameBudget.h"
#include "platform/pacing/PaintCostBracket.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A shared ledger on a clock the test moves; a piece of work "takes" what the test adds while it runs.
struct FrameBudgetFixture : ::testing::Test
{
    double clockMs = 1000.0;
    CostPacer shared { 1.0, [this] { return clockMs; } };

    void step (FrameBudget& budget, double ms)
    {
        shared.run ([&]
        {
            const FrameBudget::Step counted { budget };
            clockMs += ms;
        });
    }

    void paint (FrameBudget& budget, double ms)
    {
        const FrameBudget::Paint counted { budget };
        clockMs += ms;
    }
};
} // namespace

// After a frame that cost c the next step waits c * (1 - share) / share: a fifth of the thread waits 4c.
TEST_F (FrameBudgetFixture, AFrameOfStepAndPaintsHoldsTheNextStepForItsShare)
{
    struct Case
    {
        double share;
        double stepMs;
        std::vector<double> paintsMs;
        double waitMs;
    };
    const Case cases[] {
        { 0.2, 2.0, { 3.0 }, 20.0 },         // the step and the paint together
        { 0.1, 4.0, { 1.0 }, 45.0 },
        { 0.5, 0.0, { 10.0 }, 10.0 },        // a paint with no step before it is a frame of its own
        { 0.2, 1.0, { 2.0, 3.0 }, 24.0 },    // a frame's paints of the view's parts count together
        { 1.0, 5.0, { 5.0 }, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("share " + juce::String (c.share) + ", step " + juce::String (c.stepMs));
        FrameBudget budget (c.share, shared);
        ASSERT_TRUE (budget.mayStep());
        if (c.stepMs > 0.0)
            step (budget, c.stepMs);
        EXPECT_TRUE (budget.mayStep()) << "a step alone holds nothing back until its frame is painted";
        for (const auto ms : c.paintsMs)
            paint (budget, ms);
        EXPECT_NEAR (budget.msUntilMayStep(), c.waitMs, 1.0e-9);
        if (c.waitMs > 0.0)
        {
            clockMs += c.waitMs - 0.5;
            EXPECT_FALSE (budget.mayStep());
            clockMs += 0.5;
        }
        EXPECT_TRUE (budget.mayStep());
        clockMs += 1000.0;
    }
}

// A paint once the wait is over begins a new frame: what the frame before cost is not paid again.
TEST_F (FrameBudgetFixture, APaintAfterTheWaitBeginsANewFrame)
{
    FrameBudget budget (0.2, shared);
    step (budget, 2.0);
    paint (budget, 3.0);
    clockMs += 20.0;
    ASSERT_TRUE (budget.mayStep());

    paint (budget, 1.0);
    EXPECT_DOUBLE_EQ (budget.msUntilMayStep(), 4.0);
    EXPECT_DOUBLE_EQ (budget.frameCostMs(), 1.0);

    // Within the wait another paint is a piece of the same frame.
    paint (budget, 1.0);
    EXPECT_DOUBLE_EQ (budget.msUntilMayStep(), 8.0);
}

// An opaque part over all that repaints: the window's own paint, and its count, never begin. The view's
// paints are charged to the shared ledger all the same, together, as the window's count would have.
TEST_F (FrameBudgetFixture, APaintWithoutTheWindowsCountStillChargesTheSharedLedger)
{
    FrameBudget budget (0.2, shared);
    paint (budget, 3.0);
    EXPECT_DOUBLE_EQ (shared.msUntilMayRun(), 3.0);

    clockMs += 100.0;
    step (budget, 6.0);
    clockMs += 50.0;
    ASSERT_DOUBLE_EQ (shared.msUntilMayRun(), 0.0) << "the tick that ran the step was charged for it";
    paint (budget, 2.0);   // the view's rounded corners
    paint (budget, 3.0);   // its opaque plot
    EXPECT_DOUBLE_EQ (shared.msUntilMayRun(), 5.0) << "the two paints of one frame, not the step again";
    EXPECT_DOUBLE_EQ (budget.msUntilMayStep(), 4.0 * 11.0);
}

// A view repainted again and again while its step waits (pointer work over it, say) charges the shared
// ledger for each paint, not for all of them together: the rest of the thread's paced work must not wait
// ever longer.
TEST_F (FrameBudgetFixture, PaintsOfAWaitingViewOweTheThreadOnlyTheirOwnCost)
{
    FrameBudget budget (0.2, shared);
    step (budget, 5.0);

    for (int i = 0; i < 20; ++i)
    {
        clockMs += 10.0;
        paint (budget, 2.0);
        EXPECT_DOUBLE_EQ (shared.msUntilMayRun(), 2.0) << "paint " << i;
    }

    EXPECT_FALSE (budget.mayStep()) << "the view's own frame keeps counting its paints";
}

// Inside the window's count the view's paints are already paid for: the ledger owes what the window's
// paint cost, once, however many parts of the view painted and whatever their frame's step cost.
TEST_F (FrameBudgetFixture, PaintsInsideTheWindowsCountAreCountedOnce)
{
    FrameBudget budget (0.2, shared);
    PaintCostBracket window (shared);
    step (budget, 8.0);
    clockMs += 20.0;

    window.begin();
    clockMs += 1.0;
    paint (budget, 1.0);
    paint (budget, 1.5);
    clockMs += 0.5;
    window.end();

    EXPECT_DOUBLE_EQ (shared.msUntilMayRun(), 4.0) << "the window's paint, 4 ms, owed once";
    EXPECT_DOUBLE_EQ (budget.msUntilMayStep(), 4.0 * 10.5 - 0.5) << "the view's own frame: step and paints";
}
