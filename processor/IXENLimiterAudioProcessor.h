#pragma once

#include "processor/chain/BlockStatistics.h"
#include "processor/chain/BypassCrossfade.h"
#include "processor/chain/BypassLatencyRing.h"
#include "processor/chain/ChainLoadStatistics.h"
#include "processor/chain/LimiterChain.h"
#include "processor/chain/MessageThreadPoller.h"
#include "processor/parameters/ParameterUpdateManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class IXENLimiterAudioProcessor : public juce::AudioProcessor
{
public:
    IXENLimiterAudioProcessor();
    ~IXENLimiterAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    //==============================================================================
    // The limiter chain and its block driver.
    using PassResult = ::PassResult;
    using EnvelopeFollower = ::EnvelopeFollower;
    using SimpleLimiterState = ::SimpleLimiterState;
    using BiquadFilter = ::BiquadFilter;

    // Depth of a reset; each depth includes the ones below.
    enum ResetLevel : int32_t
    {
        resetNone = 0,      // nothing
        resetMinimal = 1,   // working buffers and delay lines, crossfade restarted
        resetMedium = 2,    // also the detectors and envelopes of every stage
        resetFull = 3       // also prepared again and every parameter re-applied
    };

    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    // keepSafetyLimiterState: the output hard safety keeps its state; fullRelease: the host's release.
    void releaseResources (bool keepSafetyLimiterState, bool fullRelease);

    // The chain pass of one block, on the block's own copy of the value record.
    void processBlockInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&, const MultibandParameterSnapshot&);
    void updateAllParameters (const MultibandParameterSnapshot& record) noexcept { limiterChain.updateAllParameters (record); }
    void feedBypassLatencyRing (const juce::AudioBuffer<float>& block) noexcept;

    // Requests towards the audio thread, from any thread; taken at the start of the next block.
    void requestReset (int depth, bool keepSafetyLimiterState = true) noexcept;
    void requestLevelingRestart() noexcept { levelingRestartRequested.store (true); }
    void requestParameterRefresh() noexcept { limiterChain.requestParameterRefresh(); }

    // Message thread: runs a preparation that a full reset left for it and reports a changed latency.
    void runPendingChainWork();
    void reportPendingLatency();

    ParameterUpdateManager& getUpdateManager() noexcept { return updateManager; }
    LimiterChain& getLimiterChain() noexcept { return limiterChain; }
    const BlockStatistics& getBlockStatistics() const noexcept { return blockStatistics; }
    BlockStatistics& getBlockStatistics() noexcept { return blockStatistics; }
    ChainLoadStatistics& getLoadStatistics() noexcept { return loadStatistics; }
    int getReportedLatencySamples() const noexcept { return reportedLatencySamples.load(); }
    bool isFullPreparationPending() const noexcept { return fullPreparationPending.load(); }

    // Input, then output: momentary, short-term, integrated, loudness range, true peak left and right.
    float getLoudnessReading (int index) const noexcept { return loudnessReadout[(size_t) index].load (std::memory_order_relaxed); }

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

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }

private:
    juce::AudioProcessorValueTreeState parameters;

    //==============================================================================
    // Limiter chain and block driver.
    void processOneBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void bypassOneBlock (juce::AudioBuffer<float>& buffer) noexcept;
    void takeResetRequest (int depth, bool keepSafetyLimiterState);
    void restartInputLeveling() noexcept;
    void passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept;
    void reportLatency (int latency);
    void meterInputLoudness (const juce::AudioBuffer<float>& dry, const MultibandParameterSnapshot& record) noexcept;
    void meterOutputLoudness (const juce::AudioBuffer<float>& processed, const MultibandParameterSnapshot& record) noexcept;
    void resetLoudnessReadout() noexcept;

    ParameterUpdateManager updateManager;
    LimiterChain limiterChain;
    BypassLatencyRing bypassRing;
    BypassCrossfade crossfade;
    BlockStatistics blockStatistics;
    ChainLoadStatistics loadStatistics;
    juce::AudioBuffer<float> workBuffer;
    bool wasBypassed = false;
    int preparedBlockSize = 0;
    double preparedSampleRate = 0.0;

    std::atomic<bool> chainRebuildInProgress { false };
    std::atomic<bool> resetRequested { false };
    std::atomic<int32_t> requestedResetLevel { resetFull };
    std::atomic<bool> resetIsSoft { true };
    std::atomic<bool> levelingRestartRequested { false };
    std::atomic<bool> fullPreparationPending { false };
    std::atomic<bool> shadowCallbacksSuppressed { false };
    std::atomic<bool> selfTestRunning { false };
    std::atomic<float> adaptDriveDb { 0.0f };

    std::atomic<int> stageOneLatencySamples { 0 }, pendingLatencySamples { 0 }, appliedLatencySamples { 0 };
    std::atomic<int> reportedLatencySamples { 0 };
    std::atomic<bool> latencyReportPending { false };

    std::array<std::atomic<float>, 12> loudnessReadout { -100.0f, -100.0f, -100.0f, 0.0f, -100.0f, -100.0f,
                                                         -100.0f, -100.0f, -100.0f, 0.0f, -100.0f, -100.0f };

    MessageThreadPoller chainWorkPoller { [this] { runPendingChainWork(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IXENLimiterAudioProcessor)
};
