#pragma once

#include "platform/pacing/CoalescedCall.h"
#include "platform/pacing/MessageThreadCheck.h"
#include "ui/parameters/InstanceGate.h"
#include "ui/parameters/ParameterRelayPoll.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Hands changes of a few parameters to the message thread without letting the setting thread wait or
// allocate: the listener, on whichever thread sets the parameter (the audio thread under host
// automation), only stores the value and a flag into atomics. The message thread takes them up on the
// poll every relay shares; a change made on the message thread is delivered soon, never inside the setting
// call (a handler may rebuild the panel that holds the relay), once when the pacer allows. Each parameter delivers its latest value, in the order the
// identifiers were given. A burst of changes to a parameter whose handler is slow is handled once, with the
// latest value, and a change the handler itself makes waits for the next delivery. Deliveries pass the gate of
// the tree's instance: once an instance destroyed on another thread has closed it, the relay delivers nothing
// and leaves the tree's listener lists, which go with the tree, alone.
class ParameterChangeRelay : private juce::AudioProcessorValueTreeState::Listener,
                             private ParameterRelayPoll::Client
{
public:
    using Handler = std::function<void (const juce::String& parameterId, float newValue)>;

    ParameterChangeRelay (juce::AudioProcessorValueTreeState& state, const juce::StringArray& parameterIds, Handler handler);
    ~ParameterChangeRelay() override;

    // Delivers every change not yet delivered; message thread.
    void deliverPending() override;
    // A change is stored that the handler has not had yet.
    bool hasUndelivered() const noexcept { return anyPending.load(); }

private:
    struct Slot
    {
        juce::String parameterId;
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
    };

    void parameterChanged (const juce::String& parameterId, float newValue) override;

    juce::AudioProcessorValueTreeState& state;
    const std::shared_ptr<DeferredWorkGate> gate;
    Handler handler;
    std::vector<std::unique_ptr<Slot>> slots;
    std::atomic<bool> anyPending { false };
    juce::SharedResourcePointer<ParameterRelayPoll> poll;
    CoalescedCall messageThreadDelivery { [this] { deliverPending(); } };

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeRelay)
};
