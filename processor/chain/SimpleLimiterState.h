#pragma once

#include <array>
#include <limits>

// The running state of one soft-knee limiter working in decibels: stage 1 and stage 2 of the simple
// family, and the output hard safety.
struct SimpleLimiterState
{
    double attackCoeff = 0.0;
    double releaseCoeff = 0.0;
    std::array<double, 2> gainDb {};   // smoothed gain per channel, 0 = no reduction
    bool initialised = false;
    bool recomputeCoefficients = false;

    // Derived from the last threshold and knee seen: the threshold in dB, and the linear level below which
    // the static curve surely gives no reduction (so the level's logarithm is not needed there).
    float thresholdSeen = std::numeric_limits<float>::quiet_NaN(), kneeSeen = 0.0f;
    double thresholdDb = 0.0, belowKnee = 0.0;

    // Back to silence; the coefficients are recomputed from the times of the next pass.
    void clear() noexcept
    {
        *this = {};
        recomputeCoefficients = true;
    }
};
