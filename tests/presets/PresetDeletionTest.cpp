/*
 * Deletes presets through PresetDeletion and checks which files go, what the JSON deletion log in
 * the shared folder records, and which refusal comes back. The fixture writes presets, turns them
 * into records with the listing's own reader, and parses the log again for each check. A deleted
 * stage preset takes its same-named twin from the other stage along, and only files that really
 * went are logged. Writing the log needs a shared lock file; when that fails, the deletion still
 * stands and the outcome carries the reason in logError.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetDeletion.h"
#include "presets/library/PresetDeletionManifest.h"
#include "presets/library/PresetListing.h"
#include "presets/library/SharedLockFile.h"
#include "support/FileSizeLimit.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
const juce::String uuidA = "0f8fad5b-d9cb-469f-a165-70867728950e";
const juce::String uuidB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

class PresetDeletionTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // The uuid is both in the file name and in the XML, so tests can change one and see which of
    // them counts.
    juce::File preset (const juce::String& group, const juce::String& name, const juce::String& uuid)
    {
        return writePresetFile (userFolder (group).getChildFile (name + " [id=" + uuid + "].xml"), "PARAMETERS",
                                { { "name", name }, { "preset_uuid", uuid } });
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
    // caller gets an empty record, which deletePreset refuses as a factory preset.
    PresetInfo record (const juce::File& file)
    {
        auto info = PresetListing::readPresetFile (file, false);
        EXPECT_TRUE (info.has_value()) << file.getFullPathName();
        return info.value_or (PresetInfo {});
    }

    juce::var log() const { return juce::JSON::parse (locations.deletionLog()); }

    // Gives the uuids in file order, and an empty list when the log is missing or has no such
    // array, so tests may call it without a log.
    juce::StringArray loggedUuids() const
    {
        juce::StringArray uuids;
        const auto parsed = log();
        // Kept in a local because getArray returns a pointer into this value; taken from a
        // temporary, it would dangle in the loop.
        const auto logged = parsed.getProperty ("deleted_uuids", {});
        if (auto* array = logged.getArray())
            for (const auto& uuid : *array)
                uuids.add (uuid.toString());
        return uuids;
    }
};

TEST_F (PresetDeletionTest, AStagePresetGoesWithItsTwinAndBothAreLogged)
{
    const auto warm = preset ("SIMPLE_L1", "Warm", uuidA);
    const auto twin = preset ("SIMPLE_L2", "Warm", uuidB);

    const auto outcome = PresetDeletion::deletePreset (record (warm), locations);
    ASSERT_TRUE (outcome.succeeded());
    EXPECT_FALSE (warm.exists());
    EXPECT_FALSE (twin.exists());
    EXPECT_EQ (outcome.twinFile, twin);
    // The order is part of the check: the requested preset first, then its twin.
    EXPECT_EQ (loggedUuids(), juce::StringArray (uuidA, uuidB));
    // fromISO8601 returns the epoch, 0 milliseconds, for text it cannot parse, so a positive value
    // proves a readable date.
    EXPECT_TRUE (juce::Time::fromISO8601 (log()["deleted_at"][juce::Identifier (uuidA)].toString()).toMilliseconds() > 0);
    EXPECT_TRUE (log()["deleted_at"].hasProperty (juce::Identifier (uuidB)));
    EXPECT_TRUE (locations.deletionLog().loadFileAsString().contains ("\r\n"));
}

TEST_F (PresetDeletionTest, OnlyStagePresetsWithATwinOfTheSameNameTakeATwinAlong)
{
    const auto global = preset ("GLOBAL_COLUMN", "Warm", uuidA);
    // Same name, but neither group is a stage, so this one must stay.
    const auto sameNameElsewhere = preset ("MULTIBAND_COLUMN", "Warm", uuidB);
    EXPECT_TRUE (PresetDeletion::deletePreset (record (global), locations).succeeded());
    EXPECT_TRUE (sameNameElsewhere.exists());

    const auto stage = preset ("ENHANCED_L1", "Cold", uuidA);
    // "Colder" begins with "Cold", so a twin search by prefix instead of the whole name would
    // wrongly delete it.
    const auto otherName = preset ("ENHANCED_L2", "Colder", uuidB);
    const auto outcome = PresetDeletion::deletePreset (record (stage), locations);
    EXPECT_TRUE (outcome.succeeded());
    EXPECT_EQ (outcome.twinFile, juce::File());
    EXPECT_TRUE (otherName.exists());
}

TEST_F (PresetDeletionTest, TheLogKeepsEachUuidOnceAndOtherMembersInPlace)
{
    // The uuid is already listed but has no date, and an unrelated member comes first.
    locations.deletionLog().replaceWithText ("{\"note\": \"kept\", \"deleted_uuids\": [\"" + uuidA + "\"], \"deleted_at\": {}}");
    ASSERT_TRUE (PresetDeletionManifest::logDeletion (uuidA, shared).wasOk());
    // Taken after the first call, which may complete or reformat the handwritten text; from then
    // on, logging the same uuid must not change a byte.
    const auto unchanged = locations.deletionLog().loadFileAsString();
    ASSERT_TRUE (PresetDeletionManifest::logDeletion (uuidA, shared).wasOk());
    EXPECT_EQ (locations.deletionLog().loadFileAsString(), unchanged);

    ASSERT_TRUE (PresetDeletionManifest::logDeletion (uuidB, shared).wasOk());
    // Must stay alive to the end of the test, since root and members point into it.
    const auto parsed = log();
    auto* root = parsed.getDynamicObject();
    ASSERT_NE (root, nullptr);
    const auto& members = root->getProperties();
    ASSERT_EQ (members.size(), 3);
    EXPECT_EQ (members.getName (0).toString(), "note");
    EXPECT_EQ (members.getName (1).toString(), "deleted_uuids");
    EXPECT_EQ (members.getName (2).toString(), "deleted_at");
    EXPECT_EQ (loggedUuids(), juce::StringArray (uuidA, uuidB));
}

TEST_F (PresetDeletionTest, AnUnreadableLogIsKeptAsACopyBeforeAFreshOneReplacesIt)
{
    // "[]" is valid JSON but not an object, "{ broken" does not parse at all; both count as
    // unreadable.
    for (const juce::String text : { "[]", "{ broken" })
    {
        locations.deletionLog().replaceWithText (text);
        ASSERT_TRUE (PresetDeletionManifest::logDeletion (uuidA, shared).wasOk());

        const auto copy = shared.getChildFile ("preset_deletions.json.unreadable");
        ASSERT_TRUE (copy.existsAsFile()) << text;
        EXPECT_EQ (copy.loadFileAsString(), text);
        EXPECT_EQ (log().getDynamicObject()->getProperties().size(), 2);
        EXPECT_EQ (loggedUuids(), juce::StringArray (uuidA));
        // Without this, the copy from the first pass would satisfy the existence check of the
        // second.
        copy.deleteFile();
    }
}

TEST_F (PresetDeletionTest, APresetWithoutUuidIsDeletedWithoutALogEntry)
{
    const auto file = preset ("SAFETY_COLUMN", "Warm", uuidA);
    const auto info = record (file);
    // The record was read while the file still had a uuid, and the file name still contains it.
    // That no log appears shows that the uuid is taken from the XML at the time of deletion.
    writePresetFile (file, "PARAMETERS", { { "name", "Warm" } });

    const auto outcome = PresetDeletion::deletePreset (info, locations);
    EXPECT_TRUE (outcome.succeeded());
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (locations.deletionLog().exists());
}

TEST_F (PresetDeletionTest, RefusedRecordsDeleteAndLogNothing)
{
    const auto factory = writePresetFile (locations.limiter.factoryDirs.simpleL1.getChildFile ("F.xml"), "PARAMETERS",
                                          { { "name", "F" }, { "preset_uuid", uuidA } });
    const auto user = preset ("SIMPLE_L1", "Warm", uuidA);
    // The path contains a USER folder but lies outside the preset locations, so a folder name
    // alone must not make a file a user preset.
    const auto outside = writePresetFile (shared.getChildFile ("elsewhere/USER/outside.xml"), "PARAMETERS",
                                          { { "name", "Out" }, { "preset_uuid", uuidB } });
    // The link sits in a real user folder while its target does not, and deletion must refuse it
    // and leave both in place.
    const auto link = userFolder ("SIMPLE_L1").getChildFile ("Link.xml");
    ASSERT_TRUE (outside.createSymbolicLink (link, true));

    auto factoryRecord = record (factory);
    factoryRecord.isFactory = true;
    // The flag claims a user preset but the path leads to the factory folder; the path has to win.
    auto factoryPath = record (user);
    factoryPath.filePath = factory.getFullPathName();
    factoryPath.isFactory = false;
    auto mood = record (user);
    mood.parameterGroup = "mood_preset";
    auto missing = record (user);
    missing.filePath = userFolder ("SIMPLE_L1").getChildFile ("gone.xml").getFullPathName();
    auto linked = record (user);
    linked.filePath = link.getFullPathName();
    auto elsewhere = record (outside);

    const std::pair<PresetInfo, PresetDeletion::Refusal> cases[] = {
        { factoryRecord, PresetDeletion::Refusal::factoryPreset }, { factoryPath, PresetDeletion::Refusal::factoryPreset },
        { mood, PresetDeletion::Refusal::moodPreset },             { PresetInfo {}, PresetDeletion::Refusal::factoryPreset },
        { missing, PresetDeletion::Refusal::notFound },            { linked, PresetDeletion::Refusal::notUserPreset },
        { elsewhere, PresetDeletion::Refusal::notUserPreset },
    };
    // Refusals change nothing, so the cases can share the same files, and the checks after the
    // loop cover all of them at once.
    for (const auto& [info, refusal] : cases)
        EXPECT_EQ (PresetDeletion::deletePreset (info, locations).refusal, refusal) << info.filePath;

    EXPECT_TRUE (factory.existsAsFile());
    EXPECT_TRUE (user.existsAsFile());
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_FALSE (locations.deletionLog().exists());
}

TEST_F (PresetDeletionTest, APresetThatCannotBeDeletedIsNotLogged)
{
    const auto file = preset ("SIMPLE_L1", "Warm", uuidA);
    // Has to outlive the delete and the checks after it. Where the system or the account's rights
    // give it no effect, the test is skipped, as the file would simply be deleted.
    const ScopedImmutable stuck (file);
    if (! stuck.effective())
        GTEST_SKIP() << "cannot make a file undeletable here";

    const auto outcome = PresetDeletion::deletePreset (record (file), locations);
    EXPECT_TRUE (outcome.deleteFailed);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (loggedUuids().isEmpty());
}

TEST_F (PresetDeletionTest, ATwinThatCannotBeDeletedIsReportedAndNotLogged)
{
    const auto file = preset ("STANDARD_L2", "Warm", uuidA);
    const auto twin = preset ("STANDARD_L1", "Warm", uuidB);
    const ScopedImmutable stuck (twin);
    if (! stuck.effective())
        GTEST_SKIP() << "cannot make a file undeletable here";

    const auto outcome = PresetDeletion::deletePreset (record (file), locations);
    // A twin left behind does not make the deletion fail; it is reported through twinDeleteFailed
    // and twinFile, and its uuid stays out of the log.
    EXPECT_TRUE (outcome.succeeded());
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (outcome.twinDeleteFailed);
    EXPECT_EQ (outcome.twinFile, twin);
    EXPECT_EQ (loggedUuids(), juce::StringArray (uuidA));
}

TEST_F (PresetDeletionTest, TheLogWaitsForTheSharedLockAndReportsWhenItStaysHeld)
{
    // Stands in for a second running instance that holds the log's lock during the whole deletion.
    SharedLockFile otherInstance (PresetDeletionManifest::lockFileFor (shared), "Other");
    ASSERT_TRUE (otherInstance.tryAcquire());

    const auto file = preset ("SAFETY_COLUMN", "Warm", uuidA);
    const auto outcome = PresetDeletion::deletePreset (record (file), locations);
    EXPECT_TRUE (outcome.succeeded());
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (outcome.logError.isNotEmpty());
    EXPECT_FALSE (locations.deletionLog().exists());

    // Once the lock is free, the same uuid can be logged after all, and the lock file must not be
    // left behind.
    otherInstance.release();
    ASSERT_TRUE (PresetDeletionManifest::logDeletion (uuidA, shared).wasOk());
    EXPECT_FALSE (PresetDeletionManifest::lockFileFor (shared).exists());
}
} // namespace

// On a disk with no room the file goes, and the outcome says why its record was not kept (the shared lock
// that guards the log cannot be written either: the system's reason, not "held by another instance").
TEST_F (PresetDeletionTest, ARecordThatCannotBeWrittenGivesTheSystemsReason)
{
    // The preset and its record are made before the size limit applies, because no file could be
    // written under it.
    const auto warm = preset ("FULL_STATE", "Warm", uuidA);
    const auto info = record (warm);

    // The limit of 0 bytes makes writes fail with EFBIG, whose system text must appear in
    // logError. The body reports through its return value, 0 for success, which is decoded in the
    // message below.
    const auto answer = brisolan::test::inChildWithFileSizeLimit (0, [&]
    {
        const auto outcome = PresetDeletion::deletePreset (info, locations);
        if (! outcome.succeeded())
            return 1;
        return outcome.logError.contains (std::strerror (EFBIG)) ? 0 : 2;
    });

    EXPECT_EQ (answer, 0) << "1: the delete failed, 2: the outcome gave no reason";
    EXPECT_FALSE (warm.exists());
    EXPECT_FALSE (locations.deletionLog().existsAsFile());
}
