#pragma once

#include <juce_core/juce_core.h>

// The log of deleted preset identities, "preset_deletions.json" in the shared folder. It only grows;
// other members of its root object are kept.
namespace PresetDeletionManifest
{
// The "preset_uuid" of a preset file's root element, or empty.
juce::String extractUuidFromPreset (const juce::File& presetFile);

// Adds the UUID with the time of its first logging, under the shared lock of every instance.
// An unreadable log is kept as a copy beside it before a fresh one replaces it.
juce::Result logDeletion (const juce::String& uuid, const juce::File& sharedDirectory);
juce::Result logDeletion (const juce::String& uuid);

juce::File lockFileFor (const juce::File& sharedDirectory);
} // namespace PresetDeletionManifest
