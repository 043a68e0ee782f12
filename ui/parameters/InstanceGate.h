#pragma once

#include "processor/services/DeferredWorkGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The deferred-work gate of the instance whose parameter tree or parameter a control follows. The control's
// message-thread work on them (a delivery, a write, letting go of its listener) passes the gate, so that an
// instance destroyed on another thread leaves the control holding nothing of it. For a tree or a parameter
// of any other processor, a gate of the control's own that never closes.
namespace InstanceGate
{
std::shared_ptr<DeferredWorkGate> of (const juce::AudioProcessorValueTreeState& tree);
std::shared_ptr<DeferredWorkGate> of (const juce::AudioProcessorParameter& parameter);
} // namespace InstanceGate
