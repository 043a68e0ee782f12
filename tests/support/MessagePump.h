#pragma once

#include "support/ManualPacerClock.h"
#include "ui/parameters/ParameterRelayPoll.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>

namespace juce
{
// The framework's own step of its dispatch loop; the build permits no modal loops, so tests drive the
// queue through it directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace brisolan::test
{
// Runs every message already posted to the message thread, and what those post in turn, and nothing more: for a
// test that holds the product only as a plug-in module it loads, whose pacing is the module's own. Bounded, so a
// message that keeps posting itself cannot hang a test.
inline void pumpQueue (int rounds = 8)
{
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < 5000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
}

// Runs every message already posted to the message thread, and what those post in turn, with the paced
// deliveries among them: a relay's or a coalesced call's work waits for idle time the thread owes, which on
// a busy machine outlasts the queue. So, unless the test holds the pacer's clock itself, the pump holds it
// on a test clock on which the work it runs costs nothing, and hands the relays what they hold before each
// message, outside any paced work, so that what their handlers ask for runs at once too. Bounded, so a
// message that keeps posting itself cannot hang a test.
inline void pumpMessages (int rounds = 8)
{
    std::optional<ManualPacerClock> pacedWorkIsFree;

    if (! ManualPacerClock::isHeld())
        pacedWorkIsFree.emplace();

    const juce::SharedResourcePointer<ParameterRelayPoll> relays;
    const auto deliverRelayedChanges = [&relays]
    {
        if (CostPacer::messageThread().msUntilMayRun() <= 0.0)
            relays->deliverAll();
    };

    for (int round = 0; round < rounds; ++round)
    {
        deliverRelayedChanges();

        for (int i = 0; i < 5000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
            deliverRelayedChanges();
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
