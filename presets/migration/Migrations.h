#pragma once

#include "presets/migration/MigrationContext.h"
#include "presets/migration/MigrationRegistry.h"

namespace Migration
{
// Adds the program's migrations: the automatic soft-column stale-copies clean-up, then the soft-column
// move, which needs the desktop and a signed-in user.
void registerAllMigrations (Registry& registry, const Context& context);

// Detection, then every due migration of mode 0 whose preconditions hold, then those of mode 1.
void refreshAndRunAutomatic (Registry& registry);

// Whether the account token file holds a non-empty "token" whose "expirationTime" (ms since 1970) has
// not passed. A missing, unreadable or malformed file means signed out.
bool isSignedInByTokenFile (const juce::File& tokenFile);
} // namespace Migration
