/*
 * Runs the tick from a timer at periodMs, shortens the interval to retry while the pacer owes idle
 * time, and restores periodMs after the tick.
 */
#include "platform/pacing/PacedTimer.h"

#include <algorithm>
#include <cmath>

PacedTimer::PacedTimer (std::function<void()> tickToRun, CostPacer& pacerToUse)
    : tick (std::move (tickToRun)), pacer (pacerToUse)
{
}

PacedTimer::~PacedTimer()
{
    stopTimer();
}

void PacedTimer::start (int period)
{
    periodMs = std::max (1, period);
    running = true;
    startTimer (periodMs);
}

void PacedTimer::stop()
{
    running = false;
    stopTimer();
}

void PacedTimer::timerCallback()
{
    if (const auto wait = pacer.msUntilMayRun(); wait > 0.0)
    {
        // With a 30 ms period, a wait of 12.3 ms retries after 13 ms, and one of 80 ms asks again
        // after 30.
        startTimer (std::clamp ((int) std::ceil (wait), 1, periodMs));
        return;
    }

    pacer.run (tick);

    // The tick may have stopped or restarted this timer.
    if (running && getTimerInterval() != periodMs)
        startTimer (periodMs);
}
