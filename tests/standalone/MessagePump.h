#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own step of its message loop; the test process has no running loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace brisolan::test
{
// Delivers every message already posted to the message thread (value changes, async calls).
inline void pumpMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
} // namespace brisolan::test
