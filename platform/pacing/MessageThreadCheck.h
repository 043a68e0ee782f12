#pragma once

#include <juce_events/juce_events.h>

// Tells whether the calling thread is the message thread without the framework's own test, which takes a
// lock: listeners that a host may call on its audio thread ask this one. The message thread is read on every
// call, because a plug-in's wrapper may hand the role to the host's thread after its owners were built.
//
// The read is a plain one of the framework's thread id, and sound: a thread only ever compares it with its
// own id, and the thread that holds the role wrote that id itself (taking the role, or building the
// manager), so it always reads its own id. Any other thread reads an id that is not its own, the old one or
// the new one; a thread that gave the role up did so through the framework's hand-over, which stops it or
// waits for the new thread to take the role.
namespace MessageThreadCheck
{
inline bool isMessageThread() noexcept
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}
} // namespace MessageThreadCheck
