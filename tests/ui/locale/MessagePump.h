#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own step of its dispatch loop (what runDispatchLoopUntil calls); the build does
// not permit modal loops, so tests drive the queue through it directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace brisolan::test
{
// Runs every message already posted to the message thread, and any they post in turn.
inline void pumpMessages (int rounds = 8)
{
    for (int i = 0; i < rounds; ++i)
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
}
} // namespace brisolan::test
