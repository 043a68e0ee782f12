#pragma once

#include "processor/adaptive/AdaptiveAnalysisSummary.h"
#include "processor/adaptive/AdaptiveGainState.h"
#include "processor/shadow/ShadowAnalysisResult.h"
#include "processor/visualisation/SharedVisualization.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

class IxenLimiterShadowProcessor;
class MultibandParameterSnapshot;
struct ShadowLifecycleCallbacks;

// The adaptive input leveling: finds, track by track, the input drive at which the limiter chain stops gaining
// loudness and applies it as the processor's adaptive drive. It measures on three shadow processors (lanes A,
// B and C) that run on copies of the input: lane A makes the first pass; in the slow mode lanes B and C make
// two more and the drive is a weighted average of five pass results; in the fast mode lane A alone decides.
//
// The lane steps run on the audio thread inside the processor's block; prepare() and release() while no block
// runs. The members below are atomics that the interface and the capture worker read; the capture worker
// also writes the re-derived drive and the capture requests.
class AdaptiveInputLeveling
{
public:
    static constexpr int numLanes = 3;

    // reDeriveRequested is the flag the parameter side raises for a changed derivation setting; the leveling
    // clears it with every analysis reset and session start, and the capture worker takes it.
    AdaptiveInputLeveling (std::atomic<float>& appliedDriveDb, std::atomic<bool>& analysisArmed,
                           std::atomic<bool>& reDeriveRequested, const ShadowLifecycleCallbacks& callbacks,
                           const std::atomic<bool>& callbacksSuppressed);

    // Lanes A, B and C; B and C may be null. Set while no block runs.
    void setLanes (IxenLimiterShadowProcessor* laneA, IxenLimiterShadowProcessor* laneB, IxenLimiterShadowProcessor* laneC) noexcept;
    IxenLimiterShadowProcessor* getLane (int index) const noexcept { return lanes[(size_t) index]; }

    // While no block runs. Sizes the lanes' input copies (allocates); the evaluators take the rate; the
    // applied drive returns to 0 and the analysis is reset.
    void prepare (double sampleRate, int numChannels, int maximumBlockSize);
    void release (bool fullRelease) noexcept;

    // Audio thread, processor's leveling restart: evaluators, analysis and applied drive back to the start.
    // The analysis reset inside reaches no shadow: the caller suppresses the callbacks around it.
    void restart() noexcept;

    // The analysis reset: ends any session, keeps the applied drive. Audio thread, or while no block runs.
    void resetAnalysis() noexcept;

    // Any thread: a changed derivation setting; the capture worker re-derives the decided drive.
    void requestReDerivation() noexcept { adaptReDeriveRequested.store (true); }

    // Audio thread, one block: before the chain pass (arming, warm-up countdowns, which lanes run and their
    // input copies, a re-derived drive), at the end of the chain pass (an armed session starts) and after
    // it (the running lanes process their copies and the leveling moves on).
    void beforeChainPass (const MultibandParameterSnapshot& record, const juce::AudioBuffer<float>& input, bool realtime) noexcept;
    void endOfChainPass (const MultibandParameterSnapshot& record) noexcept;
    void afterChainPass (const MultibandParameterSnapshot& record) noexcept;

    // Audio thread, once per chain pass: the leveling's state for the adaptive timeline, the frame index left
    // to the caller. Takes the block's events (the evaluator's peak-gate latch, the decision event).
    SharedVisualization::AdaptSample takeTimelineSample (const MultibandParameterSnapshot& record) noexcept;

    // Which lanes ran in the last block: bit 0 lane A, bit 1 lane B, bit 2 lane C.
    int getLanesRun() const noexcept { return lanesRun.load(); }
    double getSampleRate() const noexcept { return sampleRate.load(); }

    // Capture worker.
    void publishReDerivedDrive (float driveDb) noexcept;

    //==============================================================================
    enum SlowStage : int
    {
        noStage = 0,
        laneAPass = 1,
        laneBRamp = 2,
        laneCPass = 3,
        decided = 5
    };

    enum Decision : int
    {
        noDecision = 0,
        analysing = 1,
        driveDecided = 3
    };

    enum TimelineSource : int
    {
        noSource = 0,
        sessionStarted = 1,
        weightedDecision = 2,
        reDerived = 3
    };

    struct LaneReadout
    {
        std::atomic<float> rmsDriveDb { 0.0f }, momentaryDriveDb { 0.0f };
        std::atomic<float> rmsAcceleration { 0.0f }, momentaryAcceleration { 0.0f };
        std::atomic<int> rmsEvaluations { 0 };
        void clear() noexcept;
        void publish (const ShadowAnalysisResult& result) noexcept;
    };

