#pragma once

#include "platform/pacing/PacedTimer.h"

#include <algorithm>

#include <functional>

// A periodic message-thread check that a window's display frames may run in place of its own timer. While
// frames run it, the timer wakes only every restingPeriodMs, to take the check over should the frames stop
// without saying so; the frames wake the thread anyway, so the check then costs no wake-up of its own.
// Without frames the timer runs the check at the poll's own period.
class FrameDrivenPoll
{
public:
    explicit FrameDrivenPoll (std::function<void()> checkToRun, CostPacer& pacerToUse = CostPacer::messageThread());

    void start (int periodMs);
    void stop();
    bool isRunning() const noexcept { return timer.isRunning(); }
    int getPeriodMs() const noexcept { return periodMs; }

    // Runs the check from a display frame (message thread) and lets the timer rest.
    void frame();
    // The frames that ran the check have stopped (their window went): the timer takes over at once.
    void framesStopped();

    bool isRidingFrames() const noexcept { return ridingFrames; }
    int getTimerPeriodMs() const noexcept { return timer.getPeriodMs(); }

    static constexpr int restingPeriodMs = 250;

private:
    void tick();

    std::function<void()> check;
    CostPacer& pacer;
    PacedTimer timer;
    int periodMs = 0;
    double lastFrameMs = 0.0;
    bool ridingFrames = false;

    JUCE_DECLARE_NON_COPYABLE (FrameDrivenPoll)
};
