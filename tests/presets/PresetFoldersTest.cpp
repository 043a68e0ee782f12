/*
 * Checks where preset folders lie and which of them are created. Group ids are resolved to paths,
 * a fresh library is created under a temporary shared folder, and the system-wide roots are
 * compared with a shared folder below the test's temporary home. PathConstants, PresetLocations
 * and PresetDirectoryManager must agree on one layout: a preset root with Limiter, Graphs and
 * Color side by side, each split into FACTORY and USER.
 */
#include "platform/files/PathConstants.h"
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetDirectoryManager.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
struct GroupFolderCase
{
    const char* label;
    juce::String groupId;
    bool isFactory;
    juce::String expected;    // side / folder
};

class PresetFoldersForGroup : public ::testing::TestWithParam<GroupFolderCase> {};

// Ids match in either case and short aliases work, so "SAFETY" and "safety" both give
// SAFETY_COLUMN. MACRO_PRESET, GRAPHS_FULL and an empty id land in FULL_STATE, so a caller gets a
// path even when it has no group to name. The flag picks the side.
TEST_P (PresetFoldersForGroup, GroupIdsAndAliasesFindTheirFolder)
{
    const PresetDirectoryManager::PresetDirectoryStructure folders (juce::File ("/lib/preset/Limiter"));
    EXPECT_EQ (folders.getDirectoryForGroup (GetParam().groupId, GetParam().isFactory),
               juce::File ("/lib/preset/Limiter").getChildFile (GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P (Groups, PresetFoldersForGroup,
                          ::testing::Values (GroupFolderCase { "alias_factory", "Global", true, "FACTORY/GLOBAL_COLUMN" },
                                             GroupFolderCase { "lower_full_id", "safety_column", false, "USER/SAFETY_COLUMN" },
                                             GroupFolderCase { "upper_alias", "SAFETY", false, "USER/SAFETY_COLUMN" },
                                             GroupFolderCase { "lower_alias", "safety", false, "USER/SAFETY_COLUMN" },
                                             GroupFolderCase { "soft_column", "soft_column", false, "USER/SOFT_COLUMN" },
                                             GroupFolderCase { "stage", "enhanced_l2", true, "FACTORY/ENHANCED_L2" },
                                             GroupFolderCase { "macro", "MACRO_PRESET", false, "USER/FULL_STATE" },
                                             GroupFolderCase { "graphs", "GRAPHS_FULL", true, "FACTORY/FULL_STATE" },
                                             GroupFolderCase { "empty", "", false, "USER/FULL_STATE" }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST (PresetFolders, CategoriesAreTheGroupFoldersWithoutTheRetiredSoftColumn)
{
    const auto categories = PresetDirectoryManager::getAllCategories();
    ASSERT_EQ (categories.size(), 17u);
    EXPECT_EQ (categories.front(), "FULL_STATE");
    EXPECT_EQ (categories.back(), "ADAPT_IN");
    EXPECT_EQ (std::count (categories.begin(), categories.end(), "SOFT_COLUMN"), 0);
    // One more than the categories. SOFT_COLUMN still resolves as a group id, as the cases above
    // show, though it is no category.
    EXPECT_EQ (PresetDirectoryManager::getAllGroupFolderNames().size(), 18u);
}

TEST (PresetFolders, AFreshLibraryGetsEveryFolderButSoftColumn)
{
    const auto shared = brisolan::test::makeTemporaryFolder ("fresh");
    PresetLocations::underSharedDirectory (shared).ensureDirectoriesExist();

    for (const char* side : { "FACTORY", "USER" })
    {
        const auto sideFolder = shared.getChildFile ("preset/Limiter").getChildFile (side);
        // Counts direct children only, as the search is not recursive; 17 matches the number of
        // categories.
        EXPECT_EQ (sideFolder.findChildFiles (juce::File::findDirectories, false).size(), 17);
        EXPECT_FALSE (sideFolder.getChildFile ("SOFT_COLUMN").exists());
    }
    for (const char* leaf : { "Graphs/FACTORY/FULL", "Graphs/FACTORY/SPLIT", "Graphs/USER/FULL", "Graphs/USER/SPLIT",
                              "Color/FACTORY/COLOR", "Color/USER/COLOR" })
        EXPECT_TRUE (shared.getChildFile ("preset").getChildFile (leaf).isDirectory()) << leaf;
}

TEST (PresetFolders, SystemRootsLiveInTheSharedFolderUnderHome)
{
    // The expected paths hold only while the process resolves its home to the temporary one;
    // otherwise the ensure calls below would create folders somewhere else.
    const auto shared = brisolan::test::temporaryHome().getChildFile ("Music/brisolan/shared");
    EXPECT_EQ (PathConstants::getLimiterPresetDirectoryRealPath(), shared.getChildFile ("preset/Limiter"));
    EXPECT_EQ (PathConstants::getSharedGraphsUserDirectory ("SPLIT"), shared.getChildFile ("preset/Graphs/USER/SPLIT"));
    EXPECT_EQ (PathConstants::getSharedColorFactoryDirectory(), shared.getChildFile ("preset/Color/FACTORY/COLOR"));
    EXPECT_EQ (PathConstants::getProductDirectoryRealPath(), PathConstants::getProductDirectory());
    EXPECT_EQ (PresetDirectoryManager::getInstance().rootDir, shared.getChildFile ("preset/Limiter"));

    PathConstants::ensureSharedGraphsDirectoryExists();
    PathConstants::ensureSharedColorDirectoryExists();
    EXPECT_TRUE (PathConstants::getSharedGraphsFactoryDirectory ("FULL").isDirectory());
    EXPECT_TRUE (PathConstants::getSharedColorUserDirectory().isDirectory());

    const auto system = PresetLocations::forSystem();
    EXPECT_EQ (system.deletionLog(), shared.getChildFile ("preset_deletions.json"));
    // The false picks the user side, which must be the same folder PathConstants names.
    EXPECT_EQ (system.graphsFolder (PresetLocations::GraphPanel::full, false), PathConstants::getSharedGraphsUserDirectory ("FULL"));
}
} // namespace
