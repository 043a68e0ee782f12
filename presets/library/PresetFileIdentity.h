#pragma once

#include <juce_core/juce_core.h>

// Identity of a preset file: its UUID, its version and the file a save writes.
namespace PresetFileIdentity
{
// The preferred UUID when valid, else the file's own valid "preset_uuid", else a new one.
juce::String getPresetUuidForWrite (const juce::File& file, const juce::String& preferredUuid);

juce::String getPresetUuidFromXmlIfValid (const juce::File& file);

// One more than the file's "version"; 1 when the file, the document or the attribute is missing.
int getNextPresetVersion (const juce::File& file);

// The first preset file in the folder whose root "name" equals the name exactly, or an empty file.
juce::File findPresetFileByXmlNameInDirectory (const juce::File& folder, const juce::String& name);

// Where a save of a named preset goes. The document is written whole to `target` first; only then is
// `superseded` (the old name of the same preset, or a duplicate of its UUID) deleted.
struct WritePlan
{
    juce::File target;
    juce::File superseded;
    juce::String uuid;
    int version = 1;
    juce::String error;
};

// keepOtherDuplicate: when both the old file and the id-token file exist, write the old file and
// leave the other in place (full-state presets) instead of checking the other's UUID.
WritePlan planWrite (const juce::File& folder, const juce::String& name, bool keepOtherDuplicate);

// Deletes the superseded file of a plan whose document was written.
void removeSuperseded (const WritePlan& plan);
} // namespace PresetFileIdentity
