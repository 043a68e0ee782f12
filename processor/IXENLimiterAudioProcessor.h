#pragma once

#include "platform/NowPlayingInfo.h"
#include "processor/parameters/ParameterUpdateManager.h"
#include "processor/shadow/IxenLimiterShadowProcessor.h"
#include "ui/visualisation/IXENVisualizationEngine.h"
#include "ui/visualisation/SharedVisualization.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

// The hub of the system: one per plug-in instance or standalone window. Every panel, window and
// service receives it by reference together with its parameter tree.
class IXENLimiterAudioProcessor : public juce::AudioProcessor,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AudioProcessorParameter::Listener,
                                  private juce::ValueTree::Listener,
                                  private juce::AsyncUpdater
{
public:
    IXENLimiterAudioProcessor();
    ~IXENLimiterAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    //==============================================================================
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }

    // Shared by work the processor posts to the message thread: false once the processor is gone.
    std::shared_ptr<std::atomic<bool>> getAliveFlag() const noexcept { return aliveFlag; }

    juce::ChangeBroadcaster& getGraphDefaultsBroadcaster() noexcept { return graphDefaultsBroadcaster; }
    juce::ChangeBroadcaster& getPresetLibraryBroadcaster() noexcept { return presetLibraryBroadcaster; }

    NowPlayingInfo& getNowPlaying() noexcept { return nowPlaying; }
    juce::String getNowPlayingTitle() const;
    juce::String getNowPlayingArtist() const;
    void handleNowPlayingUpdate (const NowPlayingInfo::Metadata& metadata);
    bool consumeAnalysisArmRequest() noexcept { return adaptAnalysisArmed.exchange (false); }

    IXENVisualization::IXENVisualizationEngine* getVisualizationEngine() noexcept { return visualizationEngine.get(); }

    ParameterUpdateManager& getUpdateManager() noexcept { return updateManager; }

    static constexpr int numShadowProcessors = 3;
    IxenLimiterShadowProcessor* getShadowProcessor (int index) noexcept { return shadowProcessors[(size_t) index].get(); }

    // Parameters the processor does not listen to: its parameterChanged is never called for them.
    static const juce::StringArray& getUnobservedParameterIds();

    //==============================================================================
    // The visualisation rings, written once per frame by the audio thread.
    SharedVisualization::SharedVectorscopeBuffer vectorscopeBuffer;
    SharedVisualization::SharedFFTBuffer fftBuffer;
    SharedVisualization::SharedWaveformBuffer waveformBuffer;
    SharedVisualization::SharedMeterBuffer meterBuffer;
    SharedVisualization::SharedAdaptTimelineBuffer adaptTimelineBuffer;
    SharedVisualization::SharedPolarSampleBuffer polarSampleBuffer;
    SharedVisualization::SharedPolarLevelBuffer polarLevelBuffer;
    std::atomic<uint64_t> visualFrameCounter { 0 };

private:
    void handleAsyncUpdate() override;

    void setDefaultStateProperties();
    void registerParameterListeners();
    void unregisterParameterListeners();
    void seedLiveRecord();
    void createShadowProcessors();
    void destroyShadowProcessors();

    juce::ChangeBroadcaster graphDefaultsBroadcaster;
    juce::ChangeBroadcaster presetLibraryBroadcaster;
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

    juce::AudioProcessorValueTreeState parameters;

    NowPlayingInfo nowPlaying;
    std::atomic<std::shared_ptr<const juce::String>> nowPlayingTitle { std::make_shared<const juce::String>() };
    std::atomic<std::shared_ptr<const juce::String>> nowPlayingArtist { std::make_shared<const juce::String>() };
    std::atomic<bool> adaptAnalysisArmed { false };

    ParameterUpdateManager updateManager;
    std::array<ShadowParameterRing*, numShadowProcessors> shadowParameterRings {};

    bool parameterListenersRegistered = false;
    std::array<std::unique_ptr<IxenLimiterShadowProcessor>, numShadowProcessors> shadowProcessors;

    std::unique_ptr<IXENVisualization::IXENVisualizationEngine> visualizationEngine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IXENLimiterAudioProcessor)
};
