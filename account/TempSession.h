#pragma once

#include <juce_core/juce_core.h>

// The current access token of the process; empty while nobody is signed in.
namespace TempSession
{
void setToken (const juce::String& token);
juce::String getToken();
} // namespace TempSession
