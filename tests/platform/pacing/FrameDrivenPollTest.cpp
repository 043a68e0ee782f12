#include "platform/pacing/DeferredWorkPoller.h"
#include "platform/pacing/FrameDrivenPoll.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// A poll that a window's display frames may run: with no frames its own timer polls at its period; while
// frames run it, the timer only wakes every resting period to take over should they stop, and takes over
// at once when told that they have.

namespace
{
struct FrameDrivenPollFixture : ::testing::Test
{
    double clockMs = 1000.0;
    CostPacer pacer { 1.0, [this] { return clockMs; } };
    int checks = 0;
    FrameDrivenPoll poll { [this] { ++checks; }, pacer };
};
} // namespace

TEST_F (FrameDrivenPollFixture, WithoutFramesItsTimerRunsTheCheckAtItsPeriod)
{
    poll.start (5);
    EXPECT_FALSE (poll.isRidingFrames());
    EXPECT_EQ (poll.getTimerPeriodMs(), 5);
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return checks >= 3; }));
    poll.stop();
}

TEST_F (FrameDrivenPollFixture, FramesRunTheCheckAndTheTimerRestsUntilTheFramesStop)
{
    poll.start (5);

    for (int frame = 1; frame <= 3; ++frame)
    {
        clockMs += 10.0;
        poll.frame();
        EXPECT_EQ (checks, frame) << "a frame runs the check";
        EXPECT_TRUE (poll.isRidingFrames());
        EXPECT_EQ (poll.getTimerPeriodMs(), FrameDrivenPoll::restingPeriodMs);
    }

    // No frame for longer than the resting period: the timer's next wake-up runs the check and polls again.
    clockMs += FrameDrivenPoll::restingPeriodMs + 1.0;
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return checks == 4; }));
    EXPECT_FALSE (poll.isRidingFrames());
    EXPECT_EQ (poll.getTimerPeriodMs(), 5);
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return checks >= 6; }));

    // Frames again, then their window says that they stopped: the timer polls at its period at once.
    poll.frame();
    EXPECT_EQ (poll.getTimerPeriodMs(), FrameDrivenPoll::restingPeriodMs);
    poll.framesStopped();
    EXPECT_FALSE (poll.isRidingFrames());
    EXPECT_EQ (poll.getTimerPeriodMs(), 5);

    // A stopped poll is run by no frame.
    poll.stop();
    const auto before = checks;
    poll.frame();
    EXPECT_EQ (checks, before);
    EXPECT_FALSE (poll.isRunning());
}

TEST (DeferredWorkPoller, PollsFromItsConstructionAtItsInterval)
{
    int checks = 0;
    DeferredWorkPoller poller ([&checks] { ++checks; });
    EXPECT_TRUE (poller.isRunning());
    EXPECT_EQ (poller.getPeriodMs(), DeferredWorkPoller::defaultIntervalMs);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&checks] { return checks >= 2; }));
}
