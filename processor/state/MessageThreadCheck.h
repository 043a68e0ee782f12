#pragma once

#include <juce_events/juce_events.h>

// Tells whether the calling thread is the message thread without the framework's own test, which takes a
// lock: listeners that a host may call on its audio thread ask this one. The message thread is read once,
// when the owner is built.
class MessageThreadCheck
{
public:
    MessageThreadCheck() noexcept
    {
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            messageThread = manager->getCurrentMessageThread();
    }

    bool isMessageThread() const noexcept
    {
        return messageThread != nullptr && juce::Thread::getCurrentThreadId() == messageThread;
    }

private:
    juce::Thread::ThreadID messageThread = nullptr;
};
