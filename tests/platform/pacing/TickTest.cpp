#include "platform/pacing/FrameSource.h"
#include "platform/pacing/Tick.h"
#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A tick rides the display frames of its component's window: the window's frame source calls the ticks due
// in one loop, asking the shared ledger once a frame; without frames the tick's own timer runs it.

namespace
{
struct Window : juce::Component, FrameSource::Holder
{
    FrameSource frames { *this };
    FrameSource& getFrameSource() noexcept override { return frames; }
};

struct Ticks
{
    explicit Ticks (juce::Component& owner) : tick (owner, [this] { ++count; }) {}
    int count = 0;
    Tick tick;
};

// Frames every `frameMs` for `spanMs` on the manual clock.
void runFrames (brisolan::test::ManualPacerClock& clock, FrameSource& frames, double frameMs, double spanMs)
{
    for (double t = 0.0; t + frameMs <= spanMs + 1.0e-6; t += frameMs)
    {
        clock.advance (frameMs);
        frames.frame();
    }
}
} // namespace

// The real tick takes the table's road: its mode and its timer follow the rows a refused frame starts.
TEST (Tick, ATickTheThreadWasTooBusyForGoesBackToItsFramesByTheTable)
{
    double spentMs = 0.0;
    brisolan::test::ManualPacerClock clock ([&spentMs] { return spentMs; });
    Window window;
    Ticks ticks (window);
    ticks.tick.start (16);
    EXPECT_EQ (ticks.tick.getMode(), TickModes::Mode::onTimer);

    clock.advance (8.0);
    window.frames.frame();
    EXPECT_EQ (ticks.tick.getMode(), TickModes::Mode::onFrames);
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 0);

    clock.advance (8.0);
    clock.oweIdleTime (3.0);
    window.frames.frame();
    EXPECT_EQ (ticks.tick.getMode(), TickModes::Mode::onFramesWaitingForPacer);
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 3) << "its timer waits what the pacer asks";
    EXPECT_EQ (ticks.count, 0);

    clock.advance (3.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, 1);
    EXPECT_EQ (ticks.tick.getMode(), TickModes::Mode::onFramesBusy);
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 16);

    for (int i = 0; i < TickModes::calmRunsForFrames; ++i)
    {
        clock.advance (16.0);
        window.frames.frame();
    }
    EXPECT_EQ (ticks.count, 1 + TickModes::calmRunsForFrames);
    EXPECT_EQ (ticks.tick.getMode(), TickModes::Mode::onFrames);
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 0);

    ticks.tick.stop();
    EXPECT_EQ (ticks.tick.getMode(), TickModes::Mode::stoppedOnFrames);
    ticks.tick.start (16);
    EXPECT_EQ (ticks.tick.getMode(), TickModes::Mode::onFrames);
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 0);
}

TEST (Tick, KeepsItsPeriodOnFramesOfAnyRate)
{
    // 16 ms ticks over 960 ms are 60, on a 100 Hz, a 60 Hz and a 120 Hz display alike.
    for (const auto frameMs : { 10.0, 1000.0 / 60.0, 1000.0 / 120.0 })
    {
        brisolan::test::ManualPacerClock clock;
        Window window;
        juce::Component view;
        window.addChildComponent (view);
        Ticks ticks (view);
        ticks.tick.start (16);
        runFrames (clock, window.frames, frameMs, 960.0);
        EXPECT_NEAR (ticks.count, 60, 1) << frameMs;
        EXPECT_TRUE (ticks.tick.isRidingFrames());
        EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 0) << "its own timer is off while frames run it";
    }
}

TEST (Tick, SkipsTheTicksOfALongGapAndWaitsWhileThePacerOwesIdleTime)
{
    brisolan::test::ManualPacerClock clock;
    Window window;
    Ticks ticks (window);
    ticks.tick.start (16);

    // No frame for 200 ms (a stall): the next frame runs two ticks, not twelve, and the period starts anew.
    clock.advance (200.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, Tick::maxTicksPerFrame);
    clock.advance (10.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, Tick::maxTicksPerFrame);

    // A slow paint: the due tick waits for the first frame after the idle time.
    clock.advance (10.0);
    clock.oweIdleTime (8.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, Tick::maxTicksPerFrame);
    clock.advance (10.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, Tick::maxTicksPerFrame + 1);

    // Stopped, it ticks no more; restarted, its first tick is a whole period away.
    ticks.tick.stop();
    clock.advance (50.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, Tick::maxTicksPerFrame + 1);
    ticks.tick.start (30);
    clock.advance (20.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, Tick::maxTicksPerFrame + 1);
    clock.advance (10.0);
    window.frames.frame();
    EXPECT_EQ (ticks.count, Tick::maxTicksPerFrame + 2);
}

TEST (Tick, TheTicksOfOneFrameDoNotPutEachOtherOffButASlowTickDoes)
{
    // Ticks cost time on the clock, so after each one the pacer owes that much idle time.
    double spentMs = 0.0, tickCostMs = 0.2;
    brisolan::test::ManualPacerClock clock ([&spentMs] { return spentMs; });
    Window window;
    int count = 0;
    std::vector<std::unique_ptr<Tick>> ticks;

    for (int i = 0; i < 4; ++i)
    {
        ticks.push_back (std::make_unique<Tick> (window, [&] { ++count; spentMs += tickCostMs; }));
        ticks.back()->start (16);
    }

    clock.advance (16.0);
    window.frames.frame();
    EXPECT_EQ (count, 4);

    // A 3 ms tick: the others wait for the next frame, whose ticks all run again.
    tickCostMs = 3.0;
    clock.advance (16.0);
    window.frames.frame();
    EXPECT_EQ (count, 5);
    tickCostMs = 0.2;
    clock.advance (10.0);
    window.frames.frame();
    EXPECT_EQ (count, 8);
}

