#pragma once

#include "processor/chain/DelayLinePeakWindow.h"
#include "processor/chain/MultibandInputStage.h"
#include "processor/chain/MultibandLaneRing.h"
#include "processor/chain/MultibandTimingParameters.h"
#include "processor/chain/PassResult.h"
#include "processor/chain/SimpleLimiterFamily.h"

#include <array>
#include <cstdint>
#include <limits>

// The "SIMPLE" family's stage 1 over the four crossover bands: per lane the peak of the band over the
// look-ahead, a soft-knee gain computer in decibels against the band threshold, attack and release
// smoothing of the gain per band, and the gain link between the channels.
class SimpleMultibandLanes
{
public:
    static constexpr int numLanes = MultibandLaneRing::numLanes;

    // Allocates the ring at `laneLength` and room for look-ahead windows up to `peakCapacity` samples.
    void reserve (int peakCapacity, int laneLength = MultibandLaneRing::capacity);
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    struct Settings
    {
        SimpleLimiterFamily::Settings family;   // knee and link are read
        int lookahead = 1;                      // samples, at least 1
        bool scanWindow = false;                // the look-ahead before its floor of 1 was 2 or more
    };

    PassResult process (const MultibandInputs& inputs, const Settings& settings, const MultibandTimingParameters& timing,
                        bool spreadOn) noexcept;

    // Gains back to 0 dB; the coefficients are recomputed from the band times of the next pass.
    void resetSimpleMultibandSidechainState (const MultibandTimingParameters& timing) noexcept;
    void markCoefficientsStale() noexcept { recomputeCoefficients = true; }

    bool setLength (int numSamples) noexcept;   // true when the ring's length changed (cleared)
    void clearRing() noexcept;                  // samples to 0, positions zeroed
    void zeroPositions() noexcept;

    MultibandLaneRing ring;
    std::array<double, 4> attackCoeff {}, releaseCoeff {};
    std::array<double, numLanes> gainDb {};
    bool initialised = false;
    bool recomputeCoefficients = false;

private:
    void computeCoefficients (const MultibandTimingParameters& timing, bool spreadOn) noexcept;
    double riseCoefficient (double ms) const noexcept;
    void ringChanged() noexcept;

    double sampleRate = 44100.0;
    float kneeSeen = std::numeric_limits<float>::quiet_NaN();
    double belowKneeFactor = 0.0;   // times a band threshold: SimpleLimiterFamily::levelBelowKnee
    std::array<DelayLinePeakWindow, 4> peakWindows;   // one per band, a slot per channel
    uint64_t writeCount = 0;
};
