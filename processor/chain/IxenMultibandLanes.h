#pragma once

#include "processor/chain/DetectionMode.h"
#include "processor/chain/IxenMaxFilter.h"
#include "processor/chain/IxenPassOneFamily.h"
#include "processor/chain/MultibandInputStage.h"
#include "processor/chain/MultibandLaneRing.h"
#include "processor/chain/MultibandTimingParameters.h"
#include "processor/chain/PassResult.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The "IXEN_PASS1" family's stage 1 over the four crossover bands: per lane (band and channel) the
// look-ahead peak relative to the band threshold, an optional detector low-pass, the channel link per band,
// and a one-pole envelope with the band's attack and release; the gain is 1 / envelope above 1. The
// detector low-pass shares the single-band stage's coefficient set; the warm-up counter is the stage's.
class IxenMultibandLanes
{
public:
    static constexpr int numLanes = MultibandLaneRing::numLanes;

    IxenMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse,
                        juce::dsp::IIR::Coefficients<float>::Ptr smoothingCoefficients);

    void reserve (int laneLength = MultibandLaneRing::capacity);   // allocates the ring and max-filter capacity
    void setSampleRate (double newSampleRate) noexcept { sampleRate = (float) newSampleRate; }

    // The band times into the followers; with the spread off every lane takes band 0's. A time <= 0 keeps
    // the coefficient. Once per block.
    void setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept;
    void setEnvelopeTimes (float attackMs, float releaseMs) noexcept;   // all eight followers

    PassResult process (const MultibandInputs& inputs, const IxenPassOneFamily::Settings& settings, bool spreadOn,
                        int& warmupCounter) noexcept;

    // process for `numFrames` frames (at most maxRun) in turn, each frame's result into results[i]. Where the ring
    // takes the run, each lane's ring and detector take the run's values at once.
    static constexpr int maxRun = 64;
    void processRun (const MultibandInputs* const* frames, int numFrames, const IxenPassOneFamily::Settings& settings, bool spreadOn,
                     int& warmupCounter, PassResult* results) noexcept;

    void resetLookahead() noexcept;                          // ring cleared, its detectors emptied, positions zeroed
    void setUpMaxFilters (int length, int hold);
    void clearMaxFilterHistories() noexcept;
    void resetSmoothingFilters() noexcept;
    void zeroEnvelopes() noexcept;

    MultibandLaneRing ring;

    // The lanes' envelope followers, field by field so that the lanes step side by side.
    struct Followers
    {
        alignas (16) std::array<float, numLanes> envelope {};
        alignas (16) std::array<float, numLanes> attackCoeff {};
        alignas (16) std::array<float, numLanes> releaseCoeff {};
    };

    Followers followers;
    std::array<IxenMaxFilter, numLanes> maxFilters;

private:
    // A frame's peaks into detector levels: relative to the band thresholds, through the detector low-pass, linked.
    void detectorLevels (std::array<float, numLanes>& levels, const MultibandInputs& inputs, const IxenPassOneFamily::Settings& settings) noexcept;
    // The part of a frame after the peaks: its detector levels and the envelopes.
    void finishFrame (std::array<float, numLanes>& levels, const MultibandInputs& inputs, const IxenPassOneFamily::Settings& settings,
                      PassResult& result) noexcept;

    IxenSlidingMaxBank& bank;
    DetectionMode mode;
    float sampleRate = 44100.0f;
    std::array<juce::dsp::IIR::Filter<float>, numLanes> smoothingFilters;
};
