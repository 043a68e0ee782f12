/*
 * Sends a load request to one of four readers, chosen by the upper-cased group id: full state,
 * graph layout, colour theme, or a parameter group for everything else. Each route answers with a
 * LoadResult, and only its success flag decides whether the preset is then marked current and a
 * history row committed. A parameter group gets a second pass that sets type, algorithm and column
 * button parameters. The graph and colour routes hand what they read to a hook and do not receive
 * the parameter tree.
 */
#include "presets/library/PresetLoader.h"
#include "presets/library/PresetTracking.h"

#include "processor/state/ProductStateHistoryLabels.h"

namespace
{
// Matches upper-case ids only, so the caller converts the case first. The empty answer keeps "no
// panel" apart from GraphPanel::full and lets load go on to test the next kind.
std::optional<PresetLocations::GraphPanel> graphPanelOf (const juce::String& group)
{
    if (group == "GRAPHS_FULL")
        return PresetLocations::GraphPanel::full;
    if (group == "GRAPHS_SPLIT")
        return PresetLocations::GraphPanel::split;
    return std::nullopt;
}

PresetService::LoadResult loadFailure (const juce::String& message)
{
    PresetService::LoadResult result;
    result.errorMessage = message;
    return result;
}

PresetService::LoadResult loadGraphLayout (const juce::File& file, PresetLocations::GraphPanel panel, const PresetLoader::Hooks& hooks)
{
    if (! hooks.applyGraphLayout)
        return loadFailure ("Graph layouts cannot be loaded here: " + file.getFullPathName());

    const auto read = PresetService::readGraphsPresetLayout (file);
    if (! read.success)
        return loadFailure (read.errorMessage);

    // The layout goes to the panel of the folder it is listed in, whatever mode the file names.
    if (! hooks.applyGraphLayout (panel, read.layoutText))
        return loadFailure ("The file's graph layout cannot be read: " + file.getFullPathName());

    // Reached only once the panel has accepted the layout, so a refused layout announces no
    // change.
    if (hooks.graphLayoutsChanged)
        hooks.graphLayoutsChanged();

    PresetService::LoadResult result;
    result.success = true;
    return result;
}

PresetService::LoadResult loadColorTheme (const juce::File& file, const PresetLoader::Hooks& hooks)
{
    if (! hooks.applyColorTheme)
        return loadFailure ("Colour themes cannot be loaded here: " + file.getFullPathName());

    const auto read = PresetService::readColorPreset (file);
    if (! read.success)
        return loadFailure (read.errorMessage);

    if (const auto applied = hooks.applyColorTheme (read.seeds); applied.failed())
        return loadFailure (applied.getErrorMessage());

    PresetService::LoadResult result;
    result.success = true;
    result.appliedCount = read.seeds.size();
    return result;
}

// Takes a plain value such as a choice index and converts it, because setValueNotifyingHost
// expects 0 to 1. An id the tree does not hold is passed over silently.
void setPlain (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plainValue)
{
    if (auto* parameter = state.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}
} // namespace

PresetService::LoadResult PresetLoader::load (const Request& request, juce::AudioProcessorValueTreeState& state, const Hooks& hooks)
{
    const auto group = request.group.toUpperCase();
    PresetService::LoadResult result;

    // Must come before the readers change any parameter. It also runs before the outcome is known,
    // so a load that fails has still committed the waiting edit.
    if (hooks.commitPendingHistoryRow)
        hooks.commitPendingHistoryRow();

    if (group == "FULL_STATE")
    {
        if (hooks.requestWarmup)
            hooks.requestWarmup();
        result = PresetService::loadFullStatePreset (request.file, state);
    }
    else if (const auto panel = graphPanelOf (group))
    {
        result = loadGraphLayout (request.file, *panel, hooks);
    }
    else if (group == "COLOR")
    {
        result = loadColorTheme (request.file, hooks);
    }
    else
    {
        result = PresetService::loadParameterGroupPreset (request.file, request.group, state);
        // Runs after the file's values are in, so the implied values win over what the preset
        // stored for the same ids.
        if (result.success && request.applyImpliedParameters)
            applyImpliedParameters (group, state);
    }

    if (! result.success)
        return result;

    PresetTracking::markCurrent (state.state, request.name, group, request.file);

    // Loading the preset already marked current changes no tracking property and so records no row by
    // itself; the active slot would keep the state from before the load.
    if (hooks.commitHistoryRow)
        hooks.commitHistoryRow (ProductState::presetTrackingLabel);

    return result;
}

void PresetLoader::applyImpliedParameters (const juce::String& group, juce::AudioProcessorValueTreeState& state)
{
    // The position in this list is the value written to the type parameter, so the order must not
    // change. "STANDARD_L2" is index 2: it sets typeLimiter2Slot1 to 2 and pass2NavButton to 1,
    // while "STANDARD_L1" sets typeLimiter1Slot1 alone.
    const juce::StringArray families { "IXEN_PASS1", "SIMPLE", "STANDARD", "ENHANCED" };
    const auto upper = group.toUpperCase();

    for (int family = 0; family < families.size(); ++family)
    {
        if (upper == families[family] + "_L1")
            setPlain (state, "typeLimiter1Slot1", (float) family);

        if (upper == families[family] + "_L2")
        {
            setPlain (state, "typeLimiter2Slot1", (float) family);
            setPlain (state, "pass2NavButton", 1.0f);
        }
    }

    if (upper == "SOFT_COLUMN" || upper == "SOFT_LEGACY" || upper == "SOFT_MVP2")
        setPlain (state, "autoNavButton", 1.0f);

    // SOFT_COLUMN matches neither test: its column button is set, but the algorithm stays as the
    // load left it.
    if (upper == "SOFT_LEGACY")
        setPlain (state, "softSafetyAlgorithm", 0.0f);
    else if (upper == "SOFT_MVP2")
        setPlain (state, "softSafetyAlgorithm", 1.0f);

    if (upper == "SAFETY_COLUMN")
        setPlain (state, "safetyNavButton", 1.0f);
}
