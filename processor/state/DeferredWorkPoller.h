#pragma once

#include "processor/state/PacedTimer.h"

#include <functional>

// Runs a check on the message thread every few tens of milliseconds. Threads that must not post messages
// (the audio thread, or a host thread that may be it) leave work for the message thread as atomic flags,
// and the check picks them up: raising a flag never locks or allocates, posting a message does.
// The check is paced, so a slow preparation raised on every block runs once per pace for all the raises.
class DeferredWorkPoller
{
public:
    explicit DeferredWorkPoller (std::function<void()> checkToRun, int intervalMs = 30) : timer (std::move (checkToRun))
    {
        timer.start (intervalMs);
    }

private:
    PacedTimer timer;

    JUCE_DECLARE_NON_COPYABLE (DeferredWorkPoller)
};
