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
} // namespace brisolan::test
