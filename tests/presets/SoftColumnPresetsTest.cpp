/*
 * Checks the migration that empties the old soft-column preset folder into the folders SOFT_MVP2
 * and SOFT_LEGACY. It has two runs: one removes source files whose newer copy already sits in a
 * target folder, the other moves what is left, and both report through a result with counts and
 * log lines. Most tests lay out source files and target copies in a temporary shared folder, start
 * one run and then compare files, versions and log text. A closing test drives both runs through
 * the registry, where the stale-copy run goes first and unattended while the move waits for its
 * preconditions.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetFiles.h"
#include "presets/migration/MigrationFileStore.h"
#include "presets/migration/Migrations.h"
#include "presets/migration/SoftColumnPresets.h"

#include <gtest/gtest.h>

using namespace presets_test;
namespace Soft = Migration::SoftColumnPresets;

namespace
{
// Two identities for the tests. Files that share a uuid count as the same preset whatever their
// file names, and files with different ones stay separate presets even when both are called
// Warm.xml.
const juce::String softUuidA = "0f8fad5b-d9cb-469f-a165-70867728950e";
const juce::String softUuidB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

class SoftColumnPresetsTest : public ::testing::Test
{
protected:
    // Puts a preset where the migration looks for work. Leaving out an attribute such as version
    // is deliberate in some tests, because the run must cope with its absence.
    juce::File source (const juce::String& fileName, const Attributes& attributes)
    {
        return writePresetFile (Soft::sourceDirectory (shared).getChildFile (fileName), "PARAMETERS", attributes);
    }

    // Puts a preset where an earlier migration would have left it. The tests steer the outcome
    // through its uuid and version compared with those of the source file.
    juce::File copyIn (const char* category, const juce::String& fileName, const Attributes& attributes)
    {
        return writePresetFile (Soft::targetDirectory (category, shared).getChildFile (fileName), "PARAMETERS", attributes);
    }

    // Uses a new progress object for each run; the test that checks progress calls runMove itself
    // to keep hold of its own.
    Migration::Result move()
    {
        Migration::Progress progress;
        return Soft::runMove (progress, shared);
    }

    Migration::Result removeStale()
    {
        Migration::Progress progress;
        return Soft::runStaleCopies (progress, shared);
    }

    static std::vector<std::string> lines (const Migration::Result& result) { return result.log; }

    // The fixture is built anew for every test, so no test sees the folders of another.
    juce::File shared = brisolan::test::makeTemporaryFolder ("shared");
};

// One value of softSafetyAlgorithm and the category it must lead to. The algorithm is text because
// the cases include an attribute that is missing and one that is no number.
struct AlgorithmCase
{
    const char* label;
    juce::String algorithm;    // "<none>": no attribute
    const char* category;
};

class SoftColumnPresetsAlgorithm : public SoftColumnPresetsTest, public ::testing::WithParamInterface<AlgorithmCase> {};

TEST_P (SoftColumnPresetsAlgorithm, EachPresetMovesToTheFolderOfItsAlgorithm)
{
    // All three group attributes start as SOFT_COLUMN, so each one has to be rewritten by the
    // move. Version 3 is there to show the step to 4.
    Attributes attributes { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "3" }, { "category", "SOFT_COLUMN" },
                            { "parameterGroupId", "SOFT_COLUMN" }, { "lookupId", "SOFT_COLUMN" } };
    // The marker text is never written to the file; for that case the attribute is left out.
    if (GetParam().algorithm != "<none>")
        attributes.push_back ({ "softSafetyAlgorithm", GetParam().algorithm });
    source ("Warm [id=" + softUuidA + "].xml", attributes);

    const auto result = move();
    EXPECT_EQ (result.migrated, 1);
    // The file name keeps its id part, since nothing in the target folder competes for it.
    const auto moved = Soft::targetDirectory (GetParam().category, shared).getChildFile ("Warm [id=" + softUuidA + "].xml");
    ASSERT_TRUE (moved.existsAsFile());
    const auto root = readXml (moved);
    for (const char* attribute : { "category", "parameterGroupId", "lookupId" })
        EXPECT_EQ (root->getStringAttribute (attribute), GetParam().category) << attribute;
    EXPECT_EQ (root->getIntAttribute ("version"), 4);
    // Rewriting the group attributes must not reorder the element, so name is still the first one.
    EXPECT_EQ (attributeNames (*root)[0], "name");
    // The move of the preset is logged before the removal of the emptied folder, hence the front
    // entry.
    EXPECT_EQ (result.log.front(), "moved Warm [id=" + softUuidA + "].xml -> " + GetParam().category + " (v4)");
}

// The dividing line lies at one half: 0.5 goes to SOFT_MVP2 and 0.49 to SOFT_LEGACY. A missing
// attribute and the text "mvp2" end up in SOFT_LEGACY, just as 0 does.
INSTANTIATE_TEST_SUITE_P (Algorithms, SoftColumnPresetsAlgorithm,
                          ::testing::Values (AlgorithmCase { "one", "1", "SOFT_MVP2" }, AlgorithmCase { "zero", "0", "SOFT_LEGACY" },
                                             AlgorithmCase { "missing", "<none>", "SOFT_LEGACY" },
                                             AlgorithmCase { "half", "0.5", "SOFT_MVP2" },
                                             AlgorithmCase { "just_below_half", "0.49", "SOFT_LEGACY" },
                                             AlgorithmCase { "not_a_number", "mvp2", "SOFT_LEGACY" }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (SoftColumnPresetsTest, AMoveWithoutVersionOrLookupIdWritesVersionTwoAndNoLookupId)
{
    // A file without a version counts as version 1, so the moved one carries 2. A lookupId is
    // rewritten where present but not added, so older files do not gain an attribute.
    source ("a.xml", { { "name", "A" } });
    const auto result = move();
    const auto root = readXml (Soft::targetDirectory ("SOFT_LEGACY", shared).getChildFile ("a.xml"));
    EXPECT_EQ (root->getIntAttribute ("version"), 2);
    EXPECT_FALSE (root->hasAttribute ("lookupId"));
    EXPECT_EQ (lines (result),
               (std::vector<std::string> { "moved a.xml -> SOFT_LEGACY (v2)",
                                           ("removed folder " + Soft::sourceDirectory (shared).getFullPathName()).toStdString() }));
    // The only preset has left, so the source folder goes too and its removal is the second log
    // line.
    EXPECT_FALSE (Soft::sourceDirectory (shared).exists());
}

TEST_F (SoftColumnPresetsTest, StaleCopiesAreRemovedByTheAutomaticMigration)
{
    // Warm is stale because the same uuid exists in a target with version 3 against its own 2.
    // Other has a copy of equal version 2, which is not newer, so it remains a preset to move.
    const auto stale = source ("Warm.xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "2" } });
    copyIn ("SOFT_LEGACY", "Warm [id=" + softUuidA + "].xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "3" } });
    source ("Other.xml", { { "name", "Other" }, { "preset_uuid", softUuidB }, { "version", "2" } });
    copyIn ("SOFT_MVP2", "Other.xml", { { "name", "Other" }, { "preset_uuid", softUuidB }, { "version", "2" } });

    EXPECT_EQ (Soft::detectStaleCopies (shared), 1);
    EXPECT_EQ (Soft::detectPresetsToMove (shared), 1);
    const auto result = removeStale();
    // A removed stale copy is counted as skipped, not as migrated, because no preset was moved.
    EXPECT_EQ (result.skipped, 1);
    EXPECT_EQ (lines (result), (std::vector<std::string> { "removed stale copy Warm.xml (v3 already in SOFT_LEGACY)" }));
    EXPECT_FALSE (stale.exists());
    // Other.xml is still waiting, so the folder must survive this run.
    EXPECT_TRUE (Soft::sourceDirectory (shared).isDirectory());
}

TEST_F (SoftColumnPresetsTest, TheMoveSkipsWhatIsAlreadyMigratedAndReplacesACopyThatIsNotNewer)
{
    // Warm has two newer copies, with versions 3 and 9 in different folders; the skip message must
    // name the highest. Same meets a copy of equal version, which the move replaces, raising the
    // version from 2 to 3.
    source ("Warm.xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "2" } });
    copyIn ("SOFT_MVP2", "Newer.xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "3" } });
    copyIn ("SOFT_LEGACY", "Newest.xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "9" } });
    source ("Same.xml", { { "name", "Same" }, { "preset_uuid", softUuidB }, { "version", "2" } });
    const auto notNewer = copyIn ("SOFT_LEGACY", "Same.xml", { { "name", "Same" }, { "preset_uuid", softUuidB }, { "version", "2" } });

    const auto result = move();
    EXPECT_EQ (result.skipped, 1);
    EXPECT_EQ (result.migrated, 1);
    EXPECT_TRUE (std::find (result.log.begin(), result.log.end(), "skipped: newer copy (v9) already migrated (Warm.xml)") != result.log.end());
    EXPECT_EQ (readXml (notNewer)->getIntAttribute ("version"), 3);
}

TEST_F (SoftColumnPresetsTest, TheMoveNeverOverwritesADifferentPreset)
{
    // Both files are named Warm.xml but carry different uuids, so this is a name clash and not an
    // older copy. The higher version 5 of the file already there must not make the move skip the
    // source.
    source ("Warm.xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "1" } });
    const auto different = copyIn ("SOFT_LEGACY", "Warm.xml", { { "name", "Warm" }, { "preset_uuid", softUuidB }, { "version", "5" } });
    const auto differentText = different.loadFileAsString();

    const auto result = move();
    EXPECT_EQ (result.migrated, 1);
    EXPECT_EQ (different.loadFileAsString(), differentText);

    const auto files = PresetFiles::listXmlFiles (Soft::targetDirectory ("SOFT_LEGACY", shared), false);
    ASSERT_EQ (files.size(), 2u);
    // The order of the listing is not relied on; the moved file is whichever of the two is not the
    // one placed there before.
    const auto moved = files[0] == different ? files[1] : files[0];
    EXPECT_EQ (readXml (moved)->getStringAttribute ("preset_uuid"), softUuidA);
    // The newcomer gives way by taking a name with its id in it, and the log line tells the new
    // name after "as".
    EXPECT_TRUE (moved.getFileName().startsWith ("Warm [id="));
    EXPECT_EQ (result.log.front(), ("moved Warm.xml -> SOFT_LEGACY (v2) as " + moved.getFileName()).toStdString());
}

TEST_F (SoftColumnPresetsTest, BrokenFilesFailAndKeepTheFolder)
{
    // The folder is made by hand because the broken file is written directly, without the helper
    // that writes valid XML.
    Soft::sourceDirectory (shared).createDirectory();
    const auto broken = Soft::sourceDirectory (shared).getChildFile ("broken.xml");
    broken.replaceWithText ("no element");
    source ("good.xml", { { "name", "Good" } });

    Migration::Progress progress;
    // The total is taken before the run and includes the broken file. The final progress of 2
    // shows that a failure also advances the counter, so the run can reach its total.
    progress.total = Soft::detectPresetsToMove (shared);
    const auto result = Soft::runMove (progress, shared);
    EXPECT_EQ (result.failed, 1);
    EXPECT_EQ (result.migrated, 1);
    EXPECT_TRUE (std::find (result.log.begin(), result.log.end(), ("failed: not valid XML: " + broken.getFullPathName()).toStdString())
                 != result.log.end());
    EXPECT_TRUE (broken.existsAsFile());
    // The broken file stays where it was and is still detected, so a later run meets it again.
    EXPECT_EQ (Soft::detectPresetsToMove (shared), 1);
    EXPECT_EQ (progress.current, 2);
}

TEST_F (SoftColumnPresetsTest, TheSourceFolderGoesOnlyWhenNothingVisibleIsLeft)
{
    const auto folder = Soft::sourceDirectory (shared);
    // Hidden entries do not keep the folder alive, whether file or directory. Three log lines fit
    // the two hidden entries and the folder itself.
    folder.getChildFile (".DS_Store").create();
    folder.getChildFile (".cache").createDirectory();
    std::vector<std::string> log;
    Soft::removeSourceDirIfEmpty (shared, &log);
    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (log.size(), 3u);

    // Creating the subfolder also brings back the source folder that was just removed. Even an
    // empty visible subfolder is enough to keep it.
    folder.getChildFile ("sub").createDirectory();
    Soft::removeSourceDirIfEmpty (shared);
    EXPECT_TRUE (folder.isDirectory());

    folder.getChildFile ("sub").deleteRecursively();
    // A visible file that is no preset also keeps the folder, so text a user left there is not
    // lost.
    folder.getChildFile ("notes.txt").replaceWithText ("keep me");
    Soft::removeSourceDirIfEmpty (shared);
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (SoftColumnPresetsTest, LinksAreNeverFollowedOrRemovedThrough)
{
    const auto elsewhere = brisolan::test::makeTemporaryFolder ("elsewhere");
    const auto outsidePreset = writePresetFile (elsewhere.getChildFile ("Outside.xml"), "PARAMETERS", { { "name", "Outside" } });
    // A hidden file is the kind of entry the folder clean-up deletes, so it would disappear first
    // if the clean-up went through the link.
    elsewhere.getChildFile (".hidden").create();

    // The whole source folder is a link to a folder outside the library.
    Soft::sourceDirectory (shared).getParentDirectory().createDirectory();
    // The link is created at the source folder's path and points to elsewhere, so any deletion
    // through that path would hit files outside the library.
    ASSERT_TRUE (elsewhere.createSymbolicLink (Soft::sourceDirectory (shared), true));
    EXPECT_EQ (Soft::detectPresetsToMove (shared), 0);
    EXPECT_TRUE (lines (move()).empty());
    Soft::removeSourceDirIfEmpty (shared);
    EXPECT_TRUE (outsidePreset.existsAsFile());
    EXPECT_TRUE (elsewhere.getChildFile (".hidden").exists());
    // Takes away the link itself so that a real folder can be created at the same path for the
    // second half.
    Soft::sourceDirectory (shared).deleteFile();

    // A linked preset inside a real source folder is not taken for a preset.
    const auto link = Soft::sourceDirectory (shared).getChildFile ("Linked.xml");
    Soft::sourceDirectory (shared).createDirectory();
    ASSERT_TRUE (outsidePreset.createSymbolicLink (link, true));
    // Neither the link nor its target may change. The link also counts as something left, so the
    // source folder stays.
    move();
    EXPECT_TRUE (outsidePreset.existsAsFile());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (Soft::sourceDirectory (shared).isDirectory());
}

TEST_F (SoftColumnPresetsTest, NoSourceFolderMeansAnEmptyRun)
{
    // The source folder was not created in this test; its absence is an ordinary state and gives
    // neither a failure nor a log line.
    const auto result = move();
    EXPECT_EQ (result.migrated + result.skipped + result.failed, 0);
    EXPECT_TRUE (result.log.empty());
}

TEST_F (SoftColumnPresetsTest, RegisteredMigrationsRunUnderTheSharedLockAndTellThePresetBrowser)
{
    // Warm has a newer copy and is work for the automatic run; Move has none and is work for the
    // run that needs a sign-in. Together they give each registered migration exactly one file.
    source ("Warm.xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "2" } });
    copyIn ("SOFT_LEGACY", "Warm [id=" + softUuidA + "].xml", { { "name", "Warm" }, { "preset_uuid", softUuidA }, { "version", "3" } });
    source ("Move.xml", { { "name", "Move" }, { "softSafetyAlgorithm", "1" } });

    int presetsChanged = 0, signInRequests = 0;
    bool signedIn = false;
    Migration::Registry registry;
    registry.store = std::make_shared<Migration::FileStore> ("Brisolan Limiter", shared);
    Migration::Context context;
    context.productName = "Brisolan Limiter";
    // The callbacks capture locals of this test by reference, so changing signedIn later changes
    // what the registry sees at its next detection.
    context.isSignedIn = [&] { return signedIn; };
    context.requestSignIn = [&] { ++signInRequests; };
    context.presetsChanged = [&] { ++presetsChanged; };
    context.sharedDirectory = shared;
    Migration::registerAllMigrations (registry, context);

    // The order of registration matters here: stale copies are listed before the move. They have
    // mode 0 and run unattended below, while the move has mode 2 and stays pending.
    ASSERT_EQ (registry.definitions.size(), 2u);
    const auto& move = registry.definitions[1];
    EXPECT_EQ (registry.definitions[0].id, "2026-09-soft-column-stale-copies-v1");
    EXPECT_EQ (registry.definitions[0].mode, 0);
    EXPECT_EQ (move.id, "2026-09-soft-column-presets-v1");
    EXPECT_EQ (move.mode, 2);
    ASSERT_EQ (move.preconditions.size(), 2u);
    EXPECT_STREQ (move.preconditions[0].needsKey, "migration_needs_desktop");
    EXPECT_STREQ (move.preconditions[1].needsKey, "migration_needs_sign_in");
    // Calls the precondition's action directly to show that it is wired to the context's sign-in
    // request.
    move.preconditions[1].action();
    EXPECT_EQ (signInRequests, 1);

    // Runs the stale-copy removal and reports one change to the preset browser. The move is then
    // the single pending item, with one unmet precondition while signedIn is false.
    Migration::refreshAndRunAutomatic (registry);
    EXPECT_EQ (presetsChanged, 1);
    ASSERT_EQ (registry.pending.size(), 1u);
    EXPECT_EQ (registry.pending.front().definition->id, "2026-09-soft-column-presets-v1");
    EXPECT_EQ (registry.pending.front().unmet.size(), 1u);

    signedIn = true;
    // Preconditions are evaluated during detection, so the changed sign-in state shows up after
    // this call.
    registry.refreshDetection();
    EXPECT_TRUE (registry.pending.front().unmet.empty());
    // Completing the move notifies the browser a second time, takes the item off the pending list
    // and lets the emptied source folder go.
    registry.runDefinition (*registry.pending.front().definition, {}, nullptr);
    EXPECT_EQ (presetsChanged, 2);
    EXPECT_TRUE (registry.pending.empty());
    EXPECT_FALSE (Soft::sourceDirectory (shared).exists());
    EXPECT_TRUE (Soft::targetDirectory ("SOFT_MVP2", shared).getChildFile ("Move.xml").existsAsFile());

    // Both runs append to one log, each line with the product name and migration id in front. The
    // lock file must be gone afterwards, or it would still mark the shared folder as in use.
    const auto log = shared.getChildFile ("state/migrations.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("[Brisolan Limiter] 2026-09-soft-column-stale-copies-v1: removed stale copy Warm.xml (v3 already in SOFT_LEGACY)"));
    EXPECT_TRUE (log.contains ("[Brisolan Limiter] 2026-09-soft-column-presets-v1: moved Move.xml -> SOFT_MVP2 (v2)"));
    EXPECT_FALSE (shared.getChildFile ("state/migrations.lock").exists());
}
} // namespace
