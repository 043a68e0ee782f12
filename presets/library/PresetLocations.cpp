/*
 * Derives the library's folders from a few root paths, filled either from the system's own
 * directories or from one given shared directory. The folder functions only join names onto those
 * roots, so graphs and colours have the same layout in both cases: FACTORY or USER first, then the
 * panel or COLOR. Creating folders is left to ensureDirectoriesExist; asking for a path does not
 * make it exist.
 */
#include "presets/library/PresetLocations.h"

#include "platform/files/KeptFiles.h"
#include "platform/files/PathConstants.h"

PresetLocations PresetLocations::forSystem()
{
    PresetLocations locations;
    locations.limiter = PresetDirectoryManager::getInstance();
    locations.graphsRoot = PathConstants::getSharedGraphsPresetDirectory();
    locations.colorRoot = PathConstants::getSharedColorPresetDirectory();
    locations.sharedDirectory = PathConstants::getSharedDirectory();
    return locations;
}

PresetLocations PresetLocations::underSharedDirectory (const juce::File& sharedDirectory)
{
    PresetLocations locations;
    locations.limiter = PresetDirectoryManager::PresetDirectoryStructure (sharedDirectory.getChildFile ("preset/Limiter"));
    locations.graphsRoot = sharedDirectory.getChildFile ("preset/Graphs");
    locations.colorRoot = sharedDirectory.getChildFile ("preset/Color");
    locations.sharedDirectory = sharedDirectory;
    return locations;
}

juce::File PresetLocations::graphsFolder (GraphPanel panel, bool isFactory) const
{
    // The owner comes before the panel: split with isFactory false gives USER/SPLIT below
    // graphsRoot.
    return graphsRoot.getChildFile (isFactory ? "FACTORY" : "USER").getChildFile (panel == GraphPanel::split ? "SPLIT" : "FULL");
}

juce::File PresetLocations::colorFolder (bool isFactory) const
{
    return colorRoot.getChildFile (isFactory ? "FACTORY" : "USER").getChildFile ("COLOR");
}

juce::File PresetLocations::deletionLog() const
{
    return KeptFiles::belowShared (KeptFiles::Id::presetDeletionLog, sharedDirectory);
}

std::vector<juce::File> PresetLocations::userRoots() const
{
    // The graphs entry stops at USER, above FULL and SPLIT, so one root covers both panels.
    return { limiter.userRoot, graphsRoot.getChildFile ("USER"), colorRoot.getChildFile ("USER") };
}

void PresetLocations::ensureDirectoriesExist() const
{
    limiter.ensureDirectoriesExist();
    // Makes four folders, one for each pairing of panel and owner.
    for (auto panel : { GraphPanel::full, GraphPanel::split })
        for (auto isFactory : { true, false })
            PathConstants::createDirectoryIfMissing (graphsFolder (panel, isFactory));
    for (auto isFactory : { true, false })
        PathConstants::createDirectoryIfMissing (colorFolder (isFactory));
}
