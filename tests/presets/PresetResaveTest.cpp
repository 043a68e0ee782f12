/*
 * Checks saving the current parameter state over an existing preset: what the file keeps, what is
 * renewed, which second file is written beside it, and which records are refused. Each test writes
 * a small preset file, reads it back as a listing record through listed, calls
 * PresetResave::resave and then parses the file from disk again. The record and the file are
 * separate, which two of the tests use by deleting the file or altering the record in between.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetListing.h"
#include "presets/library/PresetResave.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
// Stands both in the file names and in the preset_uuid attribute, so the two agree as they would
// for a preset that was listed.
const juce::String resaveUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

class PresetResaveTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // Takes the record from the real listing code, so the tests see the same fields as the browser
    // would. The path decides whether it counts as a factory preset. ASSERT_TRUE cannot be used in
    // a function that returns a value, hence the check that carries on and the empty record as a
    // substitute.
    PresetInfo listed (const juce::File& file)
    {
        auto info = PresetListing::readPresetFile (file, file.getFullPathName().contains ("/FACTORY/"));
        EXPECT_TRUE (info.has_value());
        return info.value_or (PresetInfo {});
    }

    // The attributes are taken by value because the id is put in front of them. Callers give only
    // what matters to their case.
    juce::File userFile (const juce::String& group, const juce::String& root, Attributes attributes)
    {
        attributes.insert (attributes.begin(), { "preset_uuid", resaveUuid });
        return writePresetFile (userFolder (group).getChildFile ("Warm [id=" + resaveUuid + "].xml"), root, attributes);
    }
};

TEST_F (PresetResaveTest, StagePresetKeepsItsFileAndIdentityAndRewritesItsTwin)
{
    const auto file = userFile ("SIMPLE_L1", "PARAMETERS", { { "name", "Warm" }, { "version", "3" }, { "category", "SIMPLE_L1" } });
    // Changed after the file was written, which did not contain it. Finding 0.75 in the file later
    // proves that the value came from the live state.
    setPlain ("attackSimpleLimiter1Slot1", 0.75f);

    const auto outcome = PresetResave::resave (listed (file), tree(), locations);
    ASSERT_TRUE (outcome.succeeded());
    // The file said 3, and each resave counts one up.
    EXPECT_EQ (outcome.version, 4);
    // The lookup key is in lower case for a stage group, while the attributes written to the file
    // keep the upper-case id.
    EXPECT_EQ (outcome.lookupKey, "simple_l1");

    const auto root = readXml (file);
    EXPECT_EQ (root->getIntAttribute ("version"), 4);
    EXPECT_EQ (root->getStringAttribute ("preset_uuid"), resaveUuid);
    for (const char* attribute : { "category", "parameterGroupId", "lookupId" })
        EXPECT_EQ (root->getStringAttribute (attribute), "SIMPLE_L1") << attribute;
    EXPECT_DOUBLE_EQ (root->getDoubleAttribute ("attackSimpleLimiter1Slot1"), 0.75);

    // Has to stop the test if there is no twin, since reading an empty optional is undefined. The
    // twin of a stage one preset belongs in the folder of stage two, under the same name.
    ASSERT_TRUE (outcome.twin.has_value());
    EXPECT_TRUE (outcome.twin->success);
    EXPECT_EQ (readXml (juce::File (outcome.twin->filePath))->getStringAttribute ("name"), "Warm");
    EXPECT_EQ (juce::File (outcome.twin->filePath).getParentDirectory(), userFolder ("SIMPLE_L2"));
}

// The parameter is off when the preset is saved, but the file must say "1". The stored value of
// this switch is therefore not simply the live one.
TEST_F (PresetResaveTest, StageTwoPresetStoresTheSimpleStageAsEnabled)
{
    const auto file = userFile ("SIMPLE_L2", "PARAMETERS", { { "name", "Warm" } });
    setPlain ("enabledSimpleLimiter2Slot1", 0.0f);
    ASSERT_TRUE (PresetResave::resave (listed (file), tree(), locations).succeeded());
    EXPECT_EQ (readXml (file)->getStringAttribute ("enabledSimpleLimiter2Slot1"), "1");
}

TEST_F (PresetResaveTest, FullStateWithoutVersionBecomesVersionOne)
{
    const auto file = userFile ("FULL_STATE", "Parameters", { { "name", "Warm" } });
    const auto outcome = PresetResave::resave (listed (file), tree(), locations);
    ASSERT_TRUE (outcome.succeeded());
    EXPECT_EQ (outcome.kind, PresetResave::Kind::fullState);
    EXPECT_EQ (outcome.version, 1);
    // The count reported must match the child elements in the file, one for each saved parameter.
    // A full state has no twin.
    EXPECT_EQ (outcome.savedCount, 150);
    EXPECT_EQ (readXml (file)->getNumChildElements(), 150);
    EXPECT_FALSE (outcome.twin.has_value());
}

TEST_F (PresetResaveTest, APresetDeletedAfterListingIsWrittenAgainAtItsPath)
{
    const auto file = userFile ("GLOBAL_COLUMN", "PARAMETERS", { { "name", "Warm" }, { "version", "5" } });
    // The record must be read before the folder is deleted, as it is all that is left of the
    // preset afterwards.
    const auto info = listed (file);
    userFolder ("GLOBAL_COLUMN").deleteRecursively();

    ASSERT_TRUE (PresetResave::resave (info, tree(), locations).succeeded());
    // The version starts again at 1, although the deleted file had 5, because there is no file
    // left to count on from. The id survives, so the preset stays the same one for the library.
    EXPECT_EQ (readXml (file)->getIntAttribute ("version"), 1);
    EXPECT_EQ (readXml (file)->getStringAttribute ("preset_uuid"), resaveUuid);
}

TEST_F (PresetResaveTest, GraphPresetsAreSavedAgainByName)
{
    const auto file = writePresetFile (locations.graphsFolder (PresetLocations::GraphPanel::split, false).getChildFile ("Wide [id=" + resaveUuid + "].xml"),
                                       "GRAPHS_PRESET", { { "name", "Wide" }, { "preset_uuid", resaveUuid }, { "version", "2" } });
    const auto outcome = PresetResave::resave (listed (file), tree(), locations);
    ASSERT_TRUE (outcome.succeeded());
    EXPECT_EQ (outcome.kind, PresetResave::Kind::graphs);
    // Saving by name must arrive at the very file that was listed instead of creating a second one
    // beside it. The version goes from 2 to 3 and the layout is the one of the split panel.
    EXPECT_EQ (outcome.graphs.file, file);
    EXPECT_EQ (readXml (file)->getIntAttribute ("version"), 3);
    EXPECT_EQ (readXml (file)->getFirstChildElement()->getStringAttribute ("mode"), "split");
}

TEST_F (PresetResaveTest, RefusedRecordsLeaveEveryFileAsItWas)
{
    const auto factory = writePresetFile (locations.limiter.factoryDirs.simpleL1.getChildFile ("F.xml"), "PARAMETERS", { { "name", "F" } });
    const auto colour = writePresetFile (locations.colorFolder (false).getChildFile ("C [id=" + resaveUuid + "].xml"), "COLOR_PRESET",
                                         { { "name", "C" }, { "preset_uuid", resaveUuid } });
    const auto outside = writePresetFile (shared.getChildFile ("outside.xml"), "PARAMETERS", { { "name", "Out" }, { "preset_uuid", resaveUuid } });
    const auto link = userFolder ("SIMPLE_L1").getChildFile ("Link.xml");
    // The link lies inside the user folder but leads to a file outside of it. Judging by the path
    // alone would accept it and write through it.
    ASSERT_TRUE (outside.createSymbolicLink (link, true));

    auto outsideRecord = listed (outside);
    // Given a valid group by hand, so the group cannot be the reason for the refusal; only the
    // location is left.
    outsideRecord.parameterGroup = "SIMPLE_L1";
    auto linkRecord = outsideRecord;
    linkRecord.filePath = link.getFullPathName();

    const std::pair<PresetInfo, PresetResave::Error> cases[] = { { listed (factory), PresetResave::Error::factoryPreset },
                                                                 { listed (colour), PresetResave::Error::colourPreset },
                                                                 { outsideRecord, PresetResave::Error::notUserPreset },
                                                                 { linkRecord, PresetResave::Error::notUserPreset } };
    for (const auto& [info, error] : cases)
    {
        // Reading follows a link, so for linkRecord this compares the content of the file outside.
        const auto before = juce::File (info.filePath).loadFileAsString();
        EXPECT_EQ (PresetResave::resave (info, tree(), locations).error, error) << info.filePath;
        EXPECT_EQ (juce::File (info.filePath).loadFileAsString(), before) << info.filePath;
    }
    // The link must still be a link, not a regular file put in its place. The empty SIMPLE_L2
    // folder shows that a refused resave has not written a twin either.
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (PresetFiles::listXmlFiles (userFolder ("SIMPLE_L2"), false).size(), 0u);
}

// Only the stage groups are turned into lower-case keys and have a twin; the others keep their
// spelling and give an empty twin. twinKeyFor takes the key and not the group id, so it is called
// with the result expected from lookupKeyFor.
TEST (PresetResaveKeys, LookupAndTwinKeys)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "IXEN_PASS1_L1", "ixen_pass1_l1", "ixen_pass1_l2" }, { "ENHANCED_L2", "enhanced_l2", "enhanced_l1" },
        { "SOFT_MVP2", "SOFT_MVP2", "" },                       { "MBE_REF", "MBE_REF", "" },
        { "GLOBAL_COLUMN", "GLOBAL_COLUMN", "" },
    };
    for (const auto& [group, key, twin] : cases)
    {
        EXPECT_EQ (PresetResave::lookupKeyFor (group), key);
        EXPECT_EQ (PresetResave::twinKeyFor (key), twin);
    }
}
} // namespace
