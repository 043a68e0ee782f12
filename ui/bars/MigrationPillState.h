#pragma once

#include "presets/migration/MigrationRegistry.h"

#include <juce_core/juce_core.h>

// What the bottom bar's migration pill shows, worked out from the registry: hidden; waiting (ready when at
// least one waiting migration can run, else blocked); or done (automatic runs changed something the user has
// not looked at yet, and nothing waits). Only migrations the user may start (mode other than 0) count as
// waiting; only runs of the second automatic pass (mode 1) count as changes.
struct MigrationPillState
{
    enum class Kind
    {
        hidden,
        ready,
        blocked,
        done
    };

    Kind kind = Kind::hidden;
    int count = 0;        // pending items of the waiting migrations
    int newChanges = 0;   // runs with changes since resultsSeen

    bool isShown() const noexcept { return kind != Kind::hidden; }
    bool pulses() const noexcept { return kind == Kind::ready || kind == Kind::done; }

    // Texts in the current language.
    juce::String text() const;
    juce::String tooltip() const;

    static MigrationPillState compute (const Migration::Registry& registry, size_t resultsSeen);
};
