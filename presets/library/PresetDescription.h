#pragma once

#include "presets/library/PresetInfo.h"

#include <optional>

// What a preset file's path and parsed document say of it: the row the listing shows.
namespace PresetDescription
{
// The listing's row of a parsed preset file; nothing when a user file lacks a well-formed UUID.
std::optional<PresetInfo> describe (const juce::XmlElement& root, const juce::File& file, bool isFactory);

// The parameter group a preset's folder (or, failing that, its file name) names; "FULL_STATE" otherwise.
juce::String parameterGroupFromPath (const juce::File& file);
} // namespace PresetDescription
