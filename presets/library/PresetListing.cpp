/*
 * Builds the browser's rows from the preset files of the library, with placeholders for empty
 * categories. listedFiles gives loading and reading ahead the same files, and the shared
 * PresetFileCache is the link between them: readChangedFiles fills it, and a later load takes its
 * rows from there and parses only what is still new or changed. Placeholders are added after the
 * files, then everything is sorted.
 */
#include "presets/library/PresetListing.h"

#include "presets/library/PresetFileCache.h"
#include "presets/library/PresetDescription.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetFilenameUtils.h"

#include <algorithm>
#include <limits>

namespace
{
struct ListedFile
{
    juce::File file;
    bool isFactory;
};

// Every file the listing reads, factory before user, in the listing's order of folders.
std::vector<ListedFile> listedFiles (const PresetLocations& locations)
{
    std::vector<ListedFile> listed;
    const auto addFolder = [&listed] (const juce::File& folder, bool isFactory)
    {
        for (auto& file : PresetFiles::listXmlFiles (folder, true))
            listed.push_back ({ std::move (file), isFactory });
    };

    locations.ensureDirectoriesExist();
    addFolder (locations.limiter.factoryRoot, true);
    addFolder (locations.limiter.userRoot, false);
    for (auto panel : { PresetLocations::GraphPanel::full, PresetLocations::GraphPanel::split })
    {
        addFolder (locations.graphsFolder (panel, true), true);
        addFolder (locations.graphsFolder (panel, false), false);
    }
    addFolder (locations.colorFolder (true), true);
    addFolder (locations.colorFolder (false), false);
    return listed;
}

std::vector<PresetInfo> completeList (std::vector<PresetInfo> presets, const PresetListing::PlaceholderTexts& texts)
{
    for (const char* category : { "GRAPHS_FULL", "GRAPHS_SPLIT", "COLOR" })
        PresetListing::addEmptyCategoryIfMissing (presets, category, texts);
    for (const auto& category : PresetDirectoryManager::getAllCategories())
        PresetListing::addEmptyCategoryIfMissing (presets, category, texts);

    // The comparison is case-sensitive, so "Zoo" comes before "apple"; rows with equal category
    // and name have no fixed order.
    std::sort (presets.begin(), presets.end(), [] (const PresetInfo& a, const PresetInfo& b) {
        if (const auto byCategory = a.category.compare (b.category); byCategory != 0)
            return byCategory < 0;
        return a.name.compare (b.name) < 0;
    });
    return presets;
}
} // namespace

std::optional<PresetInfo> PresetListing::readPresetFile (const juce::File& file, bool isFactory)
{
    // This goes past the cache: the file is parsed at each call.
    const auto root = PresetFiles::parseXml (file);
    if (root == nullptr)
        return std::nullopt;
    return PresetDescription::describe (*root, file, isFactory);
}

std::vector<PresetInfo> PresetListing::loadPresetList (const PresetLocations& locations)
{
    return loadPresetList (locations, PlaceholderTexts {});
}

std::vector<PresetInfo> PresetListing::loadPresetList (const PresetLocations& locations, const PlaceholderTexts& texts)
{
    // With the largest size_t as limit the count can never exceed it, so the optional always holds
    // a list.
    return *loadPresetListReadingAtMost (locations, texts, std::numeric_limits<size_t>::max());
}

std::optional<std::vector<PresetInfo>> PresetListing::loadPresetListReadingAtMost (const PresetLocations& locations,
                                                                                   const PlaceholderTexts& texts, size_t readLimit)
{
    auto& cache = PresetFileCache::shared();
    const auto listed = listedFiles (locations);
    std::vector<std::optional<PresetFileCache::Summary>> summaries;
    summaries.reserve (listed.size());
    size_t unread = 0;

    // This pass only asks the cache, so giving up costs no parsing. With a limit of 2 the third
    // uncached file ends it; with 0 the first does.
    for (const auto& entry : listed)
    {
        summaries.push_back (cache.kept (entry.file, entry.isFactory));
        if (! summaries.back() && ++unread > readLimit)
            return std::nullopt;
    }

    std::vector<PresetInfo> presets;
    presets.reserve (listed.size() + 32);
    for (size_t i = 0; i < listed.size(); ++i)
    {
        auto summary = summaries[i] ? std::move (*summaries[i]) : cache.summaryOf (listed[i].file, listed[i].isFactory);
        // A file that does not parse still has a summary, but without a row, and is left out here.
        if (summary.info)
            presets.push_back (std::move (*summary.info));
    }
    return completeList (std::move (presets), texts);
}

void PresetListing::readChangedFiles (const PresetLocations& locations, const std::function<bool()>& shouldStop,
                                      const std::function<void (size_t done, size_t total)>& progress)
{
    auto& cache = PresetFileCache::shared();
    // Collected first, so that the total is known at the first progress call.
    std::vector<ListedFile> changed;
    for (auto& entry : listedFiles (locations))
        if (! cache.kept (entry.file, entry.isFactory))
            changed.push_back (std::move (entry));

    constexpr size_t progressStep = 250;
    for (size_t i = 0; i < changed.size(); ++i)
    {
        if (shouldStop && shouldStop())
            return;
        // With 600 files the calls come at 0, 250 and 500, and the one after the loop reports 600
        // of 600; with none changed only that last one is made.
        if (progress && i % progressStep == 0)
            progress (i, changed.size());
        cache.summaryOf (changed[i].file, changed[i].isFactory);
    }
    if (progress)
        progress (changed.size(), changed.size());
}

void PresetListing::addEmptyCategoryIfMissing (std::vector<PresetInfo>& presets, const juce::String& category, const PlaceholderTexts& texts)
{
    // Placeholders do not count as presets here, so a second call for the same empty category adds
    // a second row.
    const auto present = std::any_of (presets.begin(), presets.end(), [&] (const PresetInfo& info) {
        return info.category == category && ! info.name.startsWithChar ('[');
    });
    if (present)
        return;

    const auto shown = texts.categoryName ? texts.categoryName (category) : category;
    PresetInfo placeholder;
    // The opening bracket and the empty path are what PresetInfo::isPlaceholder tests; the
    // category keeps its id, not the shown text, so the order of categories does not depend on the
    // language.
    placeholder.name = "[" + shown + " - " + texts.noPresetsAvailable + "]";
    placeholder.description = texts.noPresetsAvailableFor + " " + shown;
    placeholder.category = category;
    placeholder.parameterGroup = category;
    placeholder.isFactory = false;
    presets.push_back (placeholder);
}
