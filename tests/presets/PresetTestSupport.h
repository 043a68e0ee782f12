#pragma once

#include "presets/library/PresetLocations.h"
#include "support/TestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace presets_test
{
// Every parameter of the processor with its kind, range and default.
juce::AudioProcessorValueTreeState::ParameterLayout makeFixtureLayout();

// A processor that only holds a parameter tree of type "Parameters".
class TreeHolder : public juce::AudioProcessor
{
public:
    TreeHolder() : state (*this, nullptr, "Parameters", makeFixtureLayout()) {}

    const juce::String getName() const override { return "TreeHolder"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

// A parameter tree and a fresh shared folder with the preset library below it.
class PresetLibraryTest
{
public:
    PresetLibraryTest()
        : shared (brisolan::test::makeTemporaryFolder ("shared")),
          locations (PresetLocations::underSharedDirectory (shared))
    {
        locations.ensureDirectoriesExist();
    }

    juce::AudioProcessorValueTreeState& tree() { return holder.state; }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = holder.state.getParameter (id);
        jassert (found != nullptr);
        return *found;
    }

    float plain (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void setPlain (const juce::String& id, float value) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value)); }

    juce::File userFolder (const juce::String& group) const { return locations.limiter.getDirectoryForGroup (group, false); }

    TreeHolder holder;
    juce::File shared;
    PresetLocations locations;
};
} // namespace presets_test
