#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
 #include <xmmintrin.h>
#endif

// Conversions every stage of the limiter chain shares. Two forms of one-pole time constant coexist on
// purpose: the IXEN pass-1 and standard families use exp(-1 / (t * rate)), the simple and enhanced
// families and the hard safety use the 10-90 % rise time exp(-ln 9 / (t * rate)).
namespace ChainMath
{
inline constexpr double ln9 = 2.1972245773362196;
inline constexpr float outputTrim = 0.988553107f;   // -0.1 dB on every limited sample

// dB to linear gain in single precision; -100 dB and below is silence.
inline float decibelsToGain (float db) noexcept
{
    return db > -100.0f ? ::exp10f (db * 0.05f) : 0.0f;
}

// exp(-1 / (t * 0.001 * rate)) for a time in ms; only meaningful for t > 0 (callers keep the old value else).
inline float onePoleCoefficient (float ms, float sampleRate) noexcept
{
    return std::exp (-1.0f / (ms * 0.001f * sampleRate));
}

// The 10-90 % rise-time coefficient for a time in ms, 0 for t <= 0.
inline double riseCoefficient (double ms, double sampleRate) noexcept
{
    return ms > 0.0 ? std::exp (-ln9 / (ms * 0.001 * sampleRate)) : 0.0;
}

// The same rise-time coefficient in single precision (the enhanced family's form), 0 for t <= 0.
inline float riseCoefficientSingle (float ms, float sampleRate) noexcept
{
    const auto samples = ms * sampleRate / 1000.0f;
    return samples > 0.0f ? std::exp (-static_cast<float> (ln9) / samples) : 0.0f;
}

// Look-ahead of a time in ms as the chain pass counts it: trunc(t * (float) rate / 1000 + 0.5), at least 1.
inline int lookaheadSamples (float ms, double sampleRate) noexcept
{
    const auto samples = ms * (float) sampleRate / 1000.0f + 0.5f;
    return samples >= 2.0f ? (int) std::min (samples, 1.0e9f) : 1;
}

// The same rounding in double precision, as preparation and the parameter application store it.
inline int lookaheadSamplesPrecise (double ms, double sampleRate) noexcept
{
    return std::max (1, (int) std::min (ms * sampleRate / 1000.0 + 0.5, 1.0e9));
}

// a > b ? a : b, in one max instruction where the target has it (the compiler keeps a branch otherwise, as
// the two differ for a NaN and for zeros of either sign). A NaN `a` or `b` gives `b`.
inline float greaterOf (float a, float b) noexcept
{
#if defined(__SSE2__)
    return _mm_cvtss_f32 (_mm_max_ss (_mm_set_ss (a), _mm_set_ss (b)));
#else
    return a > b ? a : b;
#endif
}

// `first` where `condition` holds, else `second`, by an index rather than a branch: for choices that follow the
// signal (attack or release, limiting or not) and that a branch predictor keeps getting wrong.
template <typename T>
inline T choose (bool condition, T first, T second) noexcept
{
    const T options[2] = { second, first };
    return options[condition ? 1 : 0];
}

// 1 / envelope above 1, else 1 (also for a non-finite envelope): the reciprocal is always computed and chosen.
inline float gainOfEnvelope (float envelope) noexcept
{
    const auto inverse = 1.0f / envelope;
    return choose (envelope > 1.0f && envelope < std::numeric_limits<float>::infinity(), inverse, 1.0f);
}

// Stereo link of a pair of detector levels: each side at least `link` times the other.
inline void linkPair (float& left, float& right, float link) noexcept
{
    const auto l = left, r = right;
    left = std::max (l, link * r);
    right = std::max (r, link * l);
}

// linkPair for each band's two lanes (lane = 2 x band + channel); nothing without a link.
template <size_t numLanes>
inline void linkLanePairs (std::array<float, numLanes>& levels, float link) noexcept
{
    if (link > 0.0f)
        for (size_t band = 0; band < numLanes / 2; ++band)
            linkPair (levels[2 * band], levels[2 * band + 1], link);
}

// One step of a peak hold after a window maximum `m`: a new peak is held for `holdSamples` steps, after
// which the window maximum shows through again. The counter stops at 0 instead of counting down for ever.
inline float holdPeak (float m, float& held, int& count, int holdSamples) noexcept
{
    if (m > held)
    {
        held = m;
        count = holdSamples;
        return m;
    }

    if (count > 1)
    {
        --count;
        return held;
    }

    count = 0;
    held = m;
    return m;
}

// One step of a crest tracker: the peak square (never below the new square) and the mean square, both smoothed
// by `c`. A tracker that left the finite range starts again from 0, or the programme-dependent times would stop
// for good.
inline void trackCrest (float& peakSquare, float& meanSquare, float square, float c) noexcept
{
    // std::max (smoothed, square) written as a selection, which compiles to a max instruction and not to a
    // branch the noise makes unpredictable (a NaN smoothed value still comes through).
    peakSquare = greaterOf (square, c * peakSquare + (1.0f - c) * square);
    meanSquare = c * meanSquare + (1.0f - c) * square;

    if (! std::isfinite (peakSquare) || peakSquare < 0.0f)
        peakSquare = 0.0f;
    if (! std::isfinite (meanSquare) || meanSquare < 0.0f)
        meanSquare = 0.0f;
}

// A detector level through its smoothing filter, never below 0; a filter whose output leaves the finite range
// starts again from silence.
template <typename Filter>
float smoothDetectorLevel (Filter& filter, float level) noexcept
{
    const auto y = filter.processSample (level);

    if (std::isfinite (y))
        return std::max (y, 0.0f);

    filter.reset();
    return 0.0f;
}
} // namespace ChainMath
