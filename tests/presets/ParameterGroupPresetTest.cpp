/*
 * Saves parameter-group presets through PresetService, reads the written XML back, and loads files
 * into the parameter tree to check values, counts and errors. The fixture supplies a short save
 * call and a writer for hand-made files, so load tests can use attribute text that a save need not
 * produce. Parameterised suites run one body over many groups, group id spellings and odd values.
 * All calls work on the fixture's one tree and its locations, so a test sets or snapshots the
 * parameters it compares before it saves or loads.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetDirectoryManager.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetListing.h"
#include "presets/library/PresetService.h"
#include "presets/library/PresetParameterGroups.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
class ParameterGroupPresetTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // Stores whatever the tree holds at the moment of the call, so parameters must be set first.
    // The result carries the written file, which tests read back with readXml.
    PresetService::SaveResult save (const juce::String& name, const juce::String& group, const juce::String& description = {})
    {
        return PresetService::saveParameterGroupPreset (locations, name, group, description, tree());
    }

    // The file name is fixed, so two calls for the same group address the same file; files needed
    // side by side must belong to different groups. isFactory changes only the attribute, and the
    // file stays in the user folder either way.
    juce::File writeGroupFile (const juce::String& group, const Attributes& values, bool isFactory = false)
    {
        Attributes attributes { { "name", "Fixture" }, { "parameterGroupId", group }, { "isFactory", isFactory ? "1" : "0" } };
        attributes.insert (attributes.end(), values.begin(), values.end());
        return writePresetFile (userFolder (group).getChildFile ("fixture.xml"), "PARAMETERS", attributes);
    }
};

// The base fixture is already a ::testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class ParameterGroupPresetRoundTrip : public ParameterGroupPresetTest, public ::testing::WithParamInterface<juce::String> {};

TEST_P (ParameterGroupPresetRoundTrip, SaveListLoadRestoresEveryParameterOfTheGroup)
{
    // The preset is found again through the listing and loaded with the listed path and category,
    // so the round trip also proves that a listed entry is enough to load it.
    const auto group = GetParam();
    const auto ids = PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (group).parameterIds;
    const auto saved = scramble (tree(), ids);
    // With nothing scrambled, the comparison loop would have no group value to check.
    ASSERT_FALSE (saved.empty());

    const auto result = save ("Every " + group, group);
    ASSERT_TRUE (result.succeeded()) << result.errorMessage;
    EXPECT_EQ (result.savedCount, (int) saved.size());

    const auto list = PresetListing::loadPresetList (locations);
    const auto listed = std::find_if (list.begin(), list.end(), [&] (const PresetInfo& info) { return info.name == "Every " + group; });
    ASSERT_NE (listed, list.end());
    EXPECT_EQ (listed->category, group);
    EXPECT_EQ (listed->parameterGroup, group);

    // Back to defaults before the load, so a scrambled value seen afterwards must have come from
    // the file. The snapshot taken next is what parameters outside the group have to keep.
    resetToDefaults (tree());
    const auto before = snapshot (tree());
    const auto loaded = PresetService::loadParameterGroupPreset (juce::File (listed->filePath), listed->category, tree());
    ASSERT_TRUE (loaded.success) << loaded.errorMessage;
    EXPECT_EQ (loaded.appliedCount, (int) saved.size());

    const bool stageTwo = group.contains ("_L2");
    // Walks the whole tree, not just the group, so a load that touches a foreign parameter fails
    // too. Group values went through text and get a tolerance of 1e-4; the others must be exactly
    // as before.
    for (const auto& [id, value] : snapshot (tree()))
    {
        // Stage-two groups store this flag as 1 whatever the tree held, so the scrambled value
        // cannot be expected back. This branch has to come before the lookup in saved, which may
        // hold the id with its scrambled value.
        if (id == "enabledSimpleLimiter2Slot1" && stageTwo)
            EXPECT_FLOAT_EQ (value, 1.0f);
        else if (saved.count (id) > 0)
            EXPECT_NEAR (value, saved.at (id), 1.0e-4f) << id;
        else
            EXPECT_EQ (value, before.at (id)) << id << " is not in the group";
    }
    // A successful load also records the group in the tree's state; failed loads must leave these
    // tracking properties alone.
    EXPECT_EQ (tree().state.getProperty ("currentPresetCategory").toString(), group);
}

INSTANTIATE_TEST_SUITE_P (Groups, ParameterGroupPresetRoundTrip,
                          ::testing::ValuesIn ([] {
                              // Each group becomes the suffix of a test name, which GoogleTest
                              // requires to be unique and made of letters, digits and underscores.
                              // A group added here by hand must therefore not already be in the
                              // category list.
                              auto groups = PresetDirectoryManager::getAllCategories();
                              groups.erase (std::remove (groups.begin(), groups.end(), "FULL_STATE"), groups.end());
                              groups.push_back ("SOFT_COLUMN");
                              return groups;
                          }()),
                          [] (const auto& instance) { return instance.param.toStdString(); });

TEST_F (ParameterGroupPresetTest, EnvelopeFollowsTheFileFormat)
{
    const auto result = save ("Warm", "GLOBAL_COLUMN");
    EXPECT_TRUE (matchesGolden (result.file, "group.xml"));
    // Checked on the raw text because a parsed document no longer shows the declaration or the
    // CRLF after it.
    EXPECT_TRUE (result.file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

// One spelling of a group id and what the saved root element must say about it. The label ends up
// in the test name, so it must be unique and free of spaces and dashes.
struct LookupCase
{
    const char* label;
    juce::String passedId;
    juce::String category;
    juce::String lookupId;    // empty: no attribute
};

class ParameterGroupPresetLookupIds : public ParameterGroupPresetTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P (ParameterGroupPresetLookupIds, CategoryIsCanonicalAndLookupIdKeepsThePassedForm)
{
    const auto& c = GetParam();
    const auto root = readXml (save ("Warm", c.passedId).file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("category"), c.category);
    EXPECT_EQ (root->getStringAttribute ("parameterGroupId"), c.category);
    // Presence is checked apart from the value: getStringAttribute gives an empty string for a
    // missing attribute, so the next line alone would accept an empty lookupId.
    EXPECT_EQ (root->hasAttribute ("lookupId"), c.lookupId.isNotEmpty());
    EXPECT_EQ (root->getStringAttribute ("lookupId"), c.lookupId);
    // No description was passed to save, so the default is built from the canonical category:
    // "global" gives "User GLOBAL_COLUMN preset".
    EXPECT_EQ (root->getStringAttribute ("description"), "User " + c.category + " preset");
}

// Letter case alone does not decide whether lookupId is written: "ixen_pass1_l1" gets none, while
// "simple_L1" is kept as passed. "GLOBAL_COLUMN" gets one even though it equals its category.
INSTANTIATE_TEST_SUITE_P (Ids, ParameterGroupPresetLookupIds,
                          ::testing::Values (LookupCase { "lower_stage_alias", "ixen_pass1_l1", "IXEN_PASS1_L1", {} },
                                             LookupCase { "short_alias", "global", "GLOBAL_COLUMN", "global" },
                                             LookupCase { "browser_form", "GLOBAL_COLUMN", "GLOBAL_COLUMN", "GLOBAL_COLUMN" },
                                             LookupCase { "mixed_case_stage", "simple_L1", "SIMPLE_L1", "simple_L1" }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (ParameterGroupPresetTest, StageTwoGroupsStoreTheSimpleStageAsEnabled)
{
    // The tree says off, yet the SIMPLE_L2 file must say "1". MULTIBAND_COLUMN also stores this
    // parameter but is not a stage-two group, so it keeps the tree's "0".
    setPlain ("enabledSimpleLimiter2Slot1", 0.0f);
    EXPECT_EQ (readXml (save ("Warm", "SIMPLE_L2").file)->getStringAttribute ("enabledSimpleLimiter2Slot1"), "1");
    EXPECT_EQ (readXml (save ("Wide", "MULTIBAND_COLUMN").file)->getStringAttribute ("enabledSimpleLimiter2Slot1"), "0");
}

TEST_F (ParameterGroupPresetTest, ProfileGroupsCarryTheFullStateListAndTheProfileProperties)
{
    // The profile name is a property of the state tree, not a parameter, so it is set directly and
    // without an undo manager.
    tree().state.setProperty ("htProfile0Name", "Left ear", nullptr);
    const auto result = save ("Hearing", "PROFILE");
    ASSERT_TRUE (result.succeeded());
    EXPECT_EQ (result.file.getParentDirectory(), userFolder ("FULL_STATE"));
    // A fixed number: a change to what a profile save counts has to be repeated here.
    EXPECT_EQ (result.savedCount, 150);

    const auto names = attributeNames (*readXml (result.file));
    // Order matters. The loop compares these eight with the last eight attributes of the file, so
    // with N attributes the first one is expected at index N - 8.
    const juce::StringArray profile ("htProfile0Path", "htProfile1Path", "htProfile0Name", "htProfile1Name", "htProfile0Ref",
                                     "htProfile1Ref", "profile0_blob", "profile1_blob");
    for (int i = 0; i < profile.size(); ++i)
        EXPECT_EQ (names[names.size() - profile.size() + i], profile[i]);
    EXPECT_EQ (readXml (result.file)->getStringAttribute ("htProfile0Name"), "Left ear");
}

TEST_F (ParameterGroupPresetTest, AGroupWithoutKnownParametersWritesNothingAndLeavesTheOldFileAlone)
{
    // "CROSSFEED" names no parameter of the tree; its presets live in the full-state folder.
    const auto old = writePresetFile (userFolder ("FULL_STATE").getChildFile ("Cross.xml"), "PARAMETERS",
                                      Attributes { { "name", "Cross" }, { "version", "2" } });
    // The old file has the same name as the preset being saved, so a save that cleared its
    // predecessor before checking the parameters would show up here. The single file counted at
    // the end also rules out a new one under another name.
    const auto oldText = old.loadFileAsString();

    const auto result = save ("Cross", "CROSSFEED");
    EXPECT_EQ (result.error, PresetService::SaveError::noValidParameters);
    EXPECT_TRUE (old.existsAsFile());
    EXPECT_EQ (old.loadFileAsString(), oldText);
    EXPECT_EQ (PresetFiles::listXmlFiles (userFolder ("FULL_STATE"), false).size(), 1u);
}

TEST_F (ParameterGroupPresetTest, AGroupWithAnEmptyListIsRefused)
{
    // A different error from the CROSSFEED case: here the group has no parameter list at all to
    // work with, there the listed names match nothing in the tree.
    EXPECT_EQ (save ("Wide", "GRAPHS_FULL").error, PresetService::SaveError::noParametersForGroup);
}

TEST_F (ParameterGroupPresetTest, ADuplicateOfTheSameUuidIsRemovedOnlyAfterTheWrite)
{
    // Two files share one uuid: Warm.xml matches by name, the other by the id token in its file
    // name. The save must settle on the token file and leave no second file with that uuid.
    const auto folder = userFolder ("SAFETY_COLUMN");
    const juce::String uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const auto old = writePresetFile (folder.getChildFile ("Warm.xml"), "PARAMETERS",
                                      Attributes { { "name", "Warm" }, { "preset_uuid", uuid }, { "version", "3" } });
    const auto target = writePresetFile (folder.getChildFile ("Warm [id=" + uuid + "].xml"), "PARAMETERS",
                                         Attributes { { "name", "Other" }, { "preset_uuid", uuid }, { "version", "6" } });

    const auto result = save ("Warm", "SAFETY_COLUMN");
    ASSERT_TRUE (result.succeeded());
    EXPECT_EQ (result.file, target);
    EXPECT_FALSE (old.exists());
    // 7 follows the target's own 6; counting on from Warm.xml would give 4.
    EXPECT_EQ (readXml (target)->getIntAttribute ("version"), 7);
    EXPECT_EQ (readXml (target)->getStringAttribute ("name"), "Warm");
}

TEST_F (ParameterGroupPresetTest, AFolderAtTheIdTokenNameKeepsTheOldFile)
{
    const auto folder = userFolder ("SAFETY_COLUMN");
    const juce::String uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const auto old = writePresetFile (folder.getChildFile ("Warm.xml"), "PARAMETERS",
                                      Attributes { { "name", "Warm" }, { "preset_uuid", uuid }, { "version", "3" } });
    // A directory takes the name the save would prefer, so no file can be written there. The save
    // must fall back to Warm.xml, raise its version from 3 to 4 and not delete it as a duplicate.
    folder.getChildFile ("Warm [id=" + uuid + "].xml").createDirectory();

    const auto result = save ("Warm", "SAFETY_COLUMN");
    ASSERT_TRUE (result.succeeded()) << result.errorMessage;
    EXPECT_EQ (result.file, old);
    EXPECT_EQ (readXml (old)->getIntAttribute ("version"), 4);
}

// The text is written into the file as it stands; expected is the plain value of the parameter
// after the load, not a normalised one.
struct ReadBackCase
{
    const char* label;
    juce::String id;
    juce::String text;
    float expected;
};

class ParameterGroupPresetReadBack : public ParameterGroupPresetTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P (ParameterGroupPresetReadBack, ValuesAreReadByKindAndKeptInRange)
{
    const auto& c = GetParam();
    // The parameter must belong to the group that is loaded, or its attribute would not be
    // applied. A new case whose parameter lies in another group needs its own branch here.
    const auto group = c.id == "tone" ? "MULTIBAND_COLUMN" : c.id.startsWith ("type") || c.id.startsWith ("attack") ? "SIMPLE_L1" : "SOFT_MVP2";
    const auto result = PresetService::loadParameterGroupPreset (writeGroupFile (group, { { c.id, c.text } }), group, tree());
    ASSERT_TRUE (result.success) << result.errorMessage;
    EXPECT_FLOAT_EQ (plain (c.id), c.expected);
}

// Switches are cut to a whole number and then tested for non-zero, which fits both "0.9" as off
// and "2" as on. Integers are cut, not rounded, so "1.9" gives 1. Values out of range land on the
// nearest end: choice "99" becomes 3, "-1" becomes 0.
INSTANTIATE_TEST_SUITE_P (
    Kinds, ParameterGroupPresetReadBack,
    ::testing::Values (ReadBackCase { "bool_fraction_below_one_is_off", "tone", "0.9", 0.0f },
                       ReadBackCase { "bool_two_is_on", "tone", "2", 1.0f },
                       ReadBackCase { "float_beyond_range", "attackSimpleLimiter1Slot1", "1e9", 5.0f },
                       ReadBackCase { "choice_beyond_last", "typeLimiter1Slot1", "99", 3.0f },
                       ReadBackCase { "choice_below_first", "typeLimiter1Slot1", "-1", 0.0f },
                       ReadBackCase { "int_beyond_range", "outputBlockSize", "100000", 4096.0f },
                       ReadBackCase { "int_fraction_is_cut", "softSafetyAlgorithm", "1.9", 1.0f }),
    [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (ParameterGroupPresetTest, MissingStageTwoThresholdsBecomeZeroButTheSimpleOneStays)
{
    // Both start at -8, so a reset to 0 can be told from a value left alone.
    setPlain ("thresholdLimiter2Slot1", -8.0f);
    setPlain ("thresholdSimpleLimiter2Slot1", -8.0f);
    // Neither file has a threshold. The attack value is there so that the load has something to
    // apply, since a file without a usable value fails.
    PresetService::loadParameterGroupPreset (writeGroupFile ("IXEN_PASS1_L2", { { "attackLimiter2Slot1", "1" } }), "IXEN_PASS1_L2", tree());
    PresetService::loadParameterGroupPreset (writeGroupFile ("SIMPLE_L2", { { "attackSimpleLimiter2Slot1", "1" } }), "SIMPLE_L2", tree());
    EXPECT_FLOAT_EQ (plain ("thresholdLimiter2Slot1"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("thresholdSimpleLimiter2Slot1"), -8.0f);
}

TEST_F (ParameterGroupPresetTest, ALockedMeterValueCountsAsHandledButIsNotSet)
{
    setPlain ("input_lock", 1.0f);
    setPlain ("input", 3.0f);

    const auto withInput = PresetService::loadParameterGroupPreset (writeGroupFile ("METER_CONTAINER", { { "input", "-6" } }),
                                                                    "METER_CONTAINER", tree());
    EXPECT_TRUE (withInput.success);
    // Success does not mean that something was applied: the locked input was recognised, so the
    // load succeeds with a count of 0 and input stays at 3 instead of -6. The empty file below
    // fails because nothing was recognised.
    EXPECT_EQ (withInput.appliedCount, 0);
    EXPECT_FLOAT_EQ (plain ("input"), 3.0f);

    const auto withoutValues = PresetService::loadParameterGroupPreset (writeGroupFile ("METER_CONTAINER", {}), "METER_CONTAINER", tree());
    EXPECT_FALSE (withoutValues.success);
}

TEST_F (ParameterGroupPresetTest, FactoryDriveFollowsTheFactoryDriveMode)
{
    // Only a factory preset in mode 1 loses its drive of 7 and gets 0. The first and last cases
    // differ in nothing but the isFactory attribute, so that attribute decides.
    for (const auto& [isFactory, mode, expected] : { std::tuple (true, 1, 0.0f), std::tuple (true, 0, 7.0f), std::tuple (false, 1, 7.0f) })
    {
        setPlain ("factory_drive_mode", (float) mode);
        // Starts from 1, which is neither possible result, so a load that did nothing fails and no
        // value carries over from the previous pass.
        setPlain ("drive", 1.0f);
        PresetService::loadParameterGroupPreset (writeGroupFile ("METER_CONTAINER", { { "drive", "7" } }, isFactory), "METER_CONTAINER", tree());
        EXPECT_FLOAT_EQ (plain ("drive"), expected) << "factory " << isFactory << ", mode " << mode;
    }
}

TEST_F (ParameterGroupPresetTest, AFailedLoadChangesNothingAndMarksNothingCurrent)
{
    // Moves the tree away from its defaults, so a failed load that reset parameters would be
    // noticed.
    scramble (tree(), PresetParameterGroups::FULL_STATE_PARAMS);
    tree().state.setProperty ("currentPresetName", "Before", nullptr);
    const auto before = snapshot (tree());
    const auto tracking = trackingProperties (tree());

    const auto notXml = userFolder ("SIMPLE_L1").getChildFile ("broken.xml");
    notXml.replaceWithText ("not a preset");
    // Well-formed, but its group and parameters are not those of SIMPLE_L1, under which it is
    // loaded below.
    const auto otherGroup = writeGroupFile ("ENHANCED_L2", { { "enhancedAttackL2S1", "1" }, { "typeLimiter2Slot1", "3" } });
    const auto graphs = writePresetFile (locations.graphsFolder (PresetLocations::GraphPanel::full, false).getChildFile ("w.xml"),
                                         "GRAPHS_PRESET", Attributes { { "name", "Wide" }, { "parameterGroupId", "GRAPHS_FULL" } });
    const auto colour = writePresetFile (locations.colorFolder (false).getChildFile ("c.xml"), "COLOR_PRESET", Attributes { { "name", "Dusk" } });
    // Root element and group are right here; only the attribute matches no parameter.
    const auto nothingApplicable = writeGroupFile ("SAFETY_COLUMN", { { "unrelated", "1" } });

    const std::pair<juce::File, juce::String> loads[] = { { notXml, "SIMPLE_L1" },   { otherGroup, "SIMPLE_L1" }, { graphs, "GRAPHS_FULL" },
                                                          { graphs, "SIMPLE_L1" },   { colour, "COLOR" },         { nothingApplicable, "SAFETY_COLUMN" } };
    // The snapshots were taken once before the loop, so a change leaked by one load also fails
    // every later pass; the first failure names the culprit.
    for (const auto& [file, group] : loads)
    {
        const auto result = PresetService::loadParameterGroupPreset (file, group, tree());
        EXPECT_FALSE (result.success) << file.getFileName() << " as " << group;
        EXPECT_TRUE (result.errorMessage.isNotEmpty()) << file.getFileName() << " as " << group;
        EXPECT_EQ (snapshot (tree()), before) << file.getFileName() << " as " << group;
        EXPECT_EQ (trackingProperties (tree()), tracking) << file.getFileName() << " as " << group;
    }
}
} // namespace
