#pragma once

#include <juce_core/juce_core.h>

// Identifiers of the pages of the slide-up library drawer, compared exactly (case included).
namespace LibraryPages
{
inline const juce::String presets { "presets" };
inline const juce::String profiles { "profiles" };
} // namespace LibraryPages
