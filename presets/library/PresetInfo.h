#pragma once

#include <juce_core/juce_core.h>

// One listed preset file, or the placeholder of an empty category (name in square brackets, no path).
struct PresetInfo
{
    bool isPlaceholder() const { return filePath.isEmpty() && name.startsWithChar ('['); }

    juce::String name;
    juce::String description;
    juce::String category;
    juce::String filePath;
    juce::String presetUuid;
    bool isFactory = true;
    juce::String profileLabel;
    juce::String dateText;
    juce::String parameterGroup { "FULL_STATE" };
};
