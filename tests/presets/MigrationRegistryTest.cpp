/*
 * Tests how the migration registry decides what runs, using a fake store that counts calls and
 * small migrations that work off a counter. Detection asks a definition how much is due, automatic
 * passes run the due ones whose preconditions hold, and the rest wait in the pending list. A run
 * takes the shared lock if its scope needs one, then leaves log lines, a completion record and a
 * session, and tells the listeners. The last group checks separately how a token file decides
 * whether the user is signed in.
 */
#include "presets/migration/MigrationRegistry.h"
#include "presets/migration/Migrations.h"

#include <gtest/gtest.h>

namespace
{
// A store that remembers what the registry asked of it.
struct FakeStore : Migration::Store
{
    bool isRecordedDone (const std::string& id) const override { return std::find (recorded.begin(), recorded.end(), id) != recorded.end(); }
    void recordCompletion (const std::string& id, const Migration::Result&) override { recorded.push_back (id); }
    void appendLog (const std::string& line) override { lines.push_back (line); }
    bool tryAcquireSharedLock() override
    {
        // Counted before the answer is given, so refused attempts are included.
        ++acquisitions;
        return lockFree;
    }
    void releaseSharedLock() override { ++releases; }

    std::vector<std::string> recorded, lines;
    bool lockFree = true;
    int acquisitions = 0, releases = 0;
};

class MigrationRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { registry.store = store; }

    // Builds a migration whose workload is the integer behind due. Detection reads it and a run
    // counts it down to zero, so after a run the migration no longer reports work. The pointer is
    // kept in both callbacks, so the integer must outlive every use of the registry; tests change
    // it to create new work.
    Migration::Definition definition (const std::string& id, int mode, int* due)
    {
        Migration::Definition d;
        d.id = id;
        d.mode = mode;
        d.detect = [due] { return *due; };
        d.run = [this, id, due] (Migration::Progress& progress) {
            runs.push_back (id);
            Migration::Result result;
            for (; *due > 0; --*due)
            {
                ++result.migrated;
                result.log.push_back ("did one");
                progress.advance();
            }
            return result;
        };
        return d;
    }

    Migration::Registry registry;
    // Kept as the concrete type beside the registry's own pointer to the same object, so tests can
    // read the counters.
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    std::vector<std::string> runs;
};

TEST_F (MigrationRegistryTest, AutomaticPassesRunDueMigrationsByModeAndLeaveRequestedOnesAlone)
{
    int firstDue = 2, secondDue = 1, requestedDue = 3, idle = 0;
    // Added before the mode 0 migration on purpose: the expected order below then comes from the
    // mode, not from the order of adding.
    registry.add (definition ("second-pass", 1, &secondDue));
    registry.add (definition ("requested", 2, &requestedDue));
    registry.add (definition ("first-pass", 0, &firstDue));
    registry.add (definition ("nothing-due", 0, &idle));

    Migration::refreshAndRunAutomatic (registry);

    EXPECT_EQ (runs, (std::vector<std::string> { "first-pass", "second-pass" }));
    // Mode 2 is left for the user to start, so it stays pending with its detected count of 3,
    // while the two that ran have dropped out.
    ASSERT_EQ (registry.pending.size(), 1u);
    EXPECT_EQ (registry.pending.front().definition->id, "requested");
    EXPECT_EQ (registry.pending.front().count, 3);
    EXPECT_EQ (store->recorded, (std::vector<std::string> { "first-pass", "second-pass" }));
    EXPECT_EQ (store->lines.front(), "first-pass: did one");
    // One acquire and one release for each of the two that ran; the idle and the requested
    // migration never touch the lock.
    EXPECT_EQ (store->acquisitions, 2);
    EXPECT_EQ (store->releases, 2);
    ASSERT_EQ (registry.sessions.size(), 2u);
    EXPECT_EQ (registry.sessions.front().migrated, 2);
}

TEST_F (MigrationRegistryTest, AnUnmetPreconditionHoldsAnAutomaticMigrationUntilItIsMet)
{
    int due = 1;
    bool met = false;
    int checks = 0;
    auto d = definition ("waits", 0, &due);
    d.preconditions.push_back ({ [&] { ++checks; return met; }, "needs", nullptr, {} });
    registry.add (std::move (d));
    int idle = 0;
    auto notDue = definition ("not-due", 0, &idle);
    // Fails the test if it is called at all: preconditions may be costly, so they must not be
    // checked for a migration with nothing due.
    notDue.preconditions.push_back ({ [&] { ADD_FAILURE() << "checked a migration with nothing to do"; return true; }, nullptr, nullptr, {} });
    registry.add (std::move (notDue));

    Migration::refreshAndRunAutomatic (registry);
    EXPECT_TRUE (runs.empty());
    ASSERT_EQ (registry.pending.size(), 1u);
    EXPECT_EQ (registry.pending.front().unmet.size(), 1u);

    // Nothing tells the registry about this change; the next refresh has to evaluate the condition
    // again instead of reusing the earlier answer.
    met = true;
    Migration::refreshAndRunAutomatic (registry);
    EXPECT_EQ (runs, (std::vector<std::string> { "waits" }));
    EXPECT_GT (checks, 1);
}

TEST_F (MigrationRegistryTest, AHeldLockRefusesTheRunWithoutARecord)
{
    int due = 2;
    registry.add (definition ("shared", 2, &due));
    store->lockFree = false;

    const auto result = registry.runDefinition (registry.definitions.front(), {}, nullptr);
    EXPECT_EQ (result.log, (std::vector<std::string> { "shared: shared migration lock held by another instance; try again" }));
    EXPECT_TRUE (runs.empty());
    EXPECT_TRUE (store->recorded.empty());
    EXPECT_TRUE (registry.sessions.empty());
    // The lock was not obtained, so it must not be released either, since that could free another
    // instance's lock.
    EXPECT_EQ (store->releases, 0);
}

