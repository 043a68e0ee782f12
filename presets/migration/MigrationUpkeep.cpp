/*
 * Connects the shared-folder migrations to the program: the constructor fills a context and
 * registers the definitions with it, and `runAutomatic` later runs those that are due.
 */
#include "presets/migration/MigrationUpkeep.h"

#include "platform/files/PathConstants.h"
#include "presets/migration/MigrationFileStore.h"
#include "presets/migration/Migrations.h"

namespace Migration
{
Upkeep::Upkeep (std::function<void()> presetsChanged)
{
    Context context;
    context.productName = "Brisolan Limiter";
    context.isDesktop = true;
    context.isSignedIn = [] { return isSignedInByTokenFile (PathConstants::getPaidTokenDataFile()); };
    // `signInRequest` is looked up at each call, so an editor opened after construction is still
    // reached. The captured `this` ties the callback to this object's address.
    context.requestSignIn = [this]
    {
        if (registry.signInRequest)
            registry.signInRequest();
    };
    context.presetsChanged = std::move (presetsChanged);

    registry.store = std::make_shared<FileStore> (context.productName);
    registerAllMigrations (registry, context);
}

void Upkeep::runAutomatic()
{
    refreshAndRunAutomatic (registry);
}
} // namespace Migration

std::unique_ptr<PresetFolderUpkeep> makePresetFolderUpkeep (std::function<void()> presetsChanged)
{
    return std::make_unique<Migration::Upkeep> (std::move (presetsChanged));
}
