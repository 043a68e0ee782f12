/*
 * Checks the list of presets built from a library on disk. The fixture tests write files below the
 * locations they inherit, then read the list through list(), or through real() when placeholders
 * would get in the way. They cover which files are left out and logged, where name, category,
 * description and date come from, and the sort order. The last suite creates no files: it derives
 * the group from a path alone.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetDescription.h"
#include "presets/library/PresetListing.h"
#include "support/LogRecorder.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
const juce::String validUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

class PresetListingTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    std::vector<PresetInfo> list() { return PresetListing::loadPresetList (locations); }

    // Drops the entries that stand in for empty categories, so that a test can count just the
    // presets that come from files.
    std::vector<PresetInfo> real()
    {
        auto all = list();
        all.erase (std::remove_if (all.begin(), all.end(), [] (const PresetInfo& info) { return info.isPlaceholder(); }), all.end());
        return all;
    }

    // Puts a valid preset_uuid in front, without which a user file would not be listed. Presets
    // made here all carry the same UUID, and the sorting test still gets three entries, so the
    // list does not merge them by UUID.
    juce::File userPreset (const juce::String& group, const juce::String& fileName, Attributes attributes)
    {
        attributes.insert (attributes.begin(), { "preset_uuid", validUuid });
        return writePresetFile (userFolder (group).getChildFile (fileName), "PARAMETERS", attributes);
    }
};

TEST_F (PresetListingTest, AnEmptyLibraryListsTwentyPlaceholdersInCategoryOrder)
{
    const auto presets = list();
    // The 17 Limiter categories plus COLOR, GRAPHS_FULL and GRAPHS_SPLIT.
    ASSERT_EQ (presets.size(), 20u);
    juce::StringArray categories;
    for (const auto& info : presets)
    {
        EXPECT_TRUE (info.isPlaceholder());
        EXPECT_EQ (info.name, "[" + info.category + " - No Presets Available]");
        EXPECT_EQ (info.description, "No presets available for " + info.category);
        EXPECT_FALSE (info.isFactory);
        categories.add (info.category);
    }
    EXPECT_EQ (categories.joinIntoString (","),
               "ADAPT_IN,COLOR,DRIVE_REDUCTION,ENHANCED_L1,ENHANCED_L2,FULL_STATE,GLOBAL_COLUMN,GRAPHS_FULL,GRAPHS_SPLIT,"
               "IXEN_PASS1_L1,IXEN_PASS1_L2,METER_CONTAINER,MULTIBAND_COLUMN,SAFETY_COLUMN,SIMPLE_L1,SIMPLE_L2,SOFT_LEGACY,SOFT_MVP2,STANDARD_L1,STANDARD_L2");
}

TEST_F (PresetListingTest, ARealPresetReplacesItsCategorysPlaceholder)
{
    userPreset ("SIMPLE_L1", "a.xml", { { "name", "Warm" } });
    const auto presets = list();
    // One file and 19 placeholders, so the total stays at 20.
    EXPECT_EQ (presets.size(), 20u);
    EXPECT_EQ (std::count_if (presets.begin(), presets.end(), [] (const PresetInfo& info) { return info.category == "SIMPLE_L1"; }), 1);
}

// An empty name counts as missing, and the file name without its id token is used. An empty
// category is kept, so the description becomes "User " + "" + " preset" with two blanks, while
// parameterGroup still comes from the folder. With neither attribute present, "Loud [id=1234].xml"
// is named Loud and takes its category from METER_CONTAINER.
TEST_F (PresetListingTest, NamesDescriptionsAndCategoriesFallBackAsTheFileSays)
{
    userPreset ("METER_CONTAINER", "Loud [id=1234].xml", {});
    userPreset ("GLOBAL_COLUMN", "Named [id=1].xml", { { "name", "" }, { "category", "" } });
    writePresetFile (locations.limiter.factoryDirs.safetyColumn.getChildFile ("f.xml"), "PARAMETERS", { { "name", "Factory one" } });

    const auto presets = real();
    ASSERT_EQ (presets.size(), 3u);
    const auto find = [&] (const juce::String& name) {
        return *std::find_if (presets.begin(), presets.end(), [&] (const PresetInfo& info) { return info.name == name; });
    };
    EXPECT_EQ (find ("Loud").description, "User METER_CONTAINER preset");
    EXPECT_EQ (find ("Loud").category, "METER_CONTAINER");
    EXPECT_EQ (find ("Named").category, "");
    EXPECT_EQ (find ("Named").description, "User  preset");
    EXPECT_EQ (find ("Named").parameterGroup, "GLOBAL_COLUMN");
    EXPECT_TRUE (find ("Factory one").isFactory);
    EXPECT_EQ (find ("Factory one").description, "Factory SAFETY_COLUMN preset");
}

// The same five faulty ids go to both sides, ten files in all, and just the five factory ones are
// listed. The ids are empty, one digit short, one digit long, with a dash moved, and with a letter
// past f.
TEST_F (PresetListingTest, UserFilesNeedAWellFormedUuidFactoryFilesDoNot)
{
    const juce::String badUuids[] = { "", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950ee",
                                      "0f8fad5bd-9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950g" };
    int n = 0;
    for (const auto& uuid : badUuids)
    {
        const auto fileName = "bad" + juce::String (++n) + ".xml";
        writePresetFile (userFolder ("ADAPT_IN").getChildFile (fileName), "PARAMETERS", { { "name", "User " + fileName }, { "preset_uuid", uuid } });
        writePresetFile (locations.limiter.factoryDirs.adaptIn.getChildFile (fileName), "PARAMETERS", { { "name", "Factory " + fileName }, { "preset_uuid", uuid } });
    }
    const auto presets = real();
    EXPECT_EQ (presets.size(), 5u);
    for (const auto& info : presets)
        EXPECT_TRUE (info.isFactory) << info.name;
}

TEST_F (PresetListingTest, TemporaryFilesLinksAndBrokenFilesAreNotListed)
{
    userPreset ("SAFETY_COLUMN", "Good.XML", { { "name", "Good" } });
    userPreset ("SAFETY_COLUMN", ".Good_temp1a2b.xml", { { "name", "Half written" } });
    userFolder ("SAFETY_COLUMN").getChildFile ("broken.xml").replaceWithText ("no element");
    // Holds a readable preset under a .txt extension, so it is not listed itself; the link to it
    // has the right extension and must be refused for being a link.
    const auto outside = userPreset ("SAFETY_COLUMN", "outside.txt", { { "name", "Outside" } });
    outside.createSymbolicLink (userFolder ("SAFETY_COLUMN").getChildFile ("link.xml"), true);
    // Makes SAFETY_COLUMN reachable from METER_CONTAINER; following the link would list Good a
    // second time.
    userFolder ("SAFETY_COLUMN").createSymbolicLink (userFolder ("METER_CONTAINER").getChildFile ("linked folder"), true);

    const auto presets = real();
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets.front().name, "Good");
}

// A preset saved by another editor in the encoding its declaration names is listed under its own name.
TEST_F (PresetListingTest, APresetInTheEncodingItDeclaresIsListed)
{
    // Each accented letter is one byte here and two in the UTF-8 text expected below, so the name
    // matches only if the bytes are decoded by the declared encoding.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<PARAMETERS name=\"Caf\xe9 cr\xe8me\" preset_uuid=\""
                               + validUuid.toStdString() + "\"/>\n";
    ASSERT_TRUE (userFolder ("SIMPLE_L1").getChildFile ("latin1.xml").replaceWithData (latin1.data(), latin1.size()));

    const auto presets = real();
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets.front().name, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 cr\xc3\xa8me")));
}

// A file the listing leaves out is named in the log with the reason, once each time the list is read.
TEST_F (PresetListingTest, APresetLeftOutIsNamedInTheLogWithItsReason)
{
    userPreset ("SAFETY_COLUMN", "Good.xml", { { "name", "Good" } });
    const auto broken = userFolder ("SAFETY_COLUMN").getChildFile ("broken.xml");
    broken.replaceWithText ("no element");
    const auto unknown = userFolder ("SAFETY_COLUMN").getChildFile ("unknown encoding.xml");
    unknown.replaceWithText ("<?xml version=\"1.0\" encoding=\"x-mac-unknown\"?><PARAMETERS/>");
    // Written directly, because userPreset would add a valid UUID.
    const auto noUuid = writePresetFile (userFolder ("SAFETY_COLUMN").getChildFile ("no uuid.xml"), "PARAMETERS", { { "name", "No id" } });

    // Created before the list is read, so it catches the lines of that one read; three lines in
    // total also mean that Good.xml leaves none.
    brisolan::test::LogRecorder log;
    ASSERT_EQ (real().size(), 1u);

    const auto lineFor = [&log] (const juce::File& file) { return log.lineWith (file.getFullPathName()); };
    EXPECT_EQ (lineFor (broken), "Preset not listed: " + broken.getFullPathName() + " is not well-formed XML");
    EXPECT_EQ (lineFor (unknown), "Preset not listed: " + unknown.getFullPathName() + " declares an encoding that cannot be read");
    EXPECT_EQ (lineFor (noUuid), "Preset not listed: " + noUuid.getFullPathName() + " has no valid preset_uuid");
    EXPECT_EQ (log.all().size(), 3) << log.all().joinIntoString ("\n");
}

// A readable client_updated_at wins, a missing one falls back to the file's modification time, and
// an unreadable one gives an empty text instead of falling back.
TEST_F (PresetListingTest, DatesComeFromTheTimeStampOrTheFile)
{
    userPreset ("SIMPLE_L1", "a.xml", { { "name", "Stamped" }, { "client_updated_at", "2026-03-04T10:20:30.123+01:00" } });
    const auto unstamped = userPreset ("SIMPLE_L1", "b.xml", { { "name", "Unstamped" } });
    // juce::Time counts months from 0, so 6 is July.
    unstamped.setLastModificationTime (juce::Time (2025, 6, 9, 12, 0));
    userPreset ("SIMPLE_L1", "c.xml", { { "name", "Garbled" }, { "client_updated_at", "yesterday" } });

    for (const auto& info : real())
    {
        // The expected text is formatted from the same instant because formatted() uses local
        // time: ten hours behind UTC, 10:20 at +01:00 still falls on the day before.
        if (info.name == "Stamped")
            EXPECT_EQ (info.dateText, juce::Time::fromISO8601 ("2026-03-04T10:20:30.123+01:00").formatted ("%d %b"));
        else if (info.name == "Unstamped")
            EXPECT_EQ (info.dateText, "09 Jul");
        else
            EXPECT_EQ (info.dateText, "");
    }
}

// Capitals have lower code points than small letters, Z being 90 and a 97, so Zulu comes before
// alpha and Beta before beta. All three files lie in SIMPLE_L1, so the category sorted on is the
// attribute, not the folder.
TEST_F (PresetListingTest, SortsByCategoryThenNameByCodePoint)
{
    userPreset ("SIMPLE_L1", "1.xml", { { "name", "beta" }, { "category", "alpha" } });
    userPreset ("SIMPLE_L1", "2.xml", { { "name", "Beta" }, { "category", "alpha" } });
    userPreset ("SIMPLE_L1", "3.xml", { { "name", "x" }, { "category", "Zulu" } });
    juce::StringArray order;
    for (const auto& info : real())
        order.add (info.category + "/" + info.name);
    EXPECT_EQ (order.joinIntoString (","), "Zulu/x,alpha/Beta,alpha/beta");
}

struct PathCase
{
    const char* label;
    juce::String path;
    juce::String group;
};

class PresetListingGroups : public ::testing::TestWithParam<PathCase> {};

// A known folder name gives the group; without one, words in the file name can, and FULL_STATE is
// the last resort. "my enhanced l2.xml" gives ENHANCED_L2, while "simple soft.xml" names no stage
// and gives SOFT_COLUMN. A Graphs path without FULL or SPLIT also ends at FULL_STATE. Folders
// parted by backslashes are recognised like those parted by slashes.
TEST_P (PresetListingGroups, GroupIsFoundFromThePath)
{
    EXPECT_EQ (PresetDescription::parameterGroupFromPath (juce::File (GetParam().path)), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P (
    Paths, PresetListingGroups,
    ::testing::Values (PathCase { "stage_folder", "/s/preset/Limiter/USER/SIMPLE_L2/a.xml", "SIMPLE_L2" },
                       PathCase { "full_state", "/s/preset/Limiter/FACTORY/FULL_STATE/a.xml", "FULL_STATE" },
                       PathCase { "graphs_split", "/s/preset/Graphs/USER/SPLIT/a.xml", "GRAPHS_SPLIT" },
                       PathCase { "graphs_full", "/s/preset/Graphs/FACTORY/FULL/a.xml", "GRAPHS_FULL" },
                       PathCase { "graphs_neither", "/s/preset/Graphs/USER/a.xml", "FULL_STATE" },
                       PathCase { "color", "/s/preset/Color/USER/COLOR/a.xml", "COLOR" },
                       PathCase { "mood", "/s/IxenOne/MOBILE/a.xml", "MOOD_PRESET" },
                       PathCase { "eq_profile", "/s/EQ/PROFILE/a.xml", "PROFILE" },
                       PathCase { "eq_mbe_ms_not_msm", "/s/EQ/MBE_MS/a.xml", "MBE_MS" },
                       PathCase { "name_words_stage", "/s/preset/Limiter/USER/my enhanced l2.xml", "ENHANCED_L2" },
                       PathCase { "name_words_family_without_stage", "/s/x/simple soft.xml", "SOFT_COLUMN" },
                       PathCase { "name_without_words", "/s/preset/Limiter/USER/Warm.xml", "FULL_STATE" },
                       PathCase { "backslashes", "C:\\s\\preset\\Limiter\\USER\\SAFETY_COLUMN\\a.xml", "SAFETY_COLUMN" }),
    [] (const auto& instance) { return std::string (instance.param.label); });
} // namespace
