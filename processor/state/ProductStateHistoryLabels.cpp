#include "processor/state/ProductStateHistoryLabels.h"

#include <array>
#include <utility>

namespace ProductState
{
juce::String historyLabelForProperty (const juce::Identifier& property)
{
    static constexpr std::array<std::pair<const char*, const char*>, 11> mainHistoryProperties { {
        { "macro_router_state", "Macro routing" },
        { "currentPresetName", "Preset tracking" },
        { "currentPresetCategory", "Preset tracking" },
        { "currentPresetFilePath", "Preset tracking" },
        { "selectedPresetCategory", "Preset tracking" },
        { "persist_device_selection", "Device preference" },
        { "force_volume_slider", "Device preference" },
        { "selected_device_uuid", "Device preference" },
        { "selected_device_name", "Device preference" },
        { "cloud_sync_mode", "Cloud sync preference" },
        { "aiAgentMode", "AI mode" },
    } };

    const auto name = property.toString();

    if (name.startsWith ("macro_display_name_"))
        return "Macro routing";

    for (const auto& [key, label] : mainHistoryProperties)
        if (name == key)
            return label;

    return {};
}
} // namespace ProductState
