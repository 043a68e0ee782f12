#pragma once

#include "presets/library/PresetDirectoryManager.h"

#include <vector>

// Every folder the preset library reads or writes. The program uses forSystem(); tests and tools build
// one under any shared folder, so nothing here depends on the real home.
struct PresetLocations
{
    enum class GraphPanel
    {
        full,
        split
    };

    static PresetLocations forSystem();
    static PresetLocations underSharedDirectory (const juce::File& sharedDirectory);

    juce::File graphsFolder (GraphPanel panel, bool isFactory) const;
    juce::File colorFolder (bool isFactory) const;
    juce::File deletionLog() const;

    // The three USER sides; delete and resave only touch files inside one of them.
    std::vector<juce::File> userRoots() const;

    // The limiter, graph-layout and colour trees; failures are not reported.
    void ensureDirectoriesExist() const;

    PresetDirectoryManager::PresetDirectoryStructure limiter;
    juce::File graphsRoot;
    juce::File colorRoot;
    juce::File sharedDirectory;
};
