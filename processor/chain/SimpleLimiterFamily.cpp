#include "processor/chain/SimpleLimiterFamily.h"

#include "processor/chain/ChainMath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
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

// 2^(j / 64) for j = 0..63, each within an ulp.
const std::array<double, 64> exp2Sixtyfourths = []
{
    std::array<double, 64> table {};
    for (size_t j = 0; j < table.size(); ++j)
        table[j] = std::exp2 ((double) j / 64.0);
    return table;
}();

// exp (x) rounded to single precision exactly as (float) std::exp (x) rounds. The exponential is computed in
// double precision to within a few ulps; rounding that to a float gives the same float as the library's
// result unless the two lie either side of the midpoint between two floats, so a value within 1024 ulps of
// such a midpoint (one in about 250,000) is handed to the library instead. Outside [-87, 0] (gains below
// -755 dB, or above unity, where float results may be subnormal) the library answers too.
[[gnu::always_inline]] inline float exactFloatExp (double x) noexcept
{
    if (! (x >= -87.0 && x <= 0.0))
        return (float) std::exp (x);

    // x = (64 k + j) ln2 / 64 + r with |r| <= ln2 / 128, the rounding done by the 1.5 x 2^52 shift.
    constexpr double shift = 6755399441055744.0;
    constexpr double sixtyfourOverLn2 = 64.0 / std::numbers::ln2;
    constexpr double ln2Hi = 6.93147180369123816490e-01 / 64.0;   // few bits: n x ln2Hi is exact
    constexpr double ln2Lo = 1.90821492927058770002e-10 / 64.0;
    const auto shifted = x * sixtyfourOverLn2 + shift;
    const auto n = (int64_t) (std::bit_cast<uint64_t> (shifted) - std::bit_cast<uint64_t> (shift));
    const auto nd = shifted - shift;
    const auto r = (x - nd * ln2Hi) - nd * ln2Lo;

    const auto r2 = r * r;
    const auto p = (1.0 + r) + r2 * ((0.5 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));
    const auto scale = std::bit_cast<double> ((uint64_t) (((n >> 6) + 1023) << 52));
    const auto y = exp2Sixtyfourths[(size_t) (n & 63)] * p * scale;

    constexpr uint64_t belowFloat = (uint64_t (1) << 29) - 1;
    constexpr int64_t midpoint = int64_t (1) << 28;
    const auto offset = (int64_t) (std::bit_cast<uint64_t> (y) & belowFloat) - midpoint;

    if (offset >= -1024 && offset <= 1024)
        return (float) std::exp (x);

    return (float) y;
}

// exactFloatExp of two values at once, in the two lanes of one register where the target has them.
[[gnu::always_inline]] inline std::array<float, 2> exactFloatExpPair (double x0, double x1) noexcept
{
#if defined(__SSE2__)
    if (! (x0 >= -87.0 && x0 <= 0.0 && x1 >= -87.0 && x1 <= 0.0))
        return { exactFloatExp (x0), exactFloatExp (x1) };

    const auto x = _mm_set_pd (x1, x0);
    const auto shift = _mm_set1_pd (6755399441055744.0);
    const auto shifted = _mm_add_pd (_mm_mul_pd (x, _mm_set1_pd (64.0 / std::numbers::ln2)), shift);
    const auto n = _mm_sub_epi64 (_mm_castpd_si128 (shifted), _mm_castpd_si128 (shift));
    const auto nd = _mm_sub_pd (shifted, shift);
    const auto r = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (nd, _mm_set1_pd (6.93147180369123816490e-01 / 64.0))),
                               _mm_mul_pd (nd, _mm_set1_pd (1.90821492927058770002e-10 / 64.0)));
    const auto r2 = _mm_mul_pd (r, r);
    const auto low = _mm_add_pd (_mm_set1_pd (1.0), r);
    const auto mid = _mm_add_pd (_mm_set1_pd (0.5), _mm_mul_pd (r, _mm_set1_pd (1.0 / 6.0)));
    const auto high = _mm_add_pd (_mm_set1_pd (1.0 / 24.0), _mm_mul_pd (r, _mm_set1_pd (1.0 / 120.0)));
    const auto p = _mm_add_pd (low, _mm_mul_pd (r2, _mm_add_pd (mid, _mm_mul_pd (r2, high))));

    const auto j = _mm_and_si128 (n, _mm_set1_epi64x (63));
    const auto j0 = (size_t) _mm_cvtsi128_si64 (j);
    const auto j1 = (size_t) _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (j, j));
    const auto table = _mm_set_pd (exp2Sixtyfourths[j1], exp2Sixtyfourths[j0]);
    const auto exponent = _mm_slli_epi64 (_mm_sub_epi64 (n, j), 46);   // (n - j) / 64 << 52
    const auto y = _mm_add_epi64 (_mm_castpd_si128 (_mm_mul_pd (table, p)), exponent);

    constexpr uint64_t belowFloat = (uint64_t (1) << 29) - 1;
    constexpr int64_t midpoint = int64_t (1) << 28;
    const auto nearMidpoint = [] (int64_t bits) { const auto o = (int64_t) ((uint64_t) bits & belowFloat) - midpoint; return o >= -1024 && o <= 1024; };

    if (nearMidpoint (_mm_cvtsi128_si64 (y)) || nearMidpoint (_mm_cvtsi128_si64 (_mm_unpackhi_epi64 (y, y))))
        return { exactFloatExp (x0), exactFloatExp (x1) };

    alignas (16) float out[4];
    _mm_store_ps (out, _mm_cvtpd_ps (_mm_castsi128_pd (y)));
    return { out[0], out[1] };
