#pragma once

#include "processor/chain/DetectionMode.h"
#include "processor/chain/IxenSlidingMaxBank.h"
#include "processor/chain/LimiterStage.h"
#include "processor/chain/LookaheadRing.h"
#include "processor/chain/PassResult.h"
#include "processor/chain/PeakHoldStage.h"
#include "processor/chain/RunningAverageStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// One stage of the "ENHANCED" family: the look-ahead maximum (or, while warming up, its own window maximum
// with a peak hold), raised towards a running average of recent levels, linked with a bounded amount,
// followed by an envelope with 10-90 % attack and release times; the gain is 1 / envelope above 1.
class EnhancedLimiterFamily : public LimiterStage
{
public:
    EnhancedLimiterFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse);

    // Allocates: the look-ahead ring at `ringLength`, the hold and average rings at `workLength`.
    void reserve (int workLength, int ringLength = LookaheadRing::capacity);
    void setSampleRate (double newSampleRate) noexcept { sampleRate = (float) newSampleRate; }

    struct Settings
    {
        float threshold = 1.0f;
        float link = 0.0f;
        float driveGain = 1.0f;         // scales `outputs` only
        float averageWeight = 0.0f;
        float attackMs = 0.0f, releaseMs = 0.0f;
        int lookahead = 1;
        bool maxFilterOn = false;
        int maxFilterLength = 0;        // M, samples
        int holdSamples = 0;            // H
        int averageSize = 0;            // S, samples
        bool bufferDefense = true;
    };

    PassResult enhancedLocalFullSidechainPass (float left, float right, const Settings& settings) noexcept;

    // The chain's view of the stage: the block's settings, then one frame at a time.
    void setBlockSettings (const Settings& newSettings) noexcept { blockSettings = newSettings; }
    PassResult processFrame (float left, float right) noexcept override { return enhancedLocalFullSidechainPass (left, right, blockSettings); }

    // The same gains as processFrame frame after frame. Uses the gain arrays for the detector levels on the
    // way, so neither gain array may overlap the other channel's input.
    void processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept override;
    void prepare (double newSampleRate, int workLength, int ringLength) override
    {
        setSampleRate (newSampleRate);
        reserve (workLength, ringLength);
        preparedWorkLength = workLength;
    }
    void reset() noexcept override { resetSidechainState (preparedWorkLength); }

    // Rings cleared, detectors emptied, envelopes and hold state zeroed; the held lengths go back to the
    // largest the rings can serve.
    void resetSidechainState (int workLength) noexcept;
    void zeroRunningState() noexcept;                        // holds, sums and their positions

    // The lengths the parameters last asked for; a change starts the running state again.
    bool applyLengths (int maxFilterLength, int averageSize) noexcept;

    LookaheadRing ring;
    PeakHoldStage<2> hold;
    RunningAverageStage<2> average;
    std::array<float, 2> envelope {}, detectorLevels {};
    int warmupCounter = 0;
    int heldMaxFilterLength = 0, heldAverageSize = 0;

private:
    void updateCoefficients (const Settings& settings) noexcept;

    // Frames after the warm-up, with the state held in locals for the run. `held`: the peak hold gives the
    // peaks (shadow and max-filter mode).
    template <bool averaging, bool linking>
    void runFast (const float* left, const float* right, int numFrames, int window, IxenSlidingMax* detectors, bool held,
                  RunningAverageStage<2>::Run& averageRun, float* leftGains, float* rightGains) noexcept;

    // A run's envelopes and gains from the peaks in `leftGains` / `rightGains`, which they replace; the envelopes,
    // the last frame's levels and the average's state are left for the next run.
    template <bool averaging, bool linking>
    void followInLanes (int numFrames, RunningAverageStage<2>::Run& averageRun, float* leftGains, float* rightGains) noexcept;

    template <bool averaging, bool linking>
    void followEachChannel (int numFrames, RunningAverageStage<2>::Run& averageRun, float* leftGains, float* rightGains) noexcept;

    // One channel's magnitudes into the look-ahead ring and its detector, then replaced by their peaks: the
    // look-ahead maxima, or the peak hold's when `held`.
    void peaksOf (int channel, float* values, int numFrames, int window, IxenSlidingMax* detectors, bool held) noexcept;

    Settings blockSettings;
    int preparedWorkLength = 1;
    IxenSlidingMaxBank& bank;
    DetectionMode mode;
    float sampleRate = 44100.0f;

    float cachedAttackMs = -1.0f, cachedReleaseMs = -1.0f, cachedRate = 0.0f;
    float attackCoeff = 0.0f, releaseCoeff = 0.0f;
};
