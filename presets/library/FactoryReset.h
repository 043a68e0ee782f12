#pragma once

#include "presets/library/PresetLocations.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Puts every preset parameter, the adaptive input and the bypass switches back to their defaults,
// clears the preset tracking and forgets both stored graph layouts. Files on disk are not touched.
// The processor-side steps are hooks, so the reset runs on any parameter tree.
class FactoryReset
{
public:
    struct Hooks
    {
        std::function<void()> commitPendingHistoryRow;   // first: the edit still waiting keeps its own row
        std::function<void()> beginBulkChange;     // raise the history-suppression count
        std::function<void()> endBulkChange;
        std::function<void (PresetLocations::GraphPanel)> clearGraphLayoutDefault;
        std::function<void()> graphLayoutsChanged;
        std::function<void (const juce::String& id, float plainValue)> updateParameter;
        std::function<void()> requestFullReset;    // depth 3, soft flag cleared
        std::function<void (const juce::String& label)> commitHistoryRow;
        std::function<void (const juce::String& text)> setEssentialsReceipt;
    };

    static std::vector<juce::String> buildResetList();
    static void perform (juce::AudioProcessorValueTreeState& state, const Hooks& hooks);
};
