#pragma once

#include "presets/library/PresetService.h"

#include <functional>

// The one road by which a listed preset reaches the processor, for the browser and the top bar's stepping
// alike: the reader of the preset's kind, the limiter type and control column its group implies, and the
// preset tracking. What belongs to the processor or the interface comes in as hooks; a kind whose hook is
// missing does not load. Message thread only.
class PresetLoader
{
public:
    struct Request
    {
        juce::File file;
        juce::String group;                  // the category it is listed under: "FULL_STATE", "SIMPLE_L2", "GRAPHS_FULL", "COLOR", ...
        juce::String name;                   // the listed name, marked as the current preset's
        bool applyImpliedParameters = true;  // the limiter type and control column of a group preset
    };

    struct Hooks
    {
        std::function<void()> requestWarmup;   // the chain's settling run, raised before a full-state load
        std::function<bool (PresetLocations::GraphPanel, const juce::String& layoutText)> applyGraphLayout;
        std::function<void()> graphLayoutsChanged;
        std::function<juce::Result (const juce::NamedValueSet& seeds)> applyColorTheme;   // a failure names why
        std::function<void()> commitPendingHistoryRow;   // before the load: the edit still waiting keeps its own row
        std::function<void (const juce::String& label)> commitHistoryRow;   // after a load that succeeded
    };

    // On success the preset is marked current (name, category, file, not edited) and the loaded state is
    // recorded as a history row, which the active state slot mirrors; a failure marks and records nothing.
    static PresetService::LoadResult load (const Request& request, juce::AudioProcessorValueTreeState& state, const Hooks& hooks);

    // After a limiter-stage, output or safety group: the stage's limiter type, the output algorithm and the
    // column button that shows the group's controls.
    static void applyImpliedParameters (const juce::String& group, juce::AudioProcessorValueTreeState& state);
};
