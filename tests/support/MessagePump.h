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

// How many times longer the ThreadSanitizer tree takes for the same work: a wait for an event gives up that
// much later there. Only the time a test is given to fail changes, never what it passes by.
#if defined(__SANITIZE_THREAD__)
inline constexpr int slowTreeFactor = 5;
#else
inline constexpr int slowTreeFactor = 1;
#endif

namespace detail
{
inline bool pumpUntilDeadline (const std::function<bool()>& condition, double timeoutMs)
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
} // namespace detail

// Delivers messages, timer callbacks included, until the condition holds or the time is up.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return detail::pumpUntilDeadline (condition, (double) timeoutMs * slowTreeFactor);
}

// Keeps the message loop running for a while, so timers and delayed calls fire.
inline void pumpFor (int milliseconds)
{
    detail::pumpUntilDeadline ([] { return false; }, milliseconds);
    pumpMessages();
}
} // namespace brisolan::test
