#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The state properties that name the loaded preset: its display name, its group id (always upper case),
// the full path of its file (absent when there is none) and whether it was edited since. Every road that
// loads, saves or forgets a preset writes them here, so that the top bar and the browser read one rule.
class PresetTracking
{
public:
    static inline const juce::Identifier name { "currentPresetName" };
    static inline const juce::Identifier category { "currentPresetCategory" };
    static inline const juce::Identifier filePath { "currentPresetFilePath" };
    static inline const juce::Identifier dirty { "currentPresetDirty" };

    // The preset just loaded or saved; an empty file leaves no path.
    static void markCurrent (juce::ValueTree state, const juce::String& presetName, const juce::String& groupId, const juce::File& file);

    // No preset is current any more.
    static void clear (juce::ValueTree state);

    // Clears the tracking when the current preset's file is one of these.
    static void forgetIfCurrent (juce::ValueTree state, std::initializer_list<juce::File> files);
};
