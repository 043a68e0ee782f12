#pragma once

#include "presets/library/PresetInfo.h"
#include "presets/library/PresetService.h"

#include <optional>

// Writes the current settings over one listed user preset, keeping its name, file and identity and
// raising its version; a limiter-stage preset also rewrites its twin.
class PresetResave
{
public:
    enum class Error
    {
        none,
        factoryPreset,
        notUserPreset,
        colourPreset,
        noParametersForGroup,
        noValidParameters,
        xmlFailed,
        writeFailed
    };

    enum class Kind
    {
        fullState,
        parameterGroup,
        graphs,
        colour
    };

    struct Outcome
    {
        bool succeeded() const { return error == Error::none; }

        Error error = Error::none;
        Kind kind = Kind::parameterGroup;
        int version = 0;
        int savedCount = 0;
        juce::String lookupKey;
        juce::String errorMessage;   // a failed write's path and the system's reason
        PresetService::SaveResult graphs;
        std::optional<PresetService::SyncSaveResult> twin;
    };

    static Outcome resave (const PresetInfo& info, juce::AudioProcessorValueTreeState& state, const PresetLocations& locations);

    // "SIMPLE_L1" -> "simple_l1" and the like; every other group keeps its id.
    static juce::String lookupKeyFor (const juce::String& group);
    static juce::String twinKeyFor (const juce::String& lookupKey);
};
