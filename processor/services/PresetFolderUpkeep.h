#pragma once

#include <functional>
#include <memory>

namespace Migration
{
class Registry;
}

// The one-time corrections of the shared preset folders. The processor starts one set of them when it is
// built and runs the automatic ones again after a state load; the preset service provides the set.
// Message thread only.
class PresetFolderUpkeep
{
public:
    virtual ~PresetFolderUpkeep() = default;

    // Detection, then every due automatic correction whose preconditions hold.
    virtual void runAutomatic() = 0;

    // The corrections themselves, for the panels that show and run them.
    virtual Migration::Registry& getRegistry() noexcept = 0;
};

// presetsChanged is called on the message thread when a correction changed the preset folders.
std::unique_ptr<PresetFolderUpkeep> makePresetFolderUpkeep (std::function<void()> presetsChanged);
