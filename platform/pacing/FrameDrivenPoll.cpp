/*
 * The check has two callers, display frames directly and the timer through tick; ridingFrames and
 * lastFrameMs decide which one runs it, while periodMs keeps the poll's own period for when the
 * timer takes over.
 */
#include "platform/pacing/FrameDrivenPoll.h"

FrameDrivenPoll::FrameDrivenPoll (std::function<void()> checkToRun, CostPacer& pacerToUse)
    : check (std::move (checkToRun)), pacer (pacerToUse), timer ([this] { tick(); }, pacerToUse)
{
}

void FrameDrivenPoll::start (int period)
{
    periodMs = std::max (1, period);
    timer.start (ridingFrames ? restingPeriodMs : periodMs);
}

void FrameDrivenPoll::stop()
{
    timer.stop();
}

void FrameDrivenPoll::frame()
{
    if (! isRunning())
        return;

    lastFrameMs = pacer.now();

    if (! ridingFrames)
    {
        ridingFrames = true;
        timer.start (restingPeriodMs);
    }

    check();
}

void FrameDrivenPoll::framesStopped()
{
    if (! ridingFrames)
        return;

    ridingFrames = false;

    if (isRunning())
        timer.start (periodMs);
}

void FrameDrivenPoll::tick()
{
    // A frame 100 ms ago leaves this wake-up idle; from 250 ms on, the timer runs the check.
    if (ridingFrames && pacer.now() - lastFrameMs < restingPeriodMs)
        return;

    ridingFrames = false;

    if (timer.getPeriodMs() != periodMs)
        timer.start (periodMs);

    check();
}
