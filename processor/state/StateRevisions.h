#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// One-time corrections of loaded state, each keyed by a revision property holding a dated text. A state that
// carries another text (or none) is corrected once and then carries the current text.
namespace StateRevisions
{
inline constexpr const char* graphLayoutDefaultsProperty = "graph_layout_defaults_revision";
inline constexpr const char* graphLayoutDefaults = "2026-09-30-split-column-width-600-v1";
inline constexpr const char* forcedStateDefaultsProperty = "forced_state_defaults_revision";
inline constexpr const char* forcedStateDefaults = "2026-07-03-factory-drive-mode-default-v1";

struct Applied
{
    bool graphLayoutDefaults = false;
    bool forcedStateDefaults = false;
};

// A state this version saves is already in its corrected form, so it carries the current texts; without
// them the next load would correct a value the user chose since.
void markAsCurrent (juce::ValueTree& stateToSave);

// resetFactoryDriveMode returns "factory_drive_mode" to its default; the caller decides how it reaches the
// host.
Applied apply (juce::ValueTree state, const std::function<void()>& resetFactoryDriveMode);
} // namespace StateRevisions
