#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The limiter preset tree: root / "FACTORY" and "USER", each with one folder per preset group.
namespace PresetDirectoryManager
{
struct PresetDirectoryStructure
{
    struct FactoryDirs
    {
        juce::File fullState, ixenPass1L1, ixenPass1L2, simpleL1, simpleL2, standardL1, standardL2, enhancedL1,
            enhancedL2, globalColumn, multibandColumn, softColumn, softLegacy, softMvp2, safetyColumn, meterContainer,
            driveReduction, adaptIn;
    };

    PresetDirectoryStructure() = default;
    explicit PresetDirectoryStructure (const juce::File& limiterRoot);

    // Creates the root, its two sides and every group folder but "SOFT_COLUMN". Failures are not reported.
    void ensureDirectoriesExist() const;

    // Upper-cased group ids and the aliases "global", "multiband" and "safety" find their folder; any
    // other id gives the "FULL_STATE" folder of that side.
    juce::File getDirectoryForGroup (const juce::String& groupId, bool isFactory) const;

    juce::File rootDir;
    juce::File factoryRoot;
    juce::File userRoot;
    FactoryDirs factoryDirs;
    FactoryDirs userDirs;
};

// The one structure of the process, rooted where the limiter preset root was at the first call.
PresetDirectoryStructure& getInstance();

// Roots the one structure where the limiter preset root is now.
void resetInstance();

// The 18 group folder names in table order.
const std::vector<juce::String>& getAllGroupFolderNames();

// The 17 browser categories: the group folders without "SOFT_COLUMN".
std::vector<juce::String> getAllCategories();
} // namespace PresetDirectoryManager
