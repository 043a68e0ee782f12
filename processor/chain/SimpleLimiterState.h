#pragma once

#include <array>

// The running state of one soft-knee limiter working in decibels: stage 1 and stage 2 of the simple
// family, and the output hard safety.
struct SimpleLimiterState
{
    double attackCoeff = 0.0;
    double releaseCoeff = 0.0;
    std::array<double, 2> gainDb {};   // smoothed gain per channel, 0 = no reduction
    bool initialised = false;
    bool recomputeCoefficients = false;

    // Back to silence; the coefficients are recomputed from the times of the next pass.
    void clear() noexcept
    {
        *this = {};
        recomputeCoefficients = true;
    }
};
