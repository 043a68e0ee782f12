#pragma once

#include "platform/pacing/MessageThreadCheck.h"
#include "ui/parameters/InstanceGate.h"
#include "ui/parameters/ParameterRelayPoll.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <utility>

// Keeps a control in step with one parameter, as the framework's parameter attachment does, except on
// other threads: a host automating the parameter on its audio thread makes the framework's attachment ask
// which thread it is on and post a message, both of which lock. Here the listener then only stores the
// value and a flag, and the message thread takes them up on a short poll shared by every attachment. A
// change made on the message thread reaches the control at once, as before. What it does on the message
// thread passes the gate of the parameter's instance: once an instance destroyed on another thread has closed
// it, the attachment neither reads nor writes the parameter, nor leaves its listener list, which goes with it.
class RelayedParameterAttachment : private juce::AudioProcessorParameter::Listener,
                                   private ParameterRelayPoll::Client
{
public:
    RelayedParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> parameterChangedCallback,
                                juce::UndoManager* undoManager = nullptr);
    ~RelayedParameterAttachment() override;

    // Calls the callback with the parameter's current value.
    void sendInitialUpdate();

    // Writes from the control, in the parameter's own units.
    void setValueAsCompleteGesture (float newDenormalisedValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newDenormalisedValue);
    void endGesture();

    // A change left by another thread, applied now; message thread.
    void deliverPending() override;

    // Whether the message thread is inside an attachment's update of its control from a change that no
    // control's gesture made (a host's or a preset's, not the user's): costly work that follows may then
    // wait for its pace.
    static bool isApplyingParameterChange() noexcept { return applyDepth > 0 && gestureDepth == 0; }

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void apply (float normalisedValue);

    juce::RangedAudioParameter& parameter;
    const std::shared_ptr<DeferredWorkGate> gate;
    juce::UndoManager* undoManager;
    std::function<void (float)> setValue;
    std::atomic<float> pendingValue { 0.0f };
    std::atomic<bool> pending { false };
    bool gestureOpen = false;
    juce::SharedResourcePointer<ParameterRelayPoll> poll;
    static inline int applyDepth = 0, gestureDepth = 0;

    JUCE_DECLARE_NON_COPYABLE (RelayedParameterAttachment)
};
