#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// The framework's own step of its dispatch loop; the build permits no modal loops, so tests drive the
// queue through it directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace brisolan::test
{
// Runs every message already posted to the message thread, and what those post in turn. Bounded, so a
// message that keeps posting itself cannot hang a test.
inline void pumpMessages (int rounds = 8)
{
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < 5000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
}

// Delivers messages, timer callbacks included, until the condition holds or the time is up.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

// Keeps the message loop running for a while, so timers and delayed calls fire.
inline void pumpFor (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
    pumpMessages();
}
} // namespace brisolan::test
