#pragma once

#include "processor/adaptive/AdaptiveGainState.h"
#include "processor/shadow/AdaptiveEvalCaptureLanes.h"
#include "processor/shadow/PassScratchBuffer.h"
#include "processor/shadow/ShadowAnalysisResult.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

class MultibandParameterSnapshot;
class LaneLocalRmsMeter;

// The analysis half of a shadow processor: two evaluators (RMS levels and momentary loudness) that raise a
// trial input gain step by step during a session, the values they publish for the owning processor, their
// histories and the capture lanes every evaluation is recorded into.
//
// Everything here runs on the audio thread inside the owner's block, except that the published values may be
// read from any thread and the capture lanes are emptied by the owner's capture worker. Nothing allocates.
class ShadowAnalysis
{
public:
    enum SessionKind : uint8_t
    {
        noSession = 0,
        coldAnalysis = 1,       // lane A: from a freshly reset chain
        rampFromWarm = 2,       // lane B: ramps at once, after a warm-up
        analysisFromWarm = 3    // lane C: a full session on a warm chain
    };

    enum SessionState : int32_t
    {
        idle = 0,
        analysing = 1,
        complete = 3
    };

    // What one block hands to the analysis tail.
    struct BlockLevels
    {
        int numSamples = 0;
        float inputMomentaryLufs = -100.0f, outputMomentaryLufs = -100.0f;
        const LaneLocalRmsMeter* rmsMeter = nullptr;
        const juce::AudioBuffer<float>* gainReduction = nullptr;   // linear gain per frame and channel
        float inputPeak = 0.0f;
        // When set, the input peak is read from this buffer's first numSamples frames instead, and only on
        // a block that evaluates.
        const juce::AudioBuffer<float>* input = nullptr;
        float trialOffsetDb = 0.0f;                                // as it was during the block
        uint64_t blockStart = 0;
    };

    // Preparation: the RMS evaluator takes the rate; trial offset 0; analysis reset.
    void prepare (double sampleRate) noexcept;

    // Ends any session: evaluators, histories and published values back to their start. The trial offset,
    // the session id, the held capture lane with its frames and the sample position stay.
    void reset() noexcept;

    // A session of the given kind at the given rate (a rate of 0 keeps the evaluators' intervals).
    void beginSession (SessionKind kind, double sampleRate) noexcept;

    // Clears the analysis and the trial offset without starting a session.
    void beginWarmup (double sampleRate) noexcept;

    // Keeps the RMS evaluator's rate; for a full release.
    void resetKeepingRate() noexcept;

    // The analysis tail of one processed block while input leveling is on.
    void runTail (const MultibandParameterSnapshot& record, const BlockLevels& levels) noexcept;

    ShadowAnalysisResult getResult() const noexcept;

    float getTrialOffsetDb() const noexcept { return trialOffsetDb.load(); }
    void setTrialOffsetDb (float db) noexcept { trialOffsetDb.exchange (db); }
    uint64_t advanceSamplePosition (int numSamples) noexcept;   // returns the block start

    bool isActive() const noexcept { return active.load(); }
    bool isCompleted() const noexcept { return completed.load(); }

    const AdaptiveGainState& getRmsEvaluator() const noexcept { return rmsEvaluator; }
    const AdaptiveGainState& getMomentaryEvaluator() const noexcept { return momentaryEvaluator; }
    const PassScratchBuffer& getRmsHistory() const noexcept { return rmsHistory; }
    const PassScratchBuffer& getMomentaryHistory() const noexcept { return momentaryHistory; }
    AdaptiveEvalCaptureLanes& getCaptureLanes() noexcept { return captureLanes; }
    uint8_t getSessionKind() const noexcept { return sessionKind; }

private:
    static float inputPeakOf (const BlockLevels& levels) noexcept;
    void applySettings (const MultibandParameterSnapshot& record) noexcept;
    bool evaluationDue (int numSamples) noexcept;
    void clearPublished (int32_t evaluatorPhase) noexcept;
    void resetEvaluators (double sampleRate) noexcept;
    void writeFrame (const MultibandParameterSnapshot& record, const BlockLevels& levels, float rmsIn, float rmsOut,
                     float peak, float gainReductionDb) noexcept;
    void publish (float rmsInputDb) noexcept;
    void completeOrProgress() noexcept;

    AdaptiveGainState rmsEvaluator, momentaryEvaluator;
    std::atomic<float> trialOffsetDb { 0.0f };

    std::atomic<bool> active { false };
    std::atomic<float> rmsDriveDb { 0.0f };
    std::atomic<float> progress { 0.0f };
    std::atomic<int32_t> rampEvaluations { 0 };
    std::atomic<float> inputLevelDb { -100.0f };
    std::atomic<int32_t> sessionState { idle };
    std::atomic<bool> completionLatch { false };
    std::atomic<bool> completed { false };
    std::atomic<int32_t> rmsPhase { 0 };
    std::atomic<uint64_t> sessionId { 0 };
    std::atomic<bool> peakGateEngaged { false };
    std::atomic<float> momentaryDriveDb { 0.0f };
    std::atomic<int32_t> momentaryPhase { 0 };
    std::atomic<float> rmsVelocity { 0.0f }, rmsAcceleration { 0.0f };
    std::atomic<float> momentaryVelocity { 0.0f }, momentaryAcceleration { 0.0f };

    PassScratchBuffer rmsHistory, momentaryHistory;
    AdaptiveEvalCaptureLanes captureLanes;
    uint8_t sessionKind = noSession;
    int32_t evaluationIndex = 0;
    uint64_t samplePosition = 0;
};
