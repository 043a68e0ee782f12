#pragma once

#include "presets/library/PresetInfo.h"
#include "presets/library/PresetLocations.h"

#include <functional>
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
        // The category as the user reads it; without it, its id.
        std::function<juce::String (const juce::String& category)> categoryName;
    };

    // Creates missing folders, reads the limiter, graph-layout and colour folders (factory before user),
    // adds a placeholder for every empty category and sorts by category, then name. A file read before and
    // unchanged since is not read again (PresetFileCache).
    static std::vector<PresetInfo> loadPresetList (const PresetLocations& locations, const PlaceholderTexts& texts);
    static std::vector<PresetInfo> loadPresetList (const PresetLocations& locations);

    // The same list when at most `readLimit` of its files are new or changed since they were last read;
    // nothing, and no file read, when more are.
    static std::optional<std::vector<PresetInfo>> loadPresetListReadingAtMost (const PresetLocations& locations,
                                                                               const PlaceholderTexts& texts, size_t readLimit);

    // Reads every listed file that is new or changed since it was last read, so that the next listing reads
    // none; stops early when `shouldStop` says so. `progress` hears (files read, files to read) now and then.
    // Any thread.
    static void readChangedFiles (const PresetLocations& locations, const std::function<bool()>& shouldStop,
                                  const std::function<void (size_t done, size_t total)>& progress);

    static void addEmptyCategoryIfMissing (std::vector<PresetInfo>& presets, const juce::String& category, const PlaceholderTexts& texts);

    // Reads one listed file; nothing when it does not parse or a user file lacks a well-formed UUID.
    static std::optional<PresetInfo> readPresetFile (const juce::File& file, bool isFactory);
};
