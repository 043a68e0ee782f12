#pragma once

#include <juce_core/juce_core.h>

namespace PresetFilenameUtils
{
// Longest file name we write, in UTF-8 bytes. Leaves room below the usual 255-byte limit for the
// hidden temporary sibling a save writes first.
constexpr int maxFileNameBytes = 200;

// cleaned name + " [id=" + uuid + "].xml"; separators, reserved and control characters become "_" or
// a space, a leading dot (a hidden file) becomes "_", and long names are cut to fit maxFileNameBytes.
juce::String buildPresetXmlFilenameWithIdToken (const juce::String& name, const juce::String& uuid);

// The text without a trailing " [id=...]" token.
juce::String stripIdToken (const juce::String& text);
} // namespace PresetFilenameUtils
