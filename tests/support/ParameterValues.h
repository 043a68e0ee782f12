#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brisolan::test
{
// Sets a parameter by its plain value the way a control or the host does (notifying the host and listeners).
inline void setPlain (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plainValue)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline float plainValue (const juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}
} // namespace brisolan::test
