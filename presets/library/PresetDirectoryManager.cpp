#include "presets/library/PresetDirectoryManager.h"

#include "platform/files/PathConstants.h"

#include <array>
#include <utility>

namespace PresetDirectoryManager
{
namespace
{
using Dirs = PresetDirectoryStructure::FactoryDirs;

const std::array<std::pair<const char*, juce::File Dirs::*>, 18> groupFolders { {
    { "FULL_STATE", &Dirs::fullState },
    { "IXEN_PASS1_L1", &Dirs::ixenPass1L1 },
    { "IXEN_PASS1_L2", &Dirs::ixenPass1L2 },
    { "SIMPLE_L1", &Dirs::simpleL1 },
    { "SIMPLE_L2", &Dirs::simpleL2 },
    { "STANDARD_L1", &Dirs::standardL1 },
    { "STANDARD_L2", &Dirs::standardL2 },
    { "ENHANCED_L1", &Dirs::enhancedL1 },
    { "ENHANCED_L2", &Dirs::enhancedL2 },
    { "GLOBAL_COLUMN", &Dirs::globalColumn },
    { "MULTIBAND_COLUMN", &Dirs::multibandColumn },
    { "SOFT_COLUMN", &Dirs::softColumn },
    { "SOFT_LEGACY", &Dirs::softLegacy },
    { "SOFT_MVP2", &Dirs::softMvp2 },
    { "SAFETY_COLUMN", &Dirs::safetyColumn },
    { "METER_CONTAINER", &Dirs::meterContainer },
    { "DRIVE_REDUCTION", &Dirs::driveReduction },
    { "ADAPT_IN", &Dirs::adaptIn },
} };

Dirs makeDirs (const juce::File& side)
{
    Dirs dirs;
    for (const auto& [name, member] : groupFolders)
        dirs.*member = side.getChildFile (name);
    return dirs;
}

juce::String folderNameForGroup (const juce::String& groupId)
{
    const auto upper = groupId.toUpperCase();
    for (const auto& [name, member] : groupFolders)
        if (upper == name)
            return name;

    const auto lower = groupId.toLowerCase();
    if (lower == "global")
        return "GLOBAL_COLUMN";
    if (lower == "multiband")
        return "MULTIBAND_COLUMN";
    if (lower == "safety")
        return "SAFETY_COLUMN";
    return "FULL_STATE";
}
} // namespace

PresetDirectoryStructure::PresetDirectoryStructure (const juce::File& limiterRoot)
    : rootDir (limiterRoot),
      factoryRoot (limiterRoot.getChildFile ("FACTORY")),
      userRoot (limiterRoot.getChildFile ("USER")),
      factoryDirs (makeDirs (factoryRoot)),
      userDirs (makeDirs (userRoot))
{
}

void PresetDirectoryStructure::ensureDirectoriesExist() const
{
    for (const auto& folder : { rootDir, factoryRoot, userRoot })
        PathConstants::createDirectoryIfMissing (folder);

    for (const auto* dirs : { &factoryDirs, &userDirs })
        for (const auto& [name, member] : groupFolders)
            if (juce::String (name) != "SOFT_COLUMN")
                PathConstants::createDirectoryIfMissing (dirs->*member);
}

juce::File PresetDirectoryStructure::getDirectoryForGroup (const juce::String& groupId, bool isFactory) const
{
    const auto folderName = folderNameForGroup (groupId);
    const auto& dirs = isFactory ? factoryDirs : userDirs;
    for (const auto& [name, member] : groupFolders)
        if (folderName == name)
            return dirs.*member;
    return dirs.fullState;
}

PresetDirectoryStructure& getInstance()
{
    static PresetDirectoryStructure structure (PathConstants::getLimiterPresetDirectoryRealPath());
    return structure;
}

void resetInstance()
{
    getInstance() = PresetDirectoryStructure (PathConstants::getLimiterPresetDirectoryRealPath());
}

const std::vector<juce::String>& getAllGroupFolderNames()
{
    static const std::vector<juce::String> names = [] {
        std::vector<juce::String> result;
        for (const auto& [name, member] : groupFolders)
            result.emplace_back (name);
        return result;
    }();
    return names;
}

std::vector<juce::String> getAllCategories()
{
    std::vector<juce::String> categories;
    for (const auto& name : getAllGroupFolderNames())
        if (name != "SOFT_COLUMN")
            categories.push_back (name);
    return categories;
}
} // namespace PresetDirectoryManager
