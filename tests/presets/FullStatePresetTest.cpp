/*
 * Runs save, list and load of whole-state presets against a parameter tree and a preset folder
 * that the shared base fixture supplies. The usual path is to set parameters, save to XML, disturb
 * the tree, load the file and compare values, applied count and tracking properties. Further tests
 * fix the file format, what a second save does to an existing file, and that a refused load or a
 * plain save leaves the tree as it was. The load rules run as a table: every row writes a small
 * hand-made file and loads it over the same starting values.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetUuid.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetListing.h"
#include "presets/library/PresetService.h"
#include "presets/library/PresetParameterGroups.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
class FullStatePresetTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // A failed save is reported with EXPECT, so the calling test carries on with whatever file the
    // result holds.
    juce::File save (const juce::String& name, const juce::String& description = {})
    {
        const auto result = PresetService::saveFullStatePreset (locations, name, description, tree());
        EXPECT_TRUE (result.succeeded()) << result.errorMessage;
        return result.file;
    }

    // A full-state file with the given PARAM elements, in order.
    juce::File writeFile (const std::vector<std::pair<juce::String, juce::String>>& params, bool isFactory = false)
    {
        juce::XmlElement root ("Parameters");
        root.setAttribute ("name", "Fixture");
        root.setAttribute ("isFactory", isFactory ? "1" : "0");
        for (const auto& [id, value] : params)
        {
            // The element belongs to root as soon as it is created, so the raw pointer needs no
            // delete.
            auto* param = root.createNewChildElement ("PARAM");
            // An empty id or value leaves the attribute out altogether, which differs from writing
            // it empty. The pair { "drive", "" } becomes a PARAM with an id and no value, which is
            // how the table reaches the missing-value rule.
            if (id.isNotEmpty())
                param->setAttribute ("id", id);
            if (value.isNotEmpty())
                param->setAttribute ("value", value);
        }
        // The name is fixed, so a second call within a test would replace the first file.
        const auto file = userFolder ("FULL_STATE").getChildFile ("fixture.xml");
        root.writeTo (file);
        return file;
    }
};

TEST_F (FullStatePresetTest, SaveListLoadRestoresEveryParameter)
{
    // scramble hands back the values it set, keyed by id. They are the reference for the
    // comparison after the load, and the count of 150 must match both the applied count below and
    // the number of elements in a saved file.
    const auto saved = scramble (tree(), PresetParameterGroups::FULL_STATE_PARAMS);
    ASSERT_EQ (saved.size(), 150u);
    save ("Round Trip");

    const auto list = PresetListing::loadPresetList (locations);
    const auto listed = std::find_if (list.begin(), list.end(), [] (const PresetInfo& info) { return info.name == "Round Trip"; });
    // The iterator is dereferenced from here on, so a missing entry has to end the test.
    ASSERT_NE (listed, list.end());
    EXPECT_EQ (listed->category, "FULL_STATE");
    EXPECT_FALSE (listed->isFactory);

    // Without this reset the tree would still hold the scrambled values, and the comparison would
    // pass even if the load did nothing.
    resetToDefaults (tree());
    const auto result = PresetService::loadFullStatePreset (juce::File (listed->filePath), tree());
    EXPECT_TRUE (result.success) << result.errorMessage;
    EXPECT_EQ (result.appliedCount, 150);
    for (const auto& [id, value] : saved)
        EXPECT_NEAR (plain (id), value, 1.0e-4f) << id;

    // The order matters in this comparison: name, category, file path, then the text "0". The path
    // is the one the listing gave, so listing and load must agree on it.
    EXPECT_EQ (trackingProperties (tree()), juce::StringArray (juce::String ("Round Trip"), juce::String ("FULL_STATE"), listed->filePath, juce::String ("0")));
}

TEST_F (FullStatePresetTest, EnvelopeAndBodyFollowTheFileFormat)
{
    const auto file = save ("Warm");
    EXPECT_TRUE (matchesGolden (file, "full_state.xml"));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Every CRLF pair is removed first, so a line feed that is left over must have been written
    // without its carriage return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto root = readXml (file);
    EXPECT_EQ (root->getNumChildElements(), 150);
    EXPECT_EQ (root->getFirstChildElement()->getStringAttribute ("id"), "attackLimiter1Slot1");
    EXPECT_EQ (attributeNames (*root->getFirstChildElement()), juce::StringArray ({ "id", "value" }));
    // The id in the file name and the preset_uuid inside the file must be the same, so the name is
    // rebuilt here from the attribute.
    EXPECT_EQ (file.getFileName(), "Warm [id=" + root->getStringAttribute ("preset_uuid") + "].xml");
}

TEST_F (FullStatePresetTest, SavingAgainKeepsTheFileAndRaisesTheVersion)
{
    const auto first = save ("Warm");
    const auto uuid = readXml (first)->getStringAttribute ("preset_uuid");
    // The description changes from empty to "mine" and back to empty over the three saves. The
    // name decides which file is rewritten, so the path and uuid stay and the version counts 1, 2,
    // 3.
    const auto second = save ("Warm", "mine");
    const auto third = save ("Warm");

    EXPECT_EQ (first, second);
    EXPECT_EQ (first, third);
    EXPECT_EQ (readXml (third)->getIntAttribute ("version"), 3);
    EXPECT_EQ (readXml (third)->getStringAttribute ("preset_uuid"), uuid);
    EXPECT_EQ (PresetFiles::listXmlFiles (userFolder ("FULL_STATE"), false).size(), 1u);
}

TEST_F (FullStatePresetTest, SaveOverAnOldFileNameMovesThePresetToItsIdTokenName)
{
    // The old file has a version but no preset_uuid, and its name carries no id. The save must
    // find it by its preset name, continue from its version (4 becomes 5), give it a uuid and
    // leave no file under the old name.
    const auto old = writePresetFile (userFolder ("FULL_STATE").getChildFile ("Warm.xml"), "Parameters",
                                      Attributes { { "name", "Warm" }, { "version", "4" } });
    const auto file = save ("Warm");

    EXPECT_FALSE (old.exists());
    const auto root = readXml (file);
    EXPECT_EQ (root->getIntAttribute ("version"), 5);
    EXPECT_TRUE (PresetUuid::isValid (root->getStringAttribute ("preset_uuid")));
    EXPECT_EQ (file.getFileName(), "Warm [id=" + root->getStringAttribute ("preset_uuid") + "].xml");
}

// One row of the load rules: what the file holds, which mode and lock are set before the load, and
// what must come out. The label becomes the last part of the test name, so it has to be unique and
// made of letters, digits and underscores.
struct LoadRuleCase
{
    const char* label;
    std::vector<std::pair<juce::String, juce::String>> params;
    bool isFactory;
    int factoryDriveMode;
    bool driveLocked;
    float expectedDrive;
    // Three parameters count as applied even when the file has no PARAM element. A drive value
    // that is taken from the file makes it four, while a locked drive leaves it at three.
    int expectedApplied;
};

// The base fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FullStatePresetLoadRules : public FullStatePresetTest, public ::testing::WithParamInterface<LoadRuleCase> {};

TEST_P (FullStatePresetLoadRules, DriveLocksModesAndStageTwoThresholds)
{
    const auto& c = GetParam();
    // Known values before the load make an untouched parameter visible: an expected drive of 2
    // means the file's drive was not applied. The mode and lock must be set before the load,
    // because they decide what it does with drive.
    setPlain ("drive", 2.0f);
    setPlain ("thresholdLimiter2Slot1", -10.0f);
    setPlain ("thresholdSimpleLimiter2Slot1", -10.0f);
    setPlain ("factory_drive_mode", (float) c.factoryDriveMode);
    setPlain ("drive_lock", c.driveLocked ? 1.0f : 0.0f);

    const auto result = PresetService::loadFullStatePreset (writeFile (c.params, c.isFactory), tree());

    EXPECT_TRUE (result.success);
    EXPECT_EQ (result.appliedCount, c.expectedApplied);
    EXPECT_FLOAT_EQ (plain ("drive"), c.expectedDrive);
    // Both thresholds start at -10 and no row names either of them. The load must still bring the
    // first to 0 and leave the second alone.
    EXPECT_FLOAT_EQ (plain ("thresholdLimiter2Slot1"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("thresholdSimpleLimiter2Slot1"), -10.0f);
    EXPECT_EQ (tree().state.getProperty ("currentPresetName").toString(), "Fixture");
}

// Drive is zeroed when a factory file meets mode 1; the same file keeps 6 in modes 0 and 2, and a
// user file keeps 6 in mode 1. With drive given as 3 and then 5, the result is 5 and the count is
// 4, so a repeated id counts once. A drive of 99 is clamped to 20 and still counts as applied.
INSTANTIATE_TEST_SUITE_P (
    Rules, FullStatePresetLoadRules,
    ::testing::Values (LoadRuleCase { "no_param_elements", {}, false, 1, false, 2.0f, 3 },
                       LoadRuleCase { "drive_locked", { { "drive", "6" } }, false, 1, true, 2.0f, 3 },
                       LoadRuleCase { "factory_neutral_zeroes_drive", { { "drive", "6" } }, true, 1, false, 0.0f, 4 },
                       LoadRuleCase { "factory_baseline_keeps_drive", { { "drive", "6" } }, true, 0, false, 6.0f, 4 },
                       LoadRuleCase { "factory_personalized_keeps_drive", { { "drive", "6" } }, true, 2, false, 6.0f, 4 },
                       LoadRuleCase { "user_neutral_keeps_drive", { { "drive", "6" } }, false, 1, false, 6.0f, 4 },
                       LoadRuleCase { "second_duplicate_wins", { { "drive", "3" }, { "drive", "5" } }, false, 1, false, 5.0f, 4 },
                       LoadRuleCase { "beyond_range_clamps", { { "drive", "99" } }, false, 1, false, 20.0f, 4 },
                       LoadRuleCase { "unknown_id_and_missing_value_ignored", { { "nonsense", "1" }, { "drive", "" } }, false, 1, false, 2.0f, 3 }),
    [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (FullStatePresetTest, AFailedLoadChangesNothingAndMarksNothingCurrent)
{
    // Values away from their defaults let the snapshot catch a load that resets parameters before
    // it finds out that the file is unusable.
    scramble (tree(), PresetParameterGroups::FULL_STATE_PARAMS);
    tree().state.setProperty ("currentPresetName", "Before", nullptr);
    const auto before = snapshot (tree());
    const auto tracking = trackingProperties (tree());

    const auto folder = userFolder ("FULL_STATE");
    const auto notXml = folder.getChildFile ("broken.xml");
    notXml.replaceWithText ("this is not a preset");
    const auto graphs = writePresetFile (folder.getChildFile ("graphs.xml"), "GRAPHS_PRESET",
                                         Attributes { { "name", "Wide" }, { "parameterGroupId", "GRAPHS_FULL" } });
    const auto group = writePresetFile (folder.getChildFile ("group.xml"), "PARAMETERS",
                                        Attributes { { "name", "Stage" }, { "parameterGroupId", "SIMPLE_L1" } });

    // Four ways to fail: text that is not XML, a graph preset, a preset for a single parameter
    // group, and a path where no file was created. Each must name the full path in its message,
    // and the snapshot is compared after every file, so one failure cannot hide behind another.
    for (const auto& file : { notXml, graphs, group, folder.getChildFile ("missing.xml") })
    {
        const auto result = PresetService::loadFullStatePreset (file, tree());
        EXPECT_FALSE (result.success) << file.getFileName();
        EXPECT_EQ (result.appliedCount, 0);
        EXPECT_TRUE (result.errorMessage.contains (file.getFullPathName())) << result.errorMessage;
        EXPECT_EQ (snapshot (tree()), before) << file.getFileName();
        EXPECT_EQ (trackingProperties (tree()), tracking) << file.getFileName();
    }
}

TEST_F (FullStatePresetTest, SavingChangesNoParameterAndNoTrackingProperty)
{
    // A current name that differs from the saved one shows whether saving marks the new preset as
    // the current one.
    tree().state.setProperty ("currentPresetName", "Loaded", nullptr);
    const auto before = snapshot (tree());
    const auto tracking = trackingProperties (tree());
    save ("Another");
    EXPECT_EQ (snapshot (tree()), before);
    EXPECT_EQ (trackingProperties (tree()), tracking);
}
} // namespace
