#include "ui/parameters/ParameterChangeRelay.h"

ParameterChangeRelay::ParameterChangeRelay (juce::AudioProcessorValueTreeState& s, const juce::StringArray& parameterIds, Handler h)
    : state (s), handler (std::move (h))
{
    for (const auto& id : parameterIds)
    {
        auto slot = std::make_unique<Slot>();
        slot->parameterId = id;
        slots.push_back (std::move (slot));
    }

    for (const auto& slot : slots)
        state.addParameterListener (slot->parameterId, this);

    poll->add (*this);
}

ParameterChangeRelay::~ParameterChangeRelay()
{
    poll->remove (*this);
    *alive = false;

    for (const auto& slot : slots)
        state.removeParameterListener (slot->parameterId, this);
}

void ParameterChangeRelay::parameterChanged (const juce::String& parameterId, float newValue)
{
    for (const auto& slot : slots)
    {
        if (slot->parameterId != parameterId)
            continue;

        slot->value.store (newValue);
        slot->pending.store (true);
        anyPending.store (true);
        poll->markPending();
        break;
    }

    // One delivery is posted at a time, and it clears its flag only after delivering: a change its handler
    // makes waits for the next poll, so a handler that changes a relayed parameter keeps no queue busy.
    if (MessageThreadCheck::isMessageThread() && ! deliveryPosted.exchange (true))
    {
        std::weak_ptr<bool> weakAlive = alive;
        juce::MessageManager::callAsync ([this, weakAlive]
        {
            if (auto a = weakAlive.lock(); a != nullptr && *a)
            {
                CostPacer::messageThread().run ([this] { deliverPending(); });

                deliveryPosted.store (false);
            }
        });
    }
}

void ParameterChangeRelay::deliverPending()
{
    if (! anyPending.exchange (false))
        return;

    for (const auto& slot : slots)
        if (slot->pending.exchange (false))
            handler (slot->parameterId, slot->value.load());
}
