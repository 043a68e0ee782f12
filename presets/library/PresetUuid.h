#pragma once

#include <juce_core/juce_core.h>

// The "preset_uuid" text of a preset file.
namespace PresetUuid
{
// 36 characters, "-" at 8, 13, 18 and 23, hexadecimal digits of either case elsewhere.
bool isValid (const juce::String& text);

// A random version-4 UUID in lower case.
juce::String make();
} // namespace PresetUuid
