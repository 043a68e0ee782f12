#pragma once

#include "support/MessagePump.h"
#include "ui/parameters/ParameterRelayPoll.h"

#include <juce_events/juce_events.h>

namespace brisolan::test
{
// Runs the posted messages and hands every parameter relay what it holds, as the relays' poll or their
// paced delivery of a message-thread change would a moment later; and again for what that led to.
inline void pumpMessagesAndRelays (int rounds = 3)
{
    const juce::SharedResourcePointer<ParameterRelayPoll> relays;

    for (int round = 0; round < rounds; ++round)
    {
        pumpMessages();
        relays->deliverAll();
    }

    pumpMessages();
}
} // namespace brisolan::test
