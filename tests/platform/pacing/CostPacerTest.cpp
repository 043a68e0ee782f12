#include "platform/pacing/CoalescedCall.h"
#include "platform/pacing/CostPacer.h"
#include "platform/pacing/Tick.h"
#include "platform/pacing/PaintCostBracket.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A pacer on a clock the test moves: work "takes" whatever the test adds to the clock while it runs.
struct PacedFixture : ::testing::Test
{
    double clockMs = 1000.0;
    CostPacer pacer { 1.0, [this] { return clockMs; } };
};
} // namespace

TEST_F (PacedFixture, WorkSlowerThanAnyPeriodIsFollowedByIdleTimeAsLongAsItTook)
{
    for (const auto costMs : { 5.0, 60.0, 400.0 })
    {
        const auto start = clockMs;
        EXPECT_DOUBLE_EQ (pacer.run ([&] { clockMs += costMs; }), costMs);
        EXPECT_DOUBLE_EQ (pacer.msUntilMayRun(), costMs) << "right after work of " << costMs << " ms";
        clockMs = start + costMs + costMs - 1.0;
        EXPECT_GT (pacer.msUntilMayRun(), 0.0);
        clockMs += 1.0;
        EXPECT_DOUBLE_EQ (pacer.msUntilMayRun(), 0.0);
    }
}

TEST_F (PacedFixture, WorkAskedForWhilePacedWorkRunsWaitsAndAPaintCountsAsWork)
{
    pacer.run ([&] { EXPECT_GT (pacer.msUntilMayRun(), 0.0); });

    // A paint measured from its start: the pacer owes its cost although no paced call ran it.
    const auto paintStart = pacer.now();
    clockMs += 80.0;
    pacer.recordWorkSince (paintStart);
    EXPECT_DOUBLE_EQ (pacer.msUntilMayRun(), 80.0);
}

// A window's paint counts from the first part that began painting. Where opaque children cover the repainted
// area the window's own paint is skipped: its end then records nothing, never the time since an older paint.
TEST_F (PacedFixture, APaintCountsFromItsFirstBeginAndAnEndWithoutABeginRecordsNothing)
{
    PaintCostBracket paint (pacer);
    paint.begin();
    clockMs += 10.0;
    paint.begin();  // a child that paints too
    clockMs += 30.0;
    paint.end();
    EXPECT_DOUBLE_EQ (pacer.msUntilMayRun(), 40.0);

    clockMs += 5000.0;
    paint.end();
    EXPECT_DOUBLE_EQ (pacer.msUntilMayRun(), 0.0) << "a paint that never began owes no idle time";
}

// A burst of requests while the thread owes idle time runs the work once more, with the state it then reads.
TEST_F (PacedFixture, ABurstOfRequestsIsAppliedOnceWithTheLatestValue)
{
    int latest = 0;
    std::vector<int> applied;
    CoalescedCall call ([&]
    {
        applied.push_back (latest);
        clockMs += 50.0;
    }, pacer);

    latest = 1;
    call.request();
    ASSERT_EQ (applied, (std::vector<int> { 1 })) << "a request with no idle time owed runs at once";

    for (latest = 2; latest <= 40; ++latest)
        call.request();
    --latest;
    EXPECT_EQ (applied.size(), 1u);
    EXPECT_TRUE (call.isPending());

    clockMs += 50.0;
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return ! call.isPending(); }));
    EXPECT_EQ (applied, (std::vector<int> { 1, 40 }));
}

TEST_F (PacedFixture, ATickOnItsTimerSkipsItsTicksWhileIdleTimeIsOwed)
{
    int ticks = 0;
    Tick timer ([&] { ++ticks; }, pacer);
    timer.start (1);

    const auto paintStart = pacer.now();
    clockMs += 1.0e6; // a paint that took "forever": nothing paced may run until the clock moves on
    pacer.recordWorkSince (paintStart);
    brisolan::test::pumpFor (60);
    EXPECT_EQ (ticks, 0);

    clockMs += 1.0e6;
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ticks > 0; }));
    timer.stop();
}
