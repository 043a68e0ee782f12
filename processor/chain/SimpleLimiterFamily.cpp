#include "processor/chain/SimpleLimiterFamily.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/VectorPaths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
double riseCoefficient (double seconds, double sampleRate) noexcept
{
    return seconds != 0.0 || std::isnan (seconds) ? std::exp (-ChainMath::ln9 / (seconds * sampleRate)) : 0.0;
}

// The gain never settles at -inf or NaN: it could not come back from there once the input recovers.
constexpr double lowestGainDb = -1000.0;

// The gain of the plain form: the double-precision exponential, rounded to a float.
float libraryExp (double x) noexcept
{
    return (float) std::exp (x);
}
} // namespace

double SimpleLimiterFamily::staticGainDb (double x, double t, double knee) noexcept
{
    const auto over = x - t;
    auto y = 2.0 * over > knee ? t : x;

    if (knee != 0.0 && 2.0 * std::abs (over) <= knee)
        y = x - (over + knee / 2.0) * (over + knee / 2.0) / (2.0 * knee);

    return y - x;
}

double SimpleLimiterFamily::levelBelowKnee (double threshold, double kneeDb) noexcept
{
    if (! (kneeDb >= 0.0) || ! (threshold > 0.0) || ! std::isfinite (threshold) || ! std::isfinite (kneeDb))
        return 0.0;

    return threshold * std::pow (10.0, -kneeDb / 40.0) * (1.0 - 1.0e-6);
}

float SimpleLimiterFamily::gainOfDecibels (double gainDb) noexcept
{
    // exp (x) for |x| < 2^-25 rounds to 1.0f; 1e-7 dB gives |x| < 1.2e-8.
    if (std::abs (gainDb) < 1.0e-7)
        return 1.0f;

    return ChainMath::roundedExp (gainDb * (std::numbers::ln10 / 20.0), ChainMath::doubleExpBand, libraryExp);   // 10^(gainDb / 20)
}

namespace
{
[[gnu::always_inline]] inline std::array<float, 2> gainsOfDecibelsInline (double left, double right) noexcept
{
    constexpr auto scale = std::numbers::ln10 / 20.0;
    auto gains = ChainMath::roundedExpPair (left * scale, right * scale, ChainMath::doubleExpBand, libraryExp);

    if (std::abs (left) < 1.0e-7)
        gains[0] = 1.0f;
    if (std::abs (right) < 1.0e-7)
        gains[1] = 1.0f;

    return gains;
}
} // namespace

std::array<float, 2> SimpleLimiterFamily::gainsOfDecibels (double left, double right) noexcept
{
    return gainsOfDecibelsInline (left, right);
}

