#pragma once

#include "processor/chain/DetectionMode.h"
#include "processor/chain/EnhancedLimiterFamily.h"
#include "processor/chain/MultibandInputStage.h"
#include "processor/chain/MultibandLaneRing.h"
#include "processor/chain/MultibandTimingParameters.h"
#include "processor/chain/PassResult.h"
#include "processor/chain/PeakHoldStage.h"
#include "processor/chain/RunningAverageStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// The "ENHANCED" family's stage 1 over the four crossover bands: the lane's look-ahead maximum (while warming
// up, its own window maximum with a peak hold), raised towards a running average of recent levels, linked
// per band, followed by an envelope with 10-90 % attack and release times per band.
class EnhancedMultibandLanes
{
public:
    static constexpr int numLanes = MultibandLaneRing::numLanes;

    EnhancedMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse);

    // Allocates: the look-ahead ring at `laneLength`, the hold and average rings at `workLength`.
    void reserve (int workLength, int laneLength = MultibandLaneRing::capacity);
    void setSampleRate (double newSampleRate) noexcept { sampleRate = (float) newSampleRate; }

    // The attack and release coefficients of the band times, once per block.
    void setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept;

    PassResult process (const MultibandInputs& inputs, const EnhancedLimiterFamily::Settings& settings, bool spreadOn) noexcept;

    // Rings cleared, their detectors emptied, lane states zeroed, warm-up restarted; the held lengths go back
    // to `workLength`.
    void resetSidechainState (int workLength) noexcept;
    void zeroLaneStates() noexcept;   // positions, holds, sums, envelopes

    // The lengths the parameters last asked for; a change starts the running state again.
    bool applyLengths (int maxFilterLength, int averageSize) noexcept;

    MultibandLaneRing ring;
    PeakHoldStage<numLanes> hold;
    RunningAverageStage<numLanes> average;
    alignas (16) std::array<float, numLanes> envelope {};
    int warmupCounter = 0;
    int heldMaxFilterLength = 0, heldAverageSize = 0;

private:
    IxenSlidingMaxBank& bank;
    DetectionMode mode;
    float sampleRate = 44100.0f;
    alignas (16) std::array<float, numLanes> attackCoeff {};
    alignas (16) std::array<float, numLanes> releaseCoeff {};
};
