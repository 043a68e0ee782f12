#pragma once

#include "processor/parameters/ParameterUpdateManager.h"
#include "processor/shadow/ShadowParameterRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A private copy of the limiter chain that runs beside the live one on copies of each block, to measure
// how the adaptive leveling should set its gains. The owning processor feeds it value records through
// its parameter ring.
class IxenLimiterShadowProcessor : public juce::AudioProcessor
{
public:
    IxenLimiterShadowProcessor();
    ~IxenLimiterShadowProcessor() override;

    ShadowParameterRing& getParameterRing() noexcept { return parameterRing; }
    bool hasReceivedParameters() const noexcept { return receivedParameters; }

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    const juce::String getName() const override { return "Shadow"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    juce::AudioProcessorValueTreeState parameters;
    ParameterUpdateManager updateManager;
    ShadowParameterRing parameterRing;
    MultibandParameterSnapshot blockRecord;
    bool receivedParameters = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IxenLimiterShadowProcessor)
};