TEST (Tick, ADueTickAFrameRefusedRunsOnceThePacerAllowsWithoutWaitingForAnotherFrame)
{
    // Every window's frames come at the same moment: the first window's slow tick must not starve the
    // ticks of the windows after it until their next frame, and the one after, and so on.
    double spentMs = 0.0;
    brisolan::test::ManualPacerClock clock ([&spentMs] { return spentMs; });
    Window first, second;
    Tick slow (first, [&spentMs] { spentMs += 5.0; });
    Ticks later (second);
    slow.start (16);
    later.tick.start (16);

    clock.advance (16.0);
    first.frames.frame();
    second.frames.frame();
    EXPECT_EQ (later.count, 0) << "ran while the thread owed idle time";

    clock.advance (6.0);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return later.count == 1; }));

    // The thread was busy: its timer keeps the period, so that frames the pacer refuses do not put it off
    // by a frame each time, until it has run often enough in a row without waiting, on frames or on the
    // timer. A frame it is not due in changes nothing.
    EXPECT_EQ (later.tick.getTimerPeriodMs(), 16) << "the timer that ran it keeps the period";
    clock.advance (8.0);
    second.frames.frame();
    EXPECT_EQ (later.count, 1);
    EXPECT_EQ (later.tick.getTimerPeriodMs(), 16);
    clock.advance (16.0);
    second.frames.frame();
    EXPECT_EQ (later.count, 2);
    static_assert (TickModes::calmRunsForFrames == 2, "a frame's run and the timer's are the two calm runs here");
    EXPECT_EQ (later.tick.getTimerPeriodMs(), 16);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return later.count == 3; })) << "its timer runs it";
    EXPECT_EQ (later.tick.getTimerPeriodMs(), 0) << "the thread is calm: frames alone run it";
    EXPECT_TRUE (later.tick.isRidingFrames());
}

TEST (Tick, FollowsItsComponentFromWindowToWindowAndFallsBackToItsTimer)
{
    brisolan::test::ManualPacerClock clock;
    Window first, second;
    juce::Component view;
    Ticks ticks (view);
    ticks.tick.start (16);

    // On no window, its own timer runs it at its period.
    EXPECT_FALSE (ticks.tick.isRidingFrames());
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 16);

    first.addChildComponent (view);
    clock.advance (16.0);
    first.frames.frame();
    second.frames.frame();
    EXPECT_EQ (ticks.count, 1);
    EXPECT_TRUE (ticks.tick.isRidingFrames());

    // Moved to another window: only that window's frames run it, and until they come its timer does.
    second.addChildComponent (view);
    EXPECT_FALSE (ticks.tick.isRidingFrames());
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 16);
    clock.advance (16.0);
    first.frames.frame();
    EXPECT_EQ (ticks.count, 1);
    second.frames.frame();
    EXPECT_EQ (ticks.count, 2);

    // Frames that stop without a word: past the resting period the frame source hands it back to its timer.
    clock.advance (FrameSource::restingPeriodMs + 1.0);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ticks.count >= 3; }));
    EXPECT_FALSE (ticks.tick.isRidingFrames());
    EXPECT_EQ (ticks.tick.getTimerPeriodMs(), 16);
}

TEST (Tick, AWindowCarriesATickNoWindowHoldsUntilItGoes)
{
    brisolan::test::ManualPacerClock clock;
    int count = 0;
    Tick poll ([&count] { ++count; });
    poll.start (30);
    EXPECT_EQ (poll.getTimerPeriodMs(), 30);

    {
        Window window;
        poll.rideFramesOf (window.frames);
        clock.advance (30.0);
        window.frames.frame();
        EXPECT_EQ (count, 1);
        EXPECT_EQ (poll.getTimerPeriodMs(), 0);
    }

    // The window went: its timer polls at its period at once.
    EXPECT_FALSE (poll.isRidingFrames());
    EXPECT_EQ (poll.getTimerPeriodMs(), 30);

    Window other;
    poll.rideFramesOf (other.frames);
    clock.advance (30.0);
    other.frames.frame();
    EXPECT_EQ (count, 2);
    poll.leaveFramesOf (other.frames);
    EXPECT_EQ (poll.getTimerPeriodMs(), 30);
    clock.advance (30.0);
    other.frames.frame();
    EXPECT_EQ (count, 2);
}

TEST (Tick, ATickThatEndsItsOwnFrameSourcesNeighboursLeavesTheFrameSound)
{
    brisolan::test::ManualPacerClock clock;
    Window window;
    auto doomed = std::make_unique<Tick> (window, [] {});
    int count = 0;
    Tick killer (window, [&] { doomed.reset(); ++count; });
    Tick after (window, [&count] { ++count; });
    killer.start (10);
    doomed->start (10);
    after.start (10);

    clock.advance (10.0);
    window.frames.frame();
    EXPECT_EQ (doomed, nullptr);
    EXPECT_EQ (count, 2);
    clock.advance (10.0);
    window.frames.frame();
    EXPECT_EQ (count, 4);
}

TEST (Tick, TestsStepTheTicksOfAComponent)
{
    juce::Component view, other;
    Ticks ticks (view), others (other);
    Tick::stepTicksOf (view);
    EXPECT_EQ (ticks.count, 1);
    EXPECT_EQ (others.count, 0);
}