namespace
{
void takeSettings (const SimpleLimiterFamily::Settings& settings, SimpleLimiterState& state, double sampleRate) noexcept
{
    if (! state.initialised || state.recomputeCoefficients)
    {
        state.initialised = true;
        state.attackCoeff = riseCoefficient (settings.attackSeconds, sampleRate);
        state.releaseCoeff = riseCoefficient (settings.releaseSeconds, sampleRate);
    }

    state.recomputeCoefficients = false;

    if (settings.threshold != state.thresholdSeen || settings.kneeDb != state.kneeSeen)
    {
        state.thresholdSeen = settings.threshold;
        state.kneeSeen = settings.kneeDb;
        state.thresholdDb = 20.0 * std::log10 ((double) settings.threshold);
        state.belowKnee = SimpleLimiterFamily::levelBelowKnee (settings.threshold, settings.kneeDb);
    }
}

[[gnu::always_inline]] inline double targetGainDb (float peak, const SimpleLimiterFamily::Settings& settings,
                                                   const SimpleLimiterState& state) noexcept
{
    const auto level = std::max ((double) std::abs (peak), 2.220446049250313e-16);
    return level < state.belowKnee ? 0.0 : SimpleLimiterFamily::staticGainDb (20.0 * std::log10 (level), state.thresholdDb, settings.kneeDb);
}

[[gnu::always_inline]] inline double smoothedGainDb (double gainDb, double target, const SimpleLimiterState& state) noexcept
{
    // Attack or release without a branch: on a noisy programme the choice is a coin toss.
    const auto coeff = ChainMath::choose (target <= gainDb, state.attackCoeff, state.releaseCoeff);
    const auto next = coeff * gainDb + (1.0 - coeff) * target;
    return next > lowestGainDb ? next : lowestGainDb;   // NaN too
}

[[gnu::always_inline]] inline std::array<float, 2> linkedGains (double gainDbLeft, double gainDbRight, float link) noexcept
{
    auto gains = gainsOfDecibelsInline (gainDbLeft, gainDbRight);

    if (link > 0.0f)
    {
        const auto smaller = std::min (gains[0], gains[1]);
        gains = { (1.0f - link) * gains[0] + link * smaller, (1.0f - link) * gains[1] + link * smaller };
    }

    return gains;
}

// The targets of a stretch through the smoothing, in place, from the state's gains on; the state keeps the last.
// The vector form takes both channels in one register and works out the attack's and the release's candidates
// before choosing, so that from one frame to the next there is only a multiply, an add, the choice and the floor;
// the candidate chosen is the value smoothedGainDb gives.
void smoothStretch (double* left, double* right, int count, SimpleLimiterState& state, [[maybe_unused]] bool vector) noexcept
{
#if defined(__SSE2__)
    if (vector)
    {
        const auto attack = _mm_set1_pd (state.attackCoeff), release = _mm_set1_pd (state.releaseCoeff);
        const auto attackRest = _mm_set1_pd (1.0 - state.attackCoeff), releaseRest = _mm_set1_pd (1.0 - state.releaseCoeff);
        const auto lowest = _mm_set1_pd (lowestGainDb);
        auto gains = _mm_set_pd (state.gainDb[1], state.gainDb[0]);

        for (int i = 0; i < count; ++i)
        {
            const auto targets = _mm_loadh_pd (_mm_load_sd (left + i), right + i);
            const auto attacked = _mm_add_pd (_mm_mul_pd (attack, gains), _mm_mul_pd (attackRest, targets));
            const auto released = _mm_add_pd (_mm_mul_pd (release, gains), _mm_mul_pd (releaseRest, targets));
            const auto attacking = _mm_cmple_pd (targets, gains);
            gains = _mm_max_pd (_mm_or_pd (_mm_and_pd (attacking, attacked), _mm_andnot_pd (attacking, released)), lowest);
            _mm_storel_pd (left + i, gains);
            _mm_storeh_pd (right + i, gains);
        }

        state.gainDb = { _mm_cvtsd_f64 (gains), _mm_cvtsd_f64 (_mm_unpackhi_pd (gains, gains)) };
        return;
    }
#endif

    auto gainDb = state.gainDb;

    for (int i = 0; i < count; ++i)
    {
        gainDb[0] = left[i] = smoothedGainDb (gainDb[0], left[i], state);
        gainDb[1] = right[i] = smoothedGainDb (gainDb[1], right[i], state);
    }

    state.gainDb = gainDb;
}

// linkedGains where both gains round to unity.
std::array<float, 2> linkedUnityGains (float link) noexcept
{
    if (! (link > 0.0f))
        return { 1.0f, 1.0f };

    const auto gain = (1.0f - link) * 1.0f + link * 1.0f;
    return { gain, gain };
}
} // namespace

PassResult SimpleLimiterFamily::simpleFullSidechainPass (float peakLeft, float peakRight, const Settings& settings,
                                                         SimpleLimiterState& state, double sampleRate) noexcept
{
    takeSettings (settings, state, sampleRate);

    // Both channels' gains are worked out before either exponential, so the two run side by side.
    const auto gainDbLeft = smoothedGainDb (state.gainDb[0], targetGainDb (peakLeft, settings, state), state);
    const auto gainDbRight = smoothedGainDb (state.gainDb[1], targetGainDb (peakRight, settings, state), state);
    state.gainDb = { gainDbLeft, gainDbRight };
    const auto gains = linkedGains (gainDbLeft, gainDbRight, settings.link);

    PassResult result;
    result.gain (0, 0) = gains[0];
    result.gain (0, 1) = gains[1];
    result.output (0, 0) = peakLeft * gains[0];
    result.output (0, 1) = peakRight * gains[1];
    return result;
}

// In stretches of frames: the levels' logarithms of a stretch, then the smoothing that links one frame to the
// next, then the exponentials, so that the frames' independent work overlaps instead of waiting on the chain.
void SimpleLimiterFamily::simpleFullSidechainBlock (const float* peakLeft, const float* peakRight, int numFrames, const Settings& settings,
                                                    SimpleLimiterState& state, double sampleRate, float* gainLeft, float* gainRight) noexcept
{
    if (numFrames <= 0)
        return;

    takeSettings (settings, state, sampleRate);

    const auto vector = VectorPaths::allowed();
    constexpr int stretch = 64;
    double left[stretch], right[stretch];

    for (int start = 0; start < numFrames; start += stretch)
    {
        const auto count = std::min (stretch, numFrames - start);

        for (int i = 0; i < count; ++i)
        {
            left[i] = targetGainDb (peakLeft[start + i], settings, state);
            right[i] = targetGainDb (peakRight[start + i], settings, state);
        }

        smoothStretch (left, right, count, state, vector);

        for (int i = 0; i < count; ++i)
        {
            // Both at unity gain (the safety's usual state): the exponentials would be overridden anyway.
            const auto unity = std::abs (left[i]) < 1.0e-7 && std::abs (right[i]) < 1.0e-7;
            const auto gains = unity ? linkedUnityGains (settings.link) : linkedGains (left[i], right[i], settings.link);
            gainLeft[start + i] = gains[0];
            gainRight[start + i] = gains[1];
        }
    }
}
