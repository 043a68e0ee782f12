#pragma once

#include "presets/library/PresetInfo.h"
#include "presets/library/PresetLocations.h"

#include <optional>
#include <vector>

// The list of every preset file of the library, as the browser shows it.
class PresetListing
{
public:
    // Texts of the placeholder rows, looked up by the caller in the current language.
    struct PlaceholderTexts
    {
        juce::String noPresetsAvailable { "No Presets Available" };
        juce::String noPresetsAvailableFor { "No presets available for" };
    };

    // Creates missing folders, reads the limiter, graph-layout and colour folders (factory before user),
    // adds a placeholder for every empty category and sorts by category, then name.
    static std::vector<PresetInfo> loadPresetList (const PresetLocations& locations, const PlaceholderTexts& texts);
    static std::vector<PresetInfo> loadPresetList (const PresetLocations& locations);

    static juce::String detectParameterGroupFromPath (const juce::File& file);

    static void addEmptyCategoryIfMissing (std::vector<PresetInfo>& presets, const juce::String& category, const PlaceholderTexts& texts);

    // Reads one listed file; nothing when it does not parse or a user file lacks a well-formed UUID.
    static std::optional<PresetInfo> readPresetFile (const juce::File& file, bool isFactory);
};
