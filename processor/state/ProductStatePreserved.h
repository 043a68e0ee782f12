#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

// Main-state properties that restoring a product-state row keeps from the live state: where the player
// stands, the engine choice and the editor's layout are not part of a slot.
namespace ProductStatePreserved
{
inline constexpr std::array<const char*, 15> kMainProperties {
    "player_playlist_index", "player_position_seconds", "player_selected_index", "player_panel_collapsed",
    "player_panel_nav_width", "player_panel_main_view", "player_panel_nav_playlist_index", "player_expanded",
    "cf_simple_pin", "core_engine", "graph_layout_full", "graph_layout_split", "ui_editor_right_column_width",
    "ui_editor_nav_collapsed_essentials", "ui_editor_nav_collapsed_advanced"
};

// Each preserved property's value in the tree, or nothing where the tree lacks it.
using Values = std::array<std::optional<juce::var>, kMainProperties.size()>;

Values remember (const juce::ValueTree& liveState);

// Sets each remembered property on the tree and removes the ones the live state lacked.
void restoreInto (juce::ValueTree& state, const Values& values);
} // namespace ProductStatePreserved
