#pragma once

#include "processor/chain/BiquadFilter.h"
#include "processor/chain/DetectionMode.h"
#include "processor/chain/IxenMaxFilter.h"
#include "processor/chain/MultibandInputStage.h"
#include "processor/chain/MultibandLaneRing.h"
#include "processor/chain/MultibandTimingParameters.h"
#include "processor/chain/PassResult.h"
#include "processor/chain/StandardLimiterFamily.h"

#include <array>

// The "STANDARD" family's stage 1 over the four crossover bands: the IXEN lane detector with the band
// times made programme-dependent by each lane's crest factor, and a second-order low-pass between the
// envelope and the gain.
class StandardMultibandLanes
{
public:
    static constexpr int numLanes = MultibandLaneRing::numLanes;

    StandardMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse);

    void reserve (int laneLength = MultibandLaneRing::capacity);
    void setSampleRate (double newSampleRate) noexcept { sampleRate = (float) newSampleRate; }

    // The base coefficients of the band times, once per block (a time <= 0 keeps the coefficient).
    void setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept;

    // The base coefficients, then the crest adjustment from each lane's running statistics.
    void adaptEnvelopeTimes (const MultibandTimingParameters& timing, bool spreadOn, bool autoAttack, bool autoRelease) noexcept;

    PassResult process (const MultibandInputs& inputs, const StandardLimiterFamily::Settings& settings,
                        const MultibandTimingParameters& timing, bool spreadOn) noexcept;

    void setSmoothingCoefficients (const BiquadFilter& source) noexcept;
    void setUpMaxFilters (int length, int hold);
    void clearMaxFilterHistories() noexcept;
    void resetLookahead() noexcept;     // ring cleared, its detectors emptied, positions zeroed
    void zeroLaneStates() noexcept;     // envelopes, crest trackers, filter memories

    MultibandLaneRing ring;

    // Per lane, field by field so that the lanes step side by side: the envelope followers, the crest
    // trackers and the envelope's low-pass (BiquadFilter's arithmetic).
    struct Followers
    {
        alignas (16) std::array<float, numLanes> envelope {};
        alignas (16) std::array<float, numLanes> attackCoeff {};
        alignas (16) std::array<float, numLanes> releaseCoeff {};
    };

    struct Smoothing
    {
        alignas (16) std::array<float, numLanes> b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
        alignas (16) std::array<float, numLanes> x1 {}, x2 {}, y1 {}, y2 {};
    };

    Followers followers;
    alignas (16) std::array<float, numLanes> peakSquare {};
    alignas (16) std::array<float, numLanes> meanSquare {};
    Smoothing smoothing;
    std::array<IxenMaxFilter, numLanes> maxFilters;
    int warmupCounter = 0;

private:
    void applyBaseCoefficients() noexcept;
    void adaptLane (int lane, float attackMs, float releaseMs, bool autoAttack, bool autoRelease) noexcept;

    IxenSlidingMaxBank& bank;
    DetectionMode mode;
    float sampleRate = 44100.0f;

    // The block's base coefficient per lane and whether its time allowed one.
    std::array<float, numLanes> baseAttack {}, baseRelease {};
    std::array<bool, numLanes> hasBaseAttack {}, hasBaseRelease {};
};
