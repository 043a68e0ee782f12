#include "platform/pacing/FrameTicker.h"
#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct Ticks
{
    juce::Component owner;
    int count = 0;
    FrameTicker ticker { owner, [this] { ++count; } };
};

// Frames every `frameMs` for `spanMs` on the manual clock.
void runFrames (brisolan::test::ManualPacerClock& clock, FrameTicker& ticker, double frameMs, double spanMs)
{
    for (double t = 0.0; t + frameMs <= spanMs + 1.0e-6; t += frameMs)
    {
        clock.advance (frameMs);
        ticker.frame();
    }
}
} // namespace

TEST (FrameTicker, KeepsItsPeriodOnFramesOfAnyRate)
{
    // 16 ms ticks over 960 ms are 60, on a 100 Hz, a 60 Hz and a 120 Hz display alike.
    for (const auto frameMs : { 10.0, 1000.0 / 60.0, 1000.0 / 120.0 })
    {
        brisolan::test::ManualPacerClock clock;
        Ticks ticks;
        ticks.ticker.start (16);
        runFrames (clock, ticks.ticker, frameMs, 960.0);
        EXPECT_NEAR (ticks.count, 60, 1) << frameMs;
    }
}

TEST (FrameTicker, SkipsTheTicksOfALongGapAndWaitsWhileThePacerOwesIdleTime)
{
    brisolan::test::ManualPacerClock clock;
    Ticks ticks;
    ticks.ticker.start (16);

    // No frame for 200 ms (a stall): the next frame runs two ticks, not twelve, and the period starts anew.
    clock.advance (200.0);
    ticks.ticker.frame();
    EXPECT_EQ (ticks.count, FrameTicker::maxTicksPerFrame);
    clock.advance (10.0);
    ticks.ticker.frame();
    EXPECT_EQ (ticks.count, FrameTicker::maxTicksPerFrame);

    // A slow paint: the due tick waits for the first frame after the idle time.
    clock.advance (10.0);
    clock.oweIdleTime (8.0);
    ticks.ticker.frame();
    EXPECT_EQ (ticks.count, FrameTicker::maxTicksPerFrame);
    clock.advance (10.0);
    ticks.ticker.frame();
    EXPECT_EQ (ticks.count, FrameTicker::maxTicksPerFrame + 1);

    // Stopped, it ticks no more; restarted, its first tick is a whole period away.
    ticks.ticker.stop();
    clock.advance (50.0);
    ticks.ticker.frame();
    EXPECT_EQ (ticks.count, FrameTicker::maxTicksPerFrame + 1);
    ticks.ticker.start (30);
    clock.advance (20.0);
    ticks.ticker.frame();
    EXPECT_EQ (ticks.count, FrameTicker::maxTicksPerFrame + 1);
    clock.advance (10.0);
    ticks.ticker.frame();
    EXPECT_EQ (ticks.count, FrameTicker::maxTicksPerFrame + 2);
}

TEST (FrameTicker, TicksOnTheFramesOfTheWindowItsComponentIsOn)
{
    Ticks shown, offScreen;
    shown.owner.setSize (40, 40);
    shown.owner.addToDesktop (0);
    shown.owner.setVisible (true);
    shown.ticker.start (5);
    offScreen.ticker.start (5);

    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return shown.count >= 5; }));
    EXPECT_EQ (offScreen.count, 0);

    // Taken off the window, the component's ticker gets no more frames.
    shown.owner.removeFromDesktop();
    const auto before = shown.count;
    offScreen.owner.setSize (40, 40);
    offScreen.owner.addToDesktop (0);
    offScreen.owner.setVisible (true);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return offScreen.count >= 5; }));
    EXPECT_EQ (shown.count, before);
    offScreen.owner.removeFromDesktop();
}

TEST (FrameTicker, TheTickersOfOneFrameDoNotPutEachOtherOffButASlowTickDoes)
{
    // Ticks cost time on the clock, so after each one the pacer owes that much idle time.
    double spentMs = 0.0, tickCostMs = 0.2;
    brisolan::test::ManualPacerClock clock ([&spentMs] { return spentMs; });
    juce::Component owner;
    int count = 0;
    std::vector<std::unique_ptr<FrameTicker>> tickers;

    for (int i = 0; i < 4; ++i)
    {
        tickers.push_back (std::make_unique<FrameTicker> (owner, [&] { ++count; spentMs += tickCostMs; }));
        tickers.back()->start (16);
    }

    const auto frame = [&]
    {
        for (auto& ticker : tickers)
            ticker->frame();
    };

    clock.advance (16.0);
    frame();
    EXPECT_EQ (count, 4);

    // A 3 ms tick: the others wait for the next frame, whose ticks all run again.
    tickCostMs = 3.0;
    clock.advance (16.0);
    frame();
    EXPECT_EQ (count, 5);
    tickCostMs = 0.2;
    clock.advance (10.0);
    frame();
    EXPECT_EQ (count, 8);
}
