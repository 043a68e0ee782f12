#include "presets/library/FactoryReset.h"

#include "presets/library/PresetParameterGroups.h"
#include "presets/library/PresetTracking.h"

#include <algorithm>

namespace
{
template <typename Function, typename... Args>
void call (const Function& function, Args&&... args)
{
    if (function)
        function (std::forward<Args> (args)...);
}
} // namespace

std::vector<juce::String> FactoryReset::buildResetList()
{
    std::vector<juce::String> ids;
    const auto add = [&ids] (const juce::String& id) {
        if (std::find (ids.begin(), ids.end(), id) == ids.end())
            ids.push_back (id);
    };

    for (const auto& id : PresetParameterGroups::FULL_STATE_PARAMS)
        add (juce::String (id));
    for (const auto& id : PresetParameterGroups::ADAPT_GAIN_IN_PARAMS)
        add (juce::String (id));
    for (const char* id : { "bypass", "limiter_bypass", "attackReleaseScaleNew", "loudnessMeterEnabled" })
        add (id);
    for (const auto& id : PresetParameterGroups::PresetParameterGroupManager::getParameterGroup ("MACRO_PRESET").parameterIds)
        add (juce::String (id));
    return ids;
}

void FactoryReset::perform (juce::AudioProcessorValueTreeState& state, const Hooks& hooks)
{
    const auto ids = buildResetList();

    call (hooks.commitPendingHistoryRow);
    call (hooks.beginBulkChange);
    for (const auto& id : ids)
    {
        if (auto* parameter = state.getParameter (id))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
            parameter->endChangeGesture();
        }
    }
    call (hooks.endBulkChange);

    PresetTracking::clear (state.state);

    state.state.removeProperty ("graph_layout_full", nullptr);
    call (hooks.clearGraphLayoutDefault, PresetLocations::GraphPanel::full);
    state.state.removeProperty ("graph_layout_split", nullptr);
    call (hooks.clearGraphLayoutDefault, PresetLocations::GraphPanel::split);
    call (hooks.graphLayoutsChanged);

    for (const auto& id : ids)
        if (auto* parameter = state.getParameter (id))
            call (hooks.updateParameter, id, parameter->convertFrom0to1 (parameter->getValue()));

    call (hooks.requestFullReset);
    call (hooks.commitHistoryRow, juce::String ("Factory defaults"));
    call (hooks.setEssentialsReceipt, juce::String ("Factory defaults restored"));
    PresetTracking::clear (state.state);
}
