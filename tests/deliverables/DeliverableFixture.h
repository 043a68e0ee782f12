#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace brisolan::test
{
struct ExpectedParameter
{
    juce::String id, name;
    double minimum = 0, maximum = 0, defaultValue = 0;
};

// The processor's own parameter list, as the paramlist tool prints it.
std::vector<ExpectedParameter> readExpectedParameters();

// Runs a program to completion and returns its standard output.
juce::String runAndCapture (const juce::StringArray& command, int timeoutMs = 60000);

// The id the VST3 wrapper gives a parameter: the id's hash with the top bit cleared.
inline juce::String vst3IdFor (const juce::String& parameterId)
{
    return juce::String ((juce::uint32) parameterId.hashCode() & 0x7fffffffu);
}
} // namespace brisolan::test