#else
    return { exactFloatExp (x0), exactFloatExp (x1) };
#endif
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

    return exactFloatExp (gainDb * (std::numbers::ln10 / 20.0));   // 10^(gainDb / 20)
}

std::array<float, 2> SimpleLimiterFamily::gainsOfDecibels (double left, double right) noexcept
{
    constexpr auto scale = std::numbers::ln10 / 20.0;
    auto gains = exactFloatExpPair (left * scale, right * scale);

    if (std::abs (left) < 1.0e-7)
        gains[0] = 1.0f;
    if (std::abs (right) < 1.0e-7)
        gains[1] = 1.0f;

    return gains;
}

PassResult SimpleLimiterFamily::simpleFullSidechainPass (float peakLeft, float peakRight, const Settings& settings,
                                                         SimpleLimiterState& state, double sampleRate) noexcept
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
        state.belowKnee = levelBelowKnee (settings.threshold, settings.kneeDb);
    }

    const auto thresholdDb = state.thresholdDb;
    const auto smoothedGainDb = [&] (size_t c, float peak)
    {
        const auto level = std::max ((double) std::abs (peak), 2.220446049250313e-16);
        const auto target = level < state.belowKnee ? 0.0 : staticGainDb (20.0 * std::log10 (level), thresholdDb, settings.kneeDb);
        const auto gainDb = state.gainDb[c];
        // Attack or release by an index, not a branch: on a noisy programme the choice is a coin toss.
        const auto coeff = ChainMath::choose (target <= gainDb, state.attackCoeff, state.releaseCoeff);
        const auto next = coeff * gainDb + (1.0 - coeff) * target;
        return next > lowestGainDb ? next : lowestGainDb;   // NaN too
    };

    // Both channels' gains are worked out before either exponential, so the two run side by side.
    const auto gainDbLeft = smoothedGainDb (0, peakLeft);
    const auto gainDbRight = smoothedGainDb (1, peakRight);
    state.gainDb = { gainDbLeft, gainDbRight };
    const auto gains = gainsOfDecibels (gainDbLeft, gainDbRight);
    auto gainLeft = gains[0];
    auto gainRight = gains[1];

    if (settings.link > 0.0f)
    {
        const auto smaller = std::min (gainLeft, gainRight);
        gainLeft = (1.0f - settings.link) * gainLeft + settings.link * smaller;
        gainRight = (1.0f - settings.link) * gainRight + settings.link * smaller;
    }

    PassResult result;
    result.gain (0, 0) = gainLeft;
    result.gain (0, 1) = gainRight;
    result.output (0, 0) = peakLeft * gainLeft;
    result.output (0, 1) = peakRight * gainRight;
    return result;
}
