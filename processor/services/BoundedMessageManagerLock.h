#pragma once

#include <juce_events/juce_events.h>

// The framework's message manager lock, given up when the message thread has not granted it within a
// time limit: a host may destroy a processor on another thread while its message thread waits for that
// very thread, and a lock taken without a limit would then wait for ever. On the message thread itself it
// is gained at once.
class BoundedMessageManagerLock
{
public:
    explicit BoundedMessageManagerLock (int timeLimitMs);
    ~BoundedMessageManagerLock();

    bool lockWasGained() const noexcept { return gained; }

private:
    juce::MessageManager::Lock lock;
    bool gained = false;

    JUCE_DECLARE_NON_COPYABLE (BoundedMessageManagerLock)
};
