/*
 * Finds the deferred-work gate that a control has to pass, starting from a parameter tree or from
 * a single parameter.
 */
#include "ui/parameters/InstanceGate.h"

#include "processor/IXENLimiterAudioProcessor.h"

namespace InstanceGate
{
std::shared_ptr<DeferredWorkGate> of (const juce::AudioProcessorValueTreeState& tree)
{
    if (auto* instance = dynamic_cast<const IXENLimiterAudioProcessor*> (&tree.processor))
        return instance->getDeferredWorkGate();
    // Each call makes a new gate, so controls of a foreign processor share none.
    return std::make_shared<DeferredWorkGate>();
}

std::shared_ptr<DeferredWorkGate> of (const juce::AudioProcessorParameter& parameter)
{
    if (auto gate = IXENLimiterAudioProcessor::findDeferredWorkGateOf (parameter))
        return gate;
    return std::make_shared<DeferredWorkGate>();
}
} // namespace InstanceGate
