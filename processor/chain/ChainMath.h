#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Conversions every stage of the limiter chain shares. Two forms of one-pole time constant coexist on
// purpose: the IXEN pass-1 and standard families use exp(-1 / (t * rate)), the simple and enhanced
// families and the hard safety use the 10-90 % rise time exp(-ln 9 / (t * rate)).
namespace ChainMath
{
inline constexpr double ln9 = 2.1972245773362196;

// Which form of a primitive below to compile: `vector` takes the target's vector registers where it has them
// (and is the plain form elsewhere), `plain` is the form every target builds. The two give the same bits; a
// block form that runs its plain path asks for the plain primitives throughout.
enum class Form { vector, plain };
inline constexpr float outputTrim = 0.988553107f;   // -0.1 dB on every limited sample

// dB to linear gain in single precision; -100 dB and below is silence.
inline float decibelsToGain (float db) noexcept
{
    return db > -100.0f ? ::exp10f (db * 0.05f) : 0.0f;
}

// Calls copyRun (ringPosition, sourceOffset, run) for each stretch that `count` values written into a ring
// of `length` from `position` on (inside the ring) take, wrapping as often as needed; returns the position
// after the last value.
template <typename CopyRun>
inline int forEachRingRun (int length, int position, int count, CopyRun&& copyRun) noexcept
{
    for (int done = 0; done < count;)
    {
        const auto run = std::min (count - done, length - position);
        copyRun (position, done, run);
        done += run;
        position += run;
        if (position == length)
            position = 0;
    }

    return position;
}

// Copies `count` values into ring[0..length) from `position` on; returns the position after the last value.
inline int copyIntoRing (float* ring, int length, int position, const float* source, int count) noexcept
{
    return forEachRingRun (length, position, count, [=] (int at, int from, int run) { std::copy_n (source + from, run, ring + at); });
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
template <Form form = Form::vector>
inline float greaterOf (float a, float b) noexcept
{
#if defined(__SSE2__)
    if constexpr (form == Form::vector)
        return _mm_cvtss_f32 (_mm_max_ss (_mm_set_ss (a), _mm_set_ss (b)));
#endif
    return a > b ? a : b;
}

// `first` where `condition` holds, else `second`, by an index rather than a branch: for choices that follow the
// signal (attack or release, limiting or not) and that a branch predictor keeps getting wrong.
template <Form form = Form::vector, typename T>
inline T choose (bool condition, T first, T second) noexcept
{
#if defined(__SSE2__)
    // A mask and three logic operations on registers. (Picking from a two-element array on the stack made the
    // compiler fetch both values with one wide load, which stalls behind the two narrow stores that just
    // wrote them.)
    if constexpr (form == Form::vector && std::is_same_v<T, float>)
    {
        const auto mask = _mm_castsi128_ps (_mm_cvtsi32_si128 (-(int) condition));
        return _mm_cvtss_f32 (_mm_or_ps (_mm_and_ps (mask, _mm_set_ss (first)), _mm_andnot_ps (mask, _mm_set_ss (second))));
    }
    else if constexpr (form == Form::vector && std::is_same_v<T, double>)
    {
        const auto mask = _mm_castsi128_pd (_mm_cvtsi64_si128 (-(long long) condition));
        return _mm_cvtsd_f64 (_mm_or_pd (_mm_and_pd (mask, _mm_set_sd (first)), _mm_andnot_pd (mask, _mm_set_sd (second))));
    }
    else
#endif
    {
        const T options[2] = { second, first };
        return options[condition ? 1 : 0];
    }
}

// a > b ? first : second, with the comparison's mask kept in a vector register: on the path from one sample's
// envelope to the next, a round trip of the condition through an integer register costs several cycles.
template <Form form = Form::vector>
inline float chooseAbove (float a, float b, float first, float second) noexcept
{
#if defined(__SSE2__)
    if constexpr (form == Form::vector)
    {
        const auto mask = _mm_cmpgt_ss (_mm_set_ss (a), _mm_set_ss (b));
        return _mm_cvtss_f32 (_mm_or_ps (_mm_and_ps (mask, _mm_set_ss (first)), _mm_andnot_ps (mask, _mm_set_ss (second))));
    }
#endif
    return a > b ? first : second;
}

// 1 / envelope above 1, else 1 (also for a non-finite envelope): the reciprocal is always computed and chosen.
template <Form form = Form::vector>
inline float gainOfEnvelope (float envelope) noexcept
{
    const auto inverse = 1.0f / envelope;
#if defined(__SSE2__)
    if constexpr (form == Form::vector)
    {
        const auto e = _mm_set_ss (envelope);
        const auto mask = _mm_and_ps (_mm_cmpgt_ss (e, _mm_set_ss (1.0f)),
                                      _mm_cmplt_ss (e, _mm_set_ss (std::numeric_limits<float>::infinity())));
        return _mm_cvtss_f32 (_mm_or_ps (_mm_and_ps (mask, _mm_set_ss (inverse)), _mm_andnot_ps (mask, _mm_set_ss (1.0f))));
    }
#endif
    return choose<form> ((envelope > 1.0f) & (envelope < std::numeric_limits<float>::infinity()), inverse, 1.0f);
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
template <Form form = Form::vector>
inline void trackCrest (float& peakSquare, float& meanSquare, float square, float c) noexcept
{
    // std::max (smoothed, square) written as a selection, which compiles to a max instruction and not to a
    // branch the noise makes unpredictable (a NaN smoothed value still comes through).
    peakSquare = greaterOf<form> (square, c * peakSquare + (1.0f - c) * square);
    meanSquare = c * meanSquare + (1.0f - c) * square;

    if (! std::isfinite (peakSquare) || peakSquare < 0.0f)
        peakSquare = 0.0f;
    if (! std::isfinite (meanSquare) || meanSquare < 0.0f)
        meanSquare = 0.0f;
}

// Exponentials rounded to single precision exactly as a library exponential rounds them, faster. exp (x) is
// computed in double precision to within a few ulps; rounding that to a float gives the library's float
// unless the true value lies so near the midpoint between two floats that the library's own error could
// carry it across. Such a value (within `band` double ulps of a midpoint) is handed to `reference`, the
// library form itself, as is any x outside [-87, 0] (results above 1, or near the subnormal floats).
// The bands: against the double exponential (within an ulp; ours within 2^-42, about 1000 ulps), 8192 ulps,
// one value in about 30,000 falls back; against the single-precision one, whose double value before rounding is within 2^-33 of the
// true one, 2^21 ulps, one in 128.
inline constexpr long long doubleExpBand = 8192;
inline constexpr long long singleExpBand = 1LL << 21;

namespace detail
{
// 2^(j / 256) for j = 0..255, each within an ulp.
inline const std::array<double, 256> exp2Fractions = []
{
    std::array<double, 256> table {};
    for (size_t j = 0; j < table.size(); ++j)
        table[j] = std::exp2 ((double) j / 256.0);
    return table;
}();

// x = (256 k + j) ln2 / 256 + r with |r| <= ln2 / 512, the rounding done by adding 1.5 x 2^52.
inline constexpr double roundingShift = 6755399441055744.0;
inline constexpr double stepsPerUnit = 256.0 / std::numbers::ln2;
inline constexpr double stepHi = 6.93147180369123816490e-01 / 256.0;   // few bits: n x stepHi is exact
inline constexpr double stepLo = 1.90821492927058770002e-10 / 256.0;

inline double expPolynomial (double r) noexcept   // exp (r) for |r| <= ln2 / 512, within 2^-42
{
    return (1.0 + r) + (r * r) * (0.5 + r * (1.0 / 6.0));
}

inline bool nearFloatMidpoint (unsigned long long bits, long long band) noexcept
{
    const auto belowFloat = (long long) (bits & ((1ULL << 29) - 1));
    const auto offset = belowFloat - (1LL << 28);
    return offset >= -band && offset <= band;
}
} // namespace detail

template <typename Reference>
inline float roundedExp (double x, long long band, Reference&& reference) noexcept
{
    if (! (x >= -87.0 && x <= 0.0))
        return reference (x);

    using namespace detail;
    const auto shifted = x * stepsPerUnit + roundingShift;
    const auto n = (long long) (std::bit_cast<unsigned long long> (shifted) - std::bit_cast<unsigned long long> (roundingShift));
    const auto nd = shifted - roundingShift;
    const auto r = (x - nd * stepHi) - nd * stepLo;
    const auto scale = std::bit_cast<double> ((unsigned long long) (((n >> 8) + 1023) << 52));
    const auto y = exp2Fractions[(size_t) (n & 255)] * expPolynomial (r) * scale;

    return nearFloatMidpoint (std::bit_cast<unsigned long long> (y), band) ? reference (x) : (float) y;
}

#if defined(__SSE2__)
namespace detail
{
// roundedExpPair's vector form: both values in the two lanes of one register.
template <typename Reference>
[[gnu::always_inline]] inline std::array<float, 2> roundedExpPairInLanes (double x0, double x1, long long band, Reference&& reference) noexcept
{
    if (! (x0 >= -87.0 && x0 <= 0.0 && x1 >= -87.0 && x1 <= 0.0))
        return { roundedExp (x0, band, reference), roundedExp (x1, band, reference) };

    const auto x = _mm_set_pd (x1, x0);
    const auto shift = _mm_set1_pd (roundingShift);
    const auto shifted = _mm_add_pd (_mm_mul_pd (x, _mm_set1_pd (stepsPerUnit)), shift);
    const auto n = _mm_sub_epi64 (_mm_castpd_si128 (shifted), _mm_castpd_si128 (shift));
    const auto nd = _mm_sub_pd (shifted, shift);
    const auto r = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (nd, _mm_set1_pd (stepHi))), _mm_mul_pd (nd, _mm_set1_pd (stepLo)));
    const auto low = _mm_add_pd (_mm_set1_pd (1.0), r);
    const auto high = _mm_add_pd (_mm_set1_pd (0.5), _mm_mul_pd (r, _mm_set1_pd (1.0 / 6.0)));
    const auto p = _mm_add_pd (low, _mm_mul_pd (_mm_mul_pd (r, r), high));

    const auto j = _mm_and_si128 (n, _mm_set1_epi64x (255));
    const auto j0 = (size_t) _mm_cvtsi128_si64 (j);
    const auto j1 = (size_t) _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (j, j));
    const auto table = _mm_set_pd (exp2Fractions[j1], exp2Fractions[j0]);
    const auto exponent = _mm_slli_epi64 (_mm_sub_epi64 (n, j), 44);   // k = (n - j) / 256, moved to bit 52
    const auto y = _mm_add_epi64 (_mm_castpd_si128 (_mm_mul_pd (table, p)), exponent);

    if (nearFloatMidpoint ((unsigned long long) _mm_cvtsi128_si64 (y), band)
        || nearFloatMidpoint ((unsigned long long) _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (y, y)), band))
        return { roundedExp (x0, band, reference), roundedExp (x1, band, reference) };

    const auto floats = _mm_cvtpd_ps (_mm_castsi128_pd (y));
    return { _mm_cvtss_f32 (floats), _mm_cvtss_f32 (_mm_shuffle_ps (floats, floats, 1)) };
}
} // namespace detail
#endif

// roundedExp of two values side by side, in the two lanes of one register where the target has them.
template <Form form = Form::vector, typename Reference>
[[gnu::always_inline]] inline std::array<float, 2> roundedExpPair (double x0, double x1, long long band, Reference&& reference) noexcept
{
#if defined(__SSE2__)
    if constexpr (form == Form::vector)
        return detail::roundedExpPairInLanes (x0, x1, band, reference);
#endif
    return { roundedExp (x0, band, reference), roundedExp (x1, band, reference) };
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
