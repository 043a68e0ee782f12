#pragma once

#include "presets/migration/MigrationStore.h"

#include <map>
#include <memory>

namespace Migration
{
struct PendingItem
{
    const Definition* definition = nullptr;
    int count = 0;
    std::vector<const Precondition*> unmet;
};

struct SessionRecord
{
    std::string id;
    int migrated = 0;
    int skipped = 0;
    int failed = 0;
    std::vector<std::string> log;
};

// The program's migrations, what of them is due, and the runs since it was built. Message thread only.
// Definitions are added once, before any detection: `pending` points into `definitions`.
class Registry
{
public:
    void add (Definition definition);
    const Definition* find (const std::string& id) const;

    // Recomputes `pending`; tells the listeners when it changed.
    void refreshDetection();

    // Runs one migration under the shared lock when its scope asks for it, records and logs it,
    // refreshes detection and tells every listener.
    Result runDefinition (const Definition& definition, std::function<void (int, int)> progress, const Selection* selection);

    int addListener (std::function<void()> callback);
    void removeListener (int listenerId);
    void notify();

    std::vector<Definition> definitions;
    std::vector<PendingItem> pending;
    std::vector<SessionRecord> sessions;
    std::shared_ptr<Store> store;
    std::map<int, std::function<void()>> listeners;
    int nextListenerId = 1;

    // How a migration that needs a signed-in user asks for a sign-in: set by the open editor, empty
    // while none is open (the request then does nothing).
    std::function<void()> signInRequest;
    bool running = false;
};
} // namespace Migration
