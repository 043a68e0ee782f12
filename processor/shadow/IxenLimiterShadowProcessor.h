#pragma once

#include "processor/chain/LimiterChain.h"
#include "processor/loudness/MomentaryLoudnessMeter.h"
#include "processor/parameters/ParameterUpdateManager.h"
#include "processor/services/ProcessServicesHold.h"
#include "processor/shadow/LaneLocalRmsMeter.h"
#include "processor/shadow/ShadowAnalysis.h"
#include "processor/shadow/ShadowParameterRing.h"
#include "processor/state/ResetLevel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// A private copy of the limiter chain that runs beside the live one on copies of each block, to measure how
// the adaptive leveling should set its gains. The owning processor feeds it value records through its
// parameter ring, prepares, releases and resets it through its lifecycle callbacks and runs it inside its own
// audio callback. No host ever sees it: it has no parameters, state, editor or MIDI of its own.
//
// Threads: construction, destruction, prepareToPlay, a full release and runPendingPreparation run on the
// message thread while the owner processes no block (its callback lock). processBlock, the session starts,
// performDeepReset and the direct resets run on the owner's audio thread. The request functions may be called
// from any thread; the shadow carries them out at the start of its next block (or of its next session start),
// so a reset never interleaves with a block.
class IxenLimiterShadowProcessor : public juce::AudioProcessor,
                                   public juce::AudioProcessorValueTreeState::Listener
{
public:
    using LaneLocalRmsMeter = ::LaneLocalRmsMeter;

    IxenLimiterShadowProcessor();
    ~IxenLimiterShadowProcessor() override;

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override { releaseResources (false, true); }
    void releaseResources (bool keepSafetyEnvelope, bool fullRelease);
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    const juce::String getName() const override { return "Brisolan Limiter"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.02; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override { destData.reset(); }
    void setStateInformation (const void*, int) override {}

    // No parameter tree has a shadow as listener.
    void parameterChanged (const juce::String&, float) override {}

    //==============================================================================
    // Lifecycle, driven by the owner.

    // The owner's preparation. Nothing runs a shadow while the owner's leveling is off, so then the shadow
    // only takes the rate and leaves its storage pending until askForStorage(); the message thread prepares
    // it as any pending preparation.
    void prepareForOwner (double sampleRate, int samplesPerBlock, bool levelingOn);
    // Audio thread: the owner's leveling is on; a preparation left for it becomes due.
    void askForStorage() noexcept
    {
        if (storageDeferred.load (std::memory_order_relaxed) && ! storageAsked.load (std::memory_order_relaxed))
            storageAsked.store (true, std::memory_order_relaxed);
    }

    // Audio thread. Depth 3 leaves the new preparation to the message thread (runPendingPreparation) and
    // processes nothing until it has run; meanwhile the audio thread keeps off the chain, so that the
    // message thread can prepare it first without the owner's callback lock (prepareChainAhead).
    void performDeepReset (bool keepSafetyEnvelope, ResetLevel level) noexcept;
    // A preparation the message thread is to run: one left for the leveling only once it was asked for.
    bool isPreparationPending() const noexcept
    {
        return preparationPending.load() && (! storageDeferred.load() || storageAsked.load());
    }
    void prepareChainAhead();       // message thread, while the preparation is pending, without the callback lock
    void runPendingPreparation();   // message thread, owner's callback lock held

    // Audio thread, or while no block runs.
    void resetLocalDspRuntimeState() noexcept;
    void resetAllLoudnessMeters() noexcept;
    void restartLeveling() noexcept;   // analysis, runtime state, trial gain, meters

    // Any thread: carried out at the start of the next block.
    void requestAnalysisReset() noexcept { analysisResetRequested.store (true); }
    void requestLevelingRestart() noexcept { levelingRestartRequested.store (true); }
    void requestWarmup() noexcept { warmupRequested.store (true); }

    //==============================================================================
    // Analysis sessions, audio thread.
    void beginShadowAnalysisSession() noexcept;         // lane A: cold chain
    void beginShadowWarmupSession() noexcept;           // chain runs warm, nothing measured
    void beginShadowRampFromWarmState() noexcept;       // lane B: ramps at once from the warm chain
    void beginShadowAnalysisFromWarmState() noexcept;   // lane C: full session, chain, ring and meters kept
    void resetShadowAnalysisState (const char* reason) noexcept;

    ShadowAnalysisResult getShadowAnalysisResult() const noexcept { return analysis.getResult(); }

    //==============================================================================
    ShadowParameterRing& getParameterRing() noexcept { return parameterRing; }
    AdaptiveEvalCaptureLanes& getCaptureLanes() noexcept { return analysis.getCaptureLanes(); }
    const ShadowAnalysis& getAnalysis() const noexcept { return analysis; }
    const LimiterChain& getLimiterChain() const noexcept { return *chain; }
    LimiterChain& getLimiterChain() noexcept { return *chain; }
    const LaneLocalRmsMeter& getRmsMeter() const noexcept { return rmsMeter; }
    const MultibandParameterSnapshot& getReceivedSnapshot() const noexcept { return receivedSnapshot; }
    bool hasReceivedParameters() const noexcept { return snapshotReceived; }
    float getTrialInputGainOffsetDb() const noexcept { return analysis.getTrialOffsetDb(); }

    // False before the first preparation and once an allocation failed inside the shadow, until a later
    // preparation succeeds. Such a shadow returns every block untouched and measures nothing. Any thread.
    bool isOperational() const noexcept { return prepared.load() && ! failed.load(); }

    // 0 idle, 1 requested, 2 settling (see processBlock).
    int getSettleState() const noexcept { return settleState.load(); }

    // How often the chain's whole-record application ran because a chain field changed.
    int getParameterApplications() const noexcept { return parameterApplications; }

private:
    void processBlockInternal (juce::AudioBuffer<float>& buffer) noexcept;
    void takePendingRequests() noexcept;
    void emptyParameterRing() noexcept;
    void advanceSettle (int numSamples) noexcept;
    void rewindLookaheadPositions() noexcept;
    void takeParameters() noexcept;
    void prepareChain (double sampleRate, int samplesPerBlock);
    void prepareChainStorage (double sampleRate, int samplesPerBlock);

    const std::unique_ptr<ProcessServicesHold> servicesHold = holdProcessServices();
    juce::AudioProcessorValueTreeState parameters;
    ParameterUpdateManager updateManager;
    ShadowParameterRing parameterRing;
    MultibandParameterSnapshot receivedSnapshot;
    bool snapshotReceived = false;
    uint64_t chainFingerprint = ~uint64_t { 0 };   // all bits set, so the first intake always applies
    uint64_t bandFingerprint = ~uint64_t { 0 };
    int parameterApplications = 0;

    std::unique_ptr<LimiterChain> chain = std::make_unique<LimiterChain> (DetectionMode::shadow);
    LaneLocalRmsMeter rmsMeter;
    IXEN_LoudnessMomentary::MomentaryLoudnessMeter inputMeter, outputMeter;
    ShadowAnalysis analysis;

    std::atomic<bool> reconfiguring { false };
    std::atomic<bool> prepared { false };
    std::atomic<bool> failed { false };
    std::atomic<bool> preparationPending { false };
    std::atomic<bool> storageDeferred { false }, storageAsked { false };
    bool chainPreparedAhead = false;   // message thread
    std::atomic<bool> analysisResetRequested { false };
    std::atomic<bool> levelingRestartRequested { false };
    std::atomic<bool> warmupRequested { false };

    std::atomic<int> settleState { 0 };
    int settleCounter = 0, settleLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IxenLimiterShadowProcessor)
};
