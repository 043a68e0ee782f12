/*
 * Holds the migration definitions, works out which of them have work due, and runs them one at a
 * time. refreshDetection rebuilds the pending list, and runDefinition calls it after each run so
 * that the list reflects what the run changed. The store, when there is one, supplies the shared
 * lock and receives the log and the completion record.
 */
#include "presets/migration/MigrationRegistry.h"

namespace Migration
{
void Registry::add (Definition definition)
{
    definitions.push_back (std::move (definition));
}

const Definition* Registry::find (const std::string& id) const
{
    for (const auto& definition : definitions)
        if (definition.id == id)
            return &definition;
    return nullptr;
}

void Registry::refreshDetection()
{
    std::vector<PendingItem> detected;
    for (const auto& definition : definitions)
    {
        if (! definition.detect)
            continue;
        // Zero or a negative count means nothing is due, and the preconditions are then not
        // evaluated.
        const auto count = definition.detect();
        if (count <= 0)
            continue;

        // Points to the stored definition rather than copying it. Unmet preconditions do not keep
        // the item out of the list; they travel with it.
        PendingItem item { &definition, count, {} };
        for (const auto& precondition : definition.preconditions)
            if (precondition.isMet && ! precondition.isMet())
                item.unmet.push_back (&precondition);
        detected.push_back (std::move (item));
    }

    // Compares by position: definition, count and number of unmet preconditions. A swap of one
    // unmet precondition for another leaves the number equal and so does not count as a change.
    bool changed = detected.size() != pending.size();
    for (size_t i = 0; ! changed && i < detected.size(); ++i)
        changed = detected[i].definition != pending[i].definition || detected[i].count != pending[i].count
               || detected[i].unmet.size() != pending[i].unmet.size();

    // Replaced before the notification, so listeners read the new list.
    pending = std::move (detected);
    if (changed)
        notify();
}

Result Registry::runDefinition (const Definition& definition, std::function<void (int, int)> progress, const Selection* selection)
{
    Result result;
    // Stops a second run started from within a callback of the first. The refusal is returned in
    // the log text only, with no session or completion record.
    if (running)
    {
        result.log.push_back (definition.id + ": another migration is running");
        return result;
    }

    const bool holdsLock = definition.scope == 1 && store != nullptr;
    if (holdsLock && ! store->tryAcquireSharedLock())
    {
        result.log.push_back (definition.id + ": shared migration lock held by another instance; try again");
        return result;
    }

    running = true;
    Progress tracker;
    // Detects afresh, as the pending count may be out of date; a partial selection replaces this
    // total with its number of ids.
    tracker.total = definition.detect ? definition.detect() : 0;
    tracker.report = std::move (progress);

    if (selection != nullptr && ! selection->all && definition.runSelected)
    {
        tracker.total = (int) selection->itemIds.size();
        result = definition.runSelected (tracker, *selection);
    }
    else if (definition.run)
    {
        result = definition.run (tracker);
    }

    if (store != nullptr)
    {
        for (const auto& line : result.log)
            store->appendLog (definition.id + ": " + line);
        // Written while the lock is still held, so that other instances sharing it cannot rewrite
        // the records at the same time.
        store->recordCompletion (definition.id, result);
        if (holdsLock)
            store->releaseSharedLock();
    }

    sessions.push_back ({ definition.id, result.migrated, result.skipped, result.failed, result.log });
    // Cleared before listeners are called, so a listener may start the next migration.
    running = false;
    refreshDetection();
    // Called even if the pending list is unchanged, because the session list has grown; listeners
    // may thus be called twice.
    notify();
    return result;
}

int Registry::addListener (std::function<void()> callback)
{
    const auto id = nextListenerId++;
    listeners[id] = std::move (callback);
    return id;
}

void Registry::removeListener (int listenerId)
{
    listeners.erase (listenerId);
}

void Registry::notify()
{
    // Iterates over a copy, so a callback may add or remove listeners. One removed during the
    // round is still called in it.
    const auto toCall = listeners;
    for (const auto& [id, callback] : toCall)
        if (callback)
            callback();
}
} // namespace Migration
