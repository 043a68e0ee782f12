/*
 * Carries parameter changes from the listener callback to the handler through one slot per
 * identifier. parameterChanged() fills a slot and raises its flag, then the common one;
 * deliverPending() takes the flags down in the opposite order.
 */
#include "ui/parameters/ParameterChangeRelay.h"

ParameterChangeRelay::ParameterChangeRelay (juce::AudioProcessorValueTreeState& s, const juce::StringArray& parameterIds, Handler h)
    : state (s), gate (InstanceGate::of (s)), handler (std::move (h))
{
    for (const auto& id : parameterIds)
    {
        auto slot = std::make_unique<Slot>();
        slot->parameterId = id;
        slots.push_back (std::move (slot));
    }

    // Every slot exists before the first listener is registered, because a callback from another
    // thread walks the list without a lock.
    for (const auto& slot : slots)
        state.addParameterListener (slot->parameterId, this);

    poll->add (*this);
}

ParameterChangeRelay::~ParameterChangeRelay()
{
    poll->remove (*this);

    gate->run ([this]
    {
        for (const auto& slot : slots)
            state.removeParameterListener (slot->parameterId, this);
    });
}

void ParameterChangeRelay::parameterChanged (const juce::String& parameterId, float newValue)
{
    for (const auto& slot : slots)
    {
        if (slot->parameterId != parameterId)
            continue;

        // The value goes in before the flags, so a delivery that sees the flag loads this value or
        // a newer one.
        slot->value.store (newValue);
        slot->pending.store (true);
        anyPending.store (true);
        poll->markPending();
        break;
    }

    if (MessageThreadCheck::isMessageThread())
        messageThreadDelivery.requestSoon();
}

void ParameterChangeRelay::deliverPending()
{
    std::shared_ptr<DeferredWorkGate> (gate)->run ([this]
    {
        // Cleared before the slots are read: a change arriving while handlers run raises it again
        // for the next delivery.
        if (! anyPending.exchange (false))
            return;

        for (const auto& slot : slots)
            if (slot->pending.exchange (false))
                handler (slot->parameterId, slot->value.load());
    });
}
