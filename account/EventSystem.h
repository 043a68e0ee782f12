#pragma once

#include "platform/pacing/MessageThreadCall.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>

// Listeners keyed by their owner's address; every event reaches them on the message thread.
template <typename Event>
class EventSystem
{
public:
    using Listener = std::function<void (Event, juce::var)>;

    void addListener (void* owner, Listener listener)
    {
        const juce::ScopedLock sl (listenerLock);
        listeners[owner] = std::move (listener);
    }

    void removeListener (void* owner)
    {
        const juce::ScopedLock sl (listenerLock);
        listeners.erase (owner);
    }

    // Any thread. Without a message manager the event is dropped.
    void dispatchEvent (Event event, const juce::var& payload)
    {
        std::map<void*, Listener> copy;
        {
            const juce::ScopedLock sl (listenerLock);
            copy = listeners;
        }

        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (manager == nullptr)
            return;

        for (auto& entry : copy)
        {
            if (manager->isThisTheMessageThread())
                entry.second (event, payload);
            else
                MessageThreadCall::later ([listener = entry.second, event, payload] { listener (event, payload); });
        }
    }

private:
    juce::CriticalSection listenerLock;
    std::map<void*, Listener> listeners;
};
