/*
 * Builds a migration registry from a table row, computes the pill's state from it and compares
 * kind, pulsing, text and tooltip. Waiting items and finished runs are described by small structs,
 * so a row reads as a situation. No bar or processor takes part; the locale is needed because the
 * texts come from it.
 */
#include "ui/bars/MigrationPillState.h"
#include "ui/locale/LocaleManager.h"

#include <gtest/gtest.h>

namespace
{
using Kind = MigrationPillState::Kind;

struct PendingSpec
{
    // The mode doubles as the index of the definition the item belongs to; a blocked item gets one
    // unmet precondition.
    int mode, count;
    bool blocked;
};

struct RunSpec
{
    int mode, changes;
};

struct PillCase
{
    const char* name;
    std::vector<PendingSpec> pending;
    std::vector<RunSpec> runs;
    // How many finished runs the user has already looked at: with two automatic runs, 0 shows the
    // pill and 2 hides it.
    size_t resultsSeen;
    Kind kind;
    bool pulses;
    const char* text;
    const char* tooltip;
};

class MigrationPillStateTable : public ::testing::TestWithParam<PillCase>
{
protected:
    void SetUp() override { LocaleManager::getInstance().initialize ("en"); }
};

TEST_P (MigrationPillStateTable, FollowsTheRegistry)
{
    const auto& c = GetParam();
    // Static because the items store its address, which must stay valid as long as they are used.
    static const Migration::Precondition signIn { [] { return false; }, "needs", "action", {} };
    Migration::Registry registry;

    // All definitions are added before any item takes a pointer to one, since a growing vector
    // would move them.
    for (int mode = 0; mode < 3; ++mode)
    {
        Migration::Definition definition;
        definition.id = "mode" + std::to_string (mode);
        definition.mode = mode;
        registry.add (definition);
    }

    for (const auto& p : c.pending)
    {
        Migration::PendingItem item;
        item.definition = &registry.definitions[(size_t) p.mode];
        item.count = p.count;

        if (p.blocked)
            item.unmet.push_back (&signIn);

        registry.pending.push_back (item);
    }

    for (const auto& r : c.runs)
    {
        Migration::SessionRecord run;
        // Runs name their definition by id and not by pointer, so the string must match the ids
        // built above.
        run.id = "mode" + std::to_string (r.mode);
        run.migrated = r.changes;
        registry.sessions.push_back (run);
    }

    const auto state = MigrationPillState::compute (registry, c.resultsSeen);
    EXPECT_EQ (state.kind, c.kind);
    // A hidden state has neither pulse nor texts to compare, so it is expected as false here and
    // skipped below.
    EXPECT_EQ (state.isShown() && state.pulses(), c.pulses);

    if (state.isShown())
    {
        // The expected text holds a middle dot as UTF-8 bytes. Counts of waiting items are summed,
        // 2 + 1 = 3, while finished runs count once each: runs of 2 and 5 changes give 2. Runs of
        // mode 0 or 2, or with no changes, do not count.
        EXPECT_EQ (state.text(), juce::String::fromUTF8 (c.text));
        EXPECT_EQ (state.tooltip(), juce::String (c.tooltip));
    }
}

INSTANTIATE_TEST_SUITE_P (States, MigrationPillStateTable, ::testing::Values (
    PillCase { "nothing", {}, {}, 0, Kind::hidden, false, "", "" },
    PillCase { "automatic_pass_waiting_alone_stays_hidden", { { 0, 4, true } }, {}, 0, Kind::hidden, false, "", "" },
    PillCase { "waiting_blocked", { { 2, 3, true } }, {}, 0, Kind::blocked, false, "MIGRATE \xc2\xb7 3",
               "3 item(s) need migrating. Sign in to migrate." },
    PillCase { "one_runnable_makes_it_ready", { { 2, 2, true }, { 1, 1, false } }, {}, 0, Kind::ready, true, "MIGRATE \xc2\xb7 3",
               "3 item(s) need migrating. Click to review and migrate." },
    PillCase { "waiting_without_items", { { 2, 0, false } }, {}, 0, Kind::ready, true, "MIGRATE",
               "0 item(s) need migrating. Click to review and migrate." },
    PillCase { "automatic_changes_not_yet_seen", {}, { { 1, 2 }, { 1, 5 } }, 0, Kind::done, true, "MIGRATED",
               "2 change(s) were applied automatically. Click for details." },
    PillCase { "changes_already_seen", {}, { { 1, 2 }, { 1, 5 } }, 2, Kind::hidden, false, "", "" },
    PillCase { "only_second_pass_runs_with_changes_count", {}, { { 0, 3 }, { 1, 0 }, { 2, 4 } }, 0, Kind::hidden, false, "", "" },
    PillCase { "waiting_takes_precedence_over_done", { { 2, 1, true } }, { { 1, 2 } }, 0, Kind::blocked, false, "MIGRATE \xc2\xb7 1",
               "1 item(s) need migrating. Sign in to migrate." }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
