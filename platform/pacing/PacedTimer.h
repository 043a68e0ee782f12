#pragma once

#include "platform/pacing/CostPacer.h"

#include <juce_events/juce_events.h>

#include <functional>

// A message-thread timer whose ticks wait for the shared pacer: a tick due while the thread owes idle time
// (for a slow tick, or a slow paint) waits for it and then runs once, so a late tick is skipped, never queued.
class PacedTimer : private juce::Timer
{
public:
    explicit PacedTimer (std::function<void()> tickToRun, CostPacer& pacerToUse = CostPacer::messageThread());
    ~PacedTimer() override;

    void start (int periodMs);
    void stop();
    bool isRunning() const noexcept { return running; }
    int getPeriodMs() const noexcept { return periodMs; }

private:
    void timerCallback() override;

    std::function<void()> tick;
    CostPacer& pacer;
    int periodMs = 0;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (PacedTimer)
};
