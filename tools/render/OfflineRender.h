#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

class IXENLimiterAudioProcessor;

// The render tool's run of a signal through the processor, also run by the tests with the processor they
// link: the shipped tool's output must be what the tested processor gives.
struct OfflineRender
{
    struct Setting
    {
        juce::String id;
        float value = 0.0f;
    };

    // A parameter set as a host's automation would, at the first block that starts at or after `seconds`.
    struct Automation
    {
        double seconds = 0.0;
        Setting setting;
    };

    std::vector<Setting> settings;
    std::vector<Automation> automation;
    int blockSize = 512;
    bool realtime = false;   // render as a live host would, with the work the processor does only then

    // Sets the settings, prepares the processor at `rate` and runs `audio` (two channels) through it in
    // place, block by block. Returns the seconds the blocks took.
    double run (IXENLimiterAudioProcessor& processor, juce::AudioBuffer<float>& audio, double rate) const;
};
