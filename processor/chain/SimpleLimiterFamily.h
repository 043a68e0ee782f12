#pragma once

#include "processor/chain/PassResult.h"
#include "processor/chain/SimpleLimiterState.h"

#include <array>

// The "SIMPLE" family's gain computer: a soft-knee limiter in decibels (double precision) with attack and
// release smoothing of the gain and an optional channel link. It keeps no look-ahead of its own; the caller
// hands it each channel's peak. The output hard safety runs the same computer.
struct SimpleLimiterFamily
{
    struct Settings
    {
        float threshold = 1.0f;        // linear
        float kneeDb = 0.0f;
        float attackSeconds = 0.0f;    // 10-90 % rise times
        float releaseSeconds = 0.0f;
        float link = 0.0f;
    };

    static PassResult simpleFullSidechainPass (float peakLeft, float peakRight, const Settings& settings,
                                               SimpleLimiterState& state, double sampleRate) noexcept;

    // simpleFullSidechainPass for a run of frames with the same settings: each frame's two gains, the very
    // values the pass gives frame after frame. The gains may take the peaks' place.
    static void simpleFullSidechainBlock (const float* peakLeft, const float* peakRight, int numFrames, const Settings& settings,
                                          SimpleLimiterState& state, double sampleRate, float* gainLeft, float* gainRight) noexcept;

    // The target gain in dB (<= 0) of the static curve for a level and threshold in dB.
    static double staticGainDb (double levelDb, double thresholdDb, double kneeDb) noexcept;

    // A linear level under which staticGainDb gives exactly 0 for this threshold (linear) and knee: below
    // the knee's lower edge by a margin far larger than the rounding of the two logarithms; 0 when there
    // is no such level (a knee below 0, no positive threshold).
    static double levelBelowKnee (double threshold, double kneeDb) noexcept;

    // 10^(gainDb / 20) in single precision; 1 where it rounds to 1 anyway (|gainDb| < 1e-7 dB).
    static float gainOfDecibels (double gainDb) noexcept;

    // gainOfDecibels of two values, the same floats, computed side by side.
    static std::array<float, 2> gainsOfDecibels (double left, double right) noexcept;
};
