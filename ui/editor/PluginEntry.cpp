// The two entry points that name both the processor and its editor, kept here so that the engine
// includes nothing from the interface.
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/editor/MasterEditor.h"

juce::AudioProcessorEditor* IXENLimiterAudioProcessor::createEditor()
{
    return new MasterEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new IXENLimiterAudioProcessor();
}
