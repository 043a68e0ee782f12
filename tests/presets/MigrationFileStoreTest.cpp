/*
 * Checks the on-disk side of the migration code: a JSON file of completed migrations, a text log
 * and a lock file, which sit together in the "state" folder under a shared folder. Tests write
 * through the store and then read the files directly, or plant a file first and watch how the
 * store treats it. Several products and instances can use the same folder, so much of the checking
 * is about leaving other parties' entries and locks intact. The last test drives the store through
 * a real registry run, from lock to log, record and release.
 */
#include "presets/migration/MigrationFileStore.h"
#include "presets/migration/MigrationRegistry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace
{
class MigrationFileStoreTest : public ::testing::Test
{
protected:
    juce::File stateFile (const juce::String& name) const { return shared.getChildFile ("state").getChildFile (name); }

    // The file is parsed again on every call, so a test sees what is on disk at that moment and
    // not what the store may remember.
    juce::var records() const { return juce::JSON::parse (stateFile ("migrations.json")); }

    // Names come back in the order they have in the file, which lets tests check the position of
    // an entry as well as its presence. A file that does not hold a JSON object gives an empty
    // list.
    juce::StringArray recordNames() const
    {
        juce::StringArray names;
        // The local copy keeps the parsed object alive while the raw pointer from getDynamicObject
        // is in use.
        const auto parsed = records();
        if (auto* object = parsed.getDynamicObject())
            for (const auto& property : object->getProperties())
                names.add (property.name.toString());
        return names;
    }

    // Must be declared before store, because members are initialised in declaration order and the
    // store is built from this folder.
    juce::File shared = brisolan::test::makeTemporaryFolder ("shared");
    Migration::FileStore store { "Brisolan Limiter", shared };
};

TEST_F (MigrationFileStoreTest, FirstCompletionAndLogLineCreateTheirFiles)
{
    store.recordCompletion ("first", { 2, 1, 0, {} });
    store.appendLog ("first: moved a.xml -> SOFT_LEGACY (v2)");

    EXPECT_EQ (recordNames(), juce::StringArray ("first"));
    const auto parsed = records();
    const auto entry = parsed["first"];
    juce::StringArray fields;
    for (const auto& property : entry.getDynamicObject()->getProperties())
        fields.add (property.name.toString());
    EXPECT_EQ (fields, juce::StringArray ("completedAt", "product", "migrated", "skipped", "failed"));
    EXPECT_EQ (entry["product"].toString(), "Brisolan Limiter");
    EXPECT_EQ ((int) entry["migrated"], 2);
    // A text that is not a valid ISO 8601 time parses to time zero, so a value above zero shows
    // that a real timestamp was written.
    EXPECT_GT (juce::Time::fromISO8601 (entry["completedAt"].toString()).toMilliseconds(), 0);
    EXPECT_TRUE (store.isRecordedDone ("first"));
    EXPECT_FALSE (store.isRecordedDone ("second"));

    const auto log = stateFile ("migrations.log").loadFileAsString();
    EXPECT_TRUE (log.endsWith (" [Brisolan Limiter] first: moved a.xml -> SOFT_LEGACY (v2)\r\n")) << log;
    // The timestamp is the part of the log line before the first space; the product in brackets
    // and the message follow it.
    EXPECT_GT (juce::Time::fromISO8601 (log.upToFirstOccurrenceOf (" ", false, false)).toMilliseconds(), 0);
}

TEST_F (MigrationFileStoreTest, OtherEntriesStayAndARepeatedIdKeepsItsPlace)
{
    stateFile ("migrations.json").getParentDirectory().createDirectory();
    // An entry from another product, with fewer fields than this store writes. It has to survive
    // all three writes below and stay first.
    stateFile ("migrations.json").replaceWithText ("{\"other-product-step\": {\"product\": \"Other\"}}");

    store.recordCompletion ("mine", { 1, 0, 0, {} });
    store.recordCompletion ("later", { 0, 0, 0, {} });
    // Recording "mine" again replaces its numbers (migrated goes from 1 to 5) but must not move it
    // behind "later".
    store.recordCompletion ("mine", { 5, 0, 1, {} });

    EXPECT_EQ (recordNames(), juce::StringArray ("other-product-step", "mine", "later"));
    EXPECT_EQ ((int) records()["mine"]["migrated"], 5);
    EXPECT_EQ ((int) records()["mine"]["failed"], 1);
    // The planted text had no line break, so any CRLF found here comes from the store's own
    // rewrite.
    EXPECT_TRUE (stateFile ("migrations.json").loadFileAsString().contains ("\r\n"));
}

TEST_F (MigrationFileStoreTest, AnUnreadableRecordFileIsKeptAsACopy)
{
    stateFile ("migrations.json").getParentDirectory().createDirectory();
    // JSON cut off in the middle. The store starts a new record file with its own entry, and the
    // old bytes must remain in the ".unreadable" copy, so nothing another product wrote is lost.
    stateFile ("migrations.json").replaceWithText ("{ \"half\": ");

    store.recordCompletion ("mine", { 1, 0, 0, {} });
    EXPECT_EQ (recordNames(), juce::StringArray ("mine"));
    EXPECT_EQ (stateFile ("migrations.json.unreadable").loadFileAsString(), "{ \"half\": ");
}

struct LockAgeCase
{
    const char* label;
    double ageSeconds;    // negative: modified in the future
    bool acquired;
};

class MigrationFileStoreLockAge : public MigrationFileStoreTest, public ::testing::WithParamInterface<LockAgeCase> {};

TEST_P (MigrationFileStoreLockAge, ALockIsHeldForTenMinutesFromItsModification)
{
    const auto lock = stateFile ("migrations.lock");
    lock.getParentDirectory().createDirectory();
    lock.replaceWithText ("{\"product\": \"Other\"}");
    // The file clock counts in its own tick type, so the fractional seconds have to be converted
    // before they can be subtracted from one of its time points.
    const auto age = std::chrono::duration_cast<std::filesystem::file_time_type::duration> (std::chrono::duration<double> (GetParam().ageSeconds));
    // Subtracting a negative age moves the time forward: -300 seconds dates the lock five minutes
    // ahead.
    std::filesystem::last_write_time (lock.getFullPathName().toStdString(), std::filesystem::file_time_type::clock::now() - age);

    EXPECT_EQ (store.tryAcquireSharedLock(), GetParam().acquired);
    EXPECT_TRUE (lock.existsAsFile());
    // Taking over an old lock rewrites the file with our product, while a refused attempt leaves
    // the other product's text in place.
    EXPECT_EQ (juce::JSON::parse (lock)["product"].toString(), GetParam().acquired ? "Brisolan Limiter" : "Other");
    store.releaseSharedLock();
    // Releasing after a refused attempt must be harmless: the file goes away if we took the lock
    // and stays if the other product still holds it.
    EXPECT_EQ (lock.existsAsFile(), ! GetParam().acquired);
}

// The limit lies between 599 seconds, which is refused, and 600 seconds, which is taken over. A
// lock dated in the future is also taken over, so a wrong clock cannot block migrations until that
// date.
INSTANTIATE_TEST_SUITE_P (Ages, MigrationFileStoreLockAge,
                          ::testing::Values (LockAgeCase { "fresh", 5.0, false },
                                             LockAgeCase { "nine_minutes_fifty_nine", 9 * 60 + 59, false },
                                             LockAgeCase { "ten_minutes", 10 * 60, true },
                                             LockAgeCase { "an_hour", 3600.0, true },
                                             LockAgeCase { "dated_in_the_future", -5 * 60.0, true }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (MigrationFileStoreTest, OnlyOneInstanceHoldsTheLockAtATime)
{
    // Both stores have the same product name, so the name alone cannot tell the holder from a
    // second instance of the same plug-in.
    Migration::FileStore otherInstance ("Brisolan Limiter", shared);
    ASSERT_TRUE (store.tryAcquireSharedLock());
    EXPECT_FALSE (otherInstance.tryAcquireSharedLock());
    store.releaseSharedLock();
    EXPECT_TRUE (otherInstance.tryAcquireSharedLock());
    otherInstance.releaseSharedLock();
    EXPECT_FALSE (stateFile ("migrations.lock").exists());
}

TEST_F (MigrationFileStoreTest, ALockThatIsNoLongerOursIsNeverReleasedByUs)
{
    ASSERT_TRUE (store.tryAcquireSharedLock());
    const juce::String foreign = "{\"product\": \"Other\", \"token\": \"theirs\"}";
    // Stands for another instance having taken over the lock while we still believe we hold it.
    // Release must compare what is in the file with our own lock before deleting, or it would
    // remove theirs.
    stateFile ("migrations.lock").replaceWithText (foreign);

    store.releaseSharedLock();
    EXPECT_EQ (stateFile ("migrations.lock").loadFileAsString(), foreign);
}

TEST_F (MigrationFileStoreTest, AFolderNamedLikeTheLockRefusesTheLock)
{
    // A directory at the lock's path cannot be opened as a lock file. The attempt must fail and
    // leave the directory there.
    stateFile ("migrations.lock").createDirectory();
    EXPECT_FALSE (store.tryAcquireSharedLock());
    EXPECT_TRUE (stateFile ("migrations.lock").isDirectory());
}

TEST_F (MigrationFileStoreTest, ARegistryRunLogsRecordsAndLeavesNoLockBehind)
{
    Migration::Registry registry;
    registry.store = std::make_shared<Migration::FileStore> ("Brisolan Limiter", shared);
    Migration::Definition definition;
    definition.id = "step";
    definition.run = [] (Migration::Progress&) { return Migration::Result { 1, 0, 0, { "moved x", "moved y" } }; };
    registry.add (std::move (definition));

    registry.runDefinition (registry.definitions.front(), {}, nullptr);
    // Trimming drops the line break at the end of the log, which would otherwise add an empty last
    // line and spoil the count.
    const auto lines = juce::StringArray::fromLines (stateFile ("migrations.log").loadFileAsString().trim());
    ASSERT_EQ (lines.size(), 2);
    EXPECT_TRUE (lines[1].endsWith ("[Brisolan Limiter] step: moved y"));
    EXPECT_EQ (recordNames(), juce::StringArray ("step"));
    EXPECT_FALSE (stateFile ("migrations.lock").exists());
}
} // namespace
