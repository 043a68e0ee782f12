#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs a check on the message thread every few tens of milliseconds. Threads that must not post messages
// (the audio thread, or a host thread that may be it) leave work for the message thread as atomic flags,
// and the check picks them up: raising a flag never locks or allocates, posting a message does.
class DeferredWorkPoller : private juce::Timer
{
public:
    explicit DeferredWorkPoller (std::function<void()> checkToRun, int intervalMs = 30)
        : check (std::move (checkToRun))
    {
        startTimer (intervalMs);
    }

    ~DeferredWorkPoller() override { stopTimer(); }

private:
    void timerCallback() override { check(); }

    std::function<void()> check;

    JUCE_DECLARE_NON_COPYABLE (DeferredWorkPoller)
};
