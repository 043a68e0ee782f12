#pragma once

#include "presets/migration/MigrationRegistry.h"
#include "processor/services/PresetFolderUpkeep.h"

namespace Migration
{
// The program's migrations of the shared preset folders, registered once with the file store that
// records their runs. Message thread only.
class Upkeep final : public PresetFolderUpkeep
{
public:
    explicit Upkeep (std::function<void()> presetsChanged);

    void runAutomatic() override;
    Registry& getRegistry() noexcept override { return registry; }

private:
    Registry registry;
};
} // namespace Migration
