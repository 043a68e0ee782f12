/*
 * Keeps the properties that describe the current preset in step by sending both marking and
 * clearing through one writer. A ValueTree passed by value still refers to the caller's data, so
 * the writes reach the caller's tree.
 */
#include "presets/library/PresetTracking.h"

void PresetTracking::markCurrent (juce::ValueTree state, const juce::String& presetName, const juce::String& groupId, const juce::File& file)
{
    state.setProperty (name, presetName, nullptr);
    state.setProperty (category, groupId.toUpperCase(), nullptr);

    // Removing the property keeps the path of an earlier preset from staying behind.
    if (file == juce::File())
        state.removeProperty (filePath, nullptr);
    else
        state.setProperty (filePath, file.getFullPathName(), nullptr);

    state.setProperty (dirty, false, nullptr);
}

void PresetTracking::clear (juce::ValueTree state)
{
    // Name and category stay as empty strings; only the path property is removed.
    markCurrent (state, {}, {}, {});
}

void PresetTracking::forgetIfCurrent (juce::ValueTree state, std::initializer_list<juce::File> files)
{
    const auto current = state.getProperty (filePath).toString();

    // juce::File expects an absolute path, so other text stops here.
    if (current.isEmpty() || ! juce::File::isAbsolutePath (current))
        return;

    for (const auto& file : files)
        if (file != juce::File() && juce::File (current) == file)
            return clear (state);
}
