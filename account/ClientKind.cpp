#include "account/ClientKind.h"

#include <juce_audio_processors/juce_audio_processors.h>

juce::String clientKind()
{
    const auto wrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    const auto inPlugin = wrapper != juce::AudioProcessor::wrapperType_Undefined
                       && wrapper != juce::AudioProcessor::wrapperType_Standalone;
    return inPlugin ? "au" : "standalone";
}