    std::atomic<float>& adaptDriveDb;
    std::atomic<bool>& adaptAnalysisArmed;
    std::atomic<bool> adaptAnalysisActive { false };
    std::atomic<bool> adaptSessionStarted { false };
    std::atomic<float> adaptLaneDriveDb { 0.0f };
    std::atomic<float> adaptUnscaledDriveDb { 0.0f };
    std::atomic<int> adaptLanePhase { 0 };
    std::atomic<int> adaptDecision { noDecision };
    std::atomic<bool> adaptDecisionEvent { false };
    std::atomic<uint64_t> adaptDecidedSessionId { 0 };
    std::atomic<uint64_t> laneADecidedSessionId { 0 };   // lane A's own session id when lane A decided (0 none)
    std::atomic<int> adaptSlowStage { noStage };
    std::atomic<bool> laneBWarming { false }, laneBRamping { false };
    std::atomic<int> laneBWarmupCountdown { 0 }, laneCWarmupCountdown { 0 };
    LaneReadout reportedLane, laneBReadout, laneCReadout;
    std::atomic<float> passAMomentaryDriveDb { 0.0f };
    std::atomic<float> passBRmsDriveDb { 0.0f }, passBMomentaryDriveDb { 0.0f };
    std::atomic<float> passCRmsDriveDb { 0.0f }, passCMomentaryDriveDb { 0.0f };
    std::atomic<uint64_t> passASessionId { 0 }, passBSessionId { 0 }, passCSessionId { 0 };
    std::atomic<bool> passARecorded { false }, passBRecorded { false }, passCRecorded { false };
    std::atomic<bool> laneBRaisedDrive { false };
    std::atomic<int> adaptTimelineSource { noSource };
    std::atomic<bool> captureResetRequested { false };
    std::atomic<bool>& adaptReDeriveRequested;
    std::atomic<bool> adaptReDerivedReady { false };
    std::atomic<float> adaptReDerivedDriveDb { 0.0f };

    // Every completed pass of the lanes, folded in once each. Audio thread.
    const AdaptiveAnalysisSummary& getAnalysisSummary() const noexcept { return analysisSummary; }

    // The processor's own evaluators: never evaluated, reset with the leveling; the timeline shows A's phase.
    AdaptiveGainState processorGainStateA, processorGainStateB;

private:
    // A lane counts only while its shadow works: a shadow whose preparation failed measures nothing.
    bool hasLane (int index) const noexcept;
    void emptyLaneRings() noexcept;
    void clearSlowState() noexcept;
    void clearPasses() noexcept;
    void clearDerivedState() noexcept;
    void leaveTheDecisionToLaneA() noexcept;
    void chooseLanes (const MultibandParameterSnapshot& record, int numSamples, bool realtime) noexcept;
    void countDownWarmup (std::atomic<int>& countdown, int laneIndex, int numSamples) noexcept;
    void applyReDerivedDrive (const MultibandParameterSnapshot& record) noexcept;
    void startSession (const MultibandParameterSnapshot& record) noexcept;
    void raise (float laneDriveDb) noexcept;
    void runLaneA (const MultibandParameterSnapshot& record, bool slowMode) noexcept;
    void runLaneB (const MultibandParameterSnapshot& record) noexcept;
    void runLaneC (const MultibandParameterSnapshot& record) noexcept;
    void recordPassA (const ShadowAnalysisResult& laneA) noexcept;
    void startLaneC() noexcept;
    void tryFinalDecision (const MultibandParameterSnapshot& record) noexcept;
    void publishReportedLane (const ShadowAnalysisResult& lane) noexcept;
    void processLane (int index) noexcept;
    void foldCompletedPass (int index) noexcept;

    const ShadowLifecycleCallbacks& callbacks;
    const std::atomic<bool>& callbacksSuppressed;
    std::array<IxenLimiterShadowProcessor*, numLanes> lanes {};
    std::array<juce::AudioBuffer<float>, numLanes> laneInputs;
    std::array<bool, numLanes> laneRuns {};
    std::array<uint64_t, numLanes> foldedSessionIds {};
    AdaptiveAnalysisSummary analysisSummary;
    int preparedChannels = 0, preparedSamples = 0;
    juce::MidiBuffer emptyMidi;
    std::atomic<int> lanesRun { 0 };
    std::atomic<double> sampleRate { 0.0 };
};
