#pragma once

#include "platform/pacing/FrameDrivenPoll.h"

#include <functional>

// Runs a check on the message thread every few tens of milliseconds. Threads that must not post messages
// (the audio thread, or a host thread that may be it) leave work for the message thread as atomic flags,
// and the check picks them up: raising a flag never locks or allocates, posting a message does.
// The check is paced, so a slow preparation raised on every block runs once per pace for all the raises.
// A window that shows the processor may run the check from its display frames (see FrameDrivenPoll).
class DeferredWorkPoller : public FrameDrivenPoll
{
public:
    static constexpr int defaultIntervalMs = 30;

    explicit DeferredWorkPoller (std::function<void()> checkToRun, int intervalMs = defaultIntervalMs)
        : FrameDrivenPoll (std::move (checkToRun))
    {
        start (intervalMs);
    }
};
