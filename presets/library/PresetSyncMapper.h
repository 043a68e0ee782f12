#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

// Pairs of stage-1 and stage-2 parameter ids, for the twin of a limiter-stage preset. An empty twin
// id means the stage-2 parameter has no stage-1 source.
class PresetSyncMapper
{
public:
    static const PresetSyncMapper& getInstance();

    std::unordered_map<juce::String, juce::String> stage1ToStage2;
    std::unordered_map<juce::String, juce::String> stage2ToStage1;

private:
    PresetSyncMapper();
};