TEST_F (MigrationRegistryTest, ARunStartedFromAListenerDuringARunIsRefused)
{
    int due = 1;
    registry.add (definition ("outer", 2, &due));
    Migration::Result inner;
    registry.addListener ([&] {
        // Listeners are also called once the run has finished. Without this check the listener
        // would then start a run of its own, and that one would not be refused.
        if (registry.running)
            inner = registry.runDefinition (registry.definitions.front(), {}, nullptr);
    });
    // The capture copies the original callback before the assignment replaces it, so the wrapper
    // calls the original and not itself. The notify call inside it makes the listener fire while
    // the run is still in progress.
    registry.definitions.front().run = [&, run = registry.definitions.front().run] (Migration::Progress& progress) {
        registry.notify();
        return run (progress);
    };

    registry.runDefinition (registry.definitions.front(), {}, nullptr);
    EXPECT_EQ (inner.log, (std::vector<std::string> { "outer: another migration is running" }));
    EXPECT_EQ (registry.sessions.size(), 1u);
}

TEST_F (MigrationRegistryTest, ListenersHearDetectionChangesAndEveryFinishedRun)
{
    int due = 0;
    registry.add (definition ("scope-free", 2, &due));
    // With scope 0 the run bypasses the shared lock, which the acquisition count of zero confirms
    // below.
    registry.definitions.front().scope = 0;
    int heard = 0;
    const auto first = registry.addListener ([&] { ++heard; });
    // Adds 100 instead of 1, so a call after its removal would stand out in the total.
    const auto second = registry.addListener ([&] { heard += 100; });
    registry.removeListener (second);
    EXPECT_EQ (first, 1);
    // Ids start at 1 and are not reused: the removed listener had 2, and the next one still gets
    // 3.
    EXPECT_EQ (registry.nextListenerId, 3);

    registry.refreshDetection();
    // The detected count was 0 and is still 0, so there is no change to report. A finished run
    // notifies even with nothing migrated, and the later step from 0 to 2 notifies again.
    EXPECT_EQ (heard, 0);

    registry.runDefinition (registry.definitions.front(), {}, nullptr);
    EXPECT_EQ (heard, 1);
    EXPECT_EQ (store->acquisitions, 0);

    due = 2;
    registry.refreshDetection();
    EXPECT_EQ (heard, 2);
}

TEST_F (MigrationRegistryTest, ASelectionRunsOnlyWhenItIsNotAllAndTheDefinitionCanPick)
{
    int due = 4;
    registry.add (definition ("pick", 2, &due));
    std::vector<std::pair<int, int>> reports;
    int selectedTotal = -1;
    registry.definitions.front().runSelected = [&] (Migration::Progress& progress, const Migration::Selection&) {
        selectedTotal = progress.total;
        return Migration::Result {};
    };

    // Not all, with two ids: runSelected is used and the progress total is 2, the number of ids,
    // not the 4 that are due.
    Migration::Selection some { false, { "a", "b" }, {} };
    registry.runDefinition (registry.definitions.front(), {}, &some);
    EXPECT_EQ (selectedTotal, 2);
    EXPECT_TRUE (runs.empty());

    // The all flag outweighs the listed id, so the ordinary run is used although runSelected is
    // set. The selected run did not touch due, so the total is 4 and progress reports 1 of 4 up to
    // 4 of 4.
    Migration::Selection all { true, { "a" }, {} };
    registry.runDefinition (registry.definitions.front(), [&] (int current, int total) { reports.emplace_back (current, total); }, &all);
    EXPECT_EQ (runs.size(), 1u);
    EXPECT_EQ (reports, (std::vector<std::pair<int, int>> { { 1, 4 }, { 2, 4 }, { 3, 4 }, { 4, 4 } }));
}

struct TokenCase
{
    const char* label;
    // The text "<missing>" is a marker that is not written; it means that no file is created.
    juce::String text;
    bool signedIn;
};

class MigrationSignIn : public ::testing::TestWithParam<TokenCase> {};

TEST_P (MigrationSignIn, TokenFileDecidesWhetherTheUserIsSignedIn)
{
    // createTempFile picks an unused name without creating the file, so in the missing case the
    // path really has nothing behind it.
    const auto file = juce::File::createTempFile ("token.json");
    if (GetParam().text != "<missing>")
        file.replaceWithText (GetParam().text);
    EXPECT_EQ (Migration::isSignedInByTokenFile (file), GetParam().signedIn);
    file.deleteFile();
}

// Expiry times are in milliseconds, one minute either side of the moment the table is built. The
// empty token has an expiry far ahead, so the empty text alone must cause the refusal. A missing
// expiry, JSON that is not an object and broken JSON all count as signed out.
INSTANTIATE_TEST_SUITE_P (
    Tokens, MigrationSignIn,
    ::testing::Values (TokenCase { "valid", "{\"token\":\"abc\",\"expirationTime\":" + juce::String (juce::Time::currentTimeMillis() + 60000) + "}", true },
                       TokenCase { "expired", "{\"token\":\"abc\",\"expirationTime\":" + juce::String (juce::Time::currentTimeMillis() - 60000) + "}", false },
                       TokenCase { "empty_token", "{\"token\":\"\",\"expirationTime\":99999999999999}", false },
                       TokenCase { "no_expiry", "{\"token\":\"abc\"}", false },
                       TokenCase { "array", "[1,2]", false },
                       TokenCase { "broken", "{", false },
                       TokenCase { "missing", "<missing>", false }),
    [] (const auto& instance) { return std::string (instance.param.label); });
} // namespace
