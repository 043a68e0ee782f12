#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs a piece of work on the message thread at a fixed interval. The audio thread hands work to the
// message thread by raising atomic flags that this work checks, which costs it no lock and no allocation.
class MessageThreadPoller : private juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> workToRun) : work (std::move (workToRun)) {}
    ~MessageThreadPoller() override { stopTimer(); }

    void start (int intervalMs)
    {
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr && ! isTimerRunning())
            startTimer (intervalMs);
    }

    void stop() { stopTimer(); }
    bool isRunning() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override { work(); }

    std::function<void()> work;
};
