#pragma once

#include "platform/pacing/Tick.h"

#include <functional>

// Work a view runs once, a while from now, paced and carried as a tick is: start again and the wait begins
// anew; stop and it does not run. Message thread only.
class TickOnce
{
public:
    TickOnce (juce::Component& owner, std::function<void()> workToRun)
        : work (std::move (workToRun)), tick (owner, [this]
          {
              tick.stop();
              work();
          })
    {
    }

    void start (int delayMs) { tick.start (delayMs); }
    void stop() { tick.stop(); }
    bool isPending() const noexcept { return tick.isRunning(); }

private:
    std::function<void()> work;
    Tick tick;

    JUCE_DECLARE_NON_COPYABLE (TickOnce)
};
