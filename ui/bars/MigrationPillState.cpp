/*
 * Turns the migration registry into the pill's state in compute(), and that state into its texts
 * in text() and tooltip(). The state is a plain snapshot: it has to be computed again when the
 * registry or resultsSeen changes.
 */
#include "ui/bars/MigrationPillState.h"

#include "ui/locale/LocaleManager.h"

namespace
{
juce::String withCount (const char* key, int count)
{
    return LocaleManager::getInstance().getString (key).replace ("{count}", juce::String (count));
}
} // namespace

MigrationPillState MigrationPillState::compute (const Migration::Registry& registry, size_t resultsSeen)
{
    MigrationPillState state;
    auto waiting = false, ready = false;

    for (const auto& item : registry.pending)
    {
        if (item.definition == nullptr || item.definition->mode == 0)
            continue;

        waiting = true;
        // One migration with nothing unmet makes the whole pill ready, while count below adds up
        // the blocked ones too.
        ready = ready || item.unmet.empty();
        state.count += item.count;
    }

    // resultsSeen is an index into sessions: with 5 sessions and 3 seen, entries 3 and 4 are
    // checked. A value at or past the size checks none.
    for (auto i = resultsSeen; i < registry.sessions.size(); ++i)
    {
        const auto& run = registry.sessions[i];
        const auto* definition = registry.find (run.id);

        // Counts runs, not items: a run that migrated 12 items adds 1.
        if (definition != nullptr && definition->mode == 1 && run.migrated > 0)
            ++state.newChanges;
    }

    // Waiting migrations win over finished ones, though newChanges keeps its value.
    if (waiting)
        state.kind = ready ? Kind::ready : Kind::blocked;
    else if (state.newChanges > 0)
        state.kind = Kind::done;

    return state;
}

juce::String MigrationPillState::text() const
{
    if (kind == Kind::done)
        return LocaleManager::getInstance().getString ("migration_pill_label_done");

    if (count > 0)
        return withCount ("migration_pill_label_count", count);

    return LocaleManager::getInstance().getString ("migration_pill_label");
}

juce::String MigrationPillState::tooltip() const
{
    if (kind == Kind::done)
        return withCount ("migration_pill_tooltip_done", newChanges);

    return withCount (kind == Kind::ready ? "migration_pill_tooltip_ready" : "migration_pill_tooltip_blocked", count);
}
