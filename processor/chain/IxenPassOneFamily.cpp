#include "processor/chain/IxenPassOneFamily.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"
#include "processor/chain/VectorPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define IXEN_WIDE_ENVELOPES 1
#endif

IxenPassOneFamily::IxenPassOneFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse),
      smoothingCoefficients (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f))
{
    for (auto& filter : smoothingFilters)
    {
        filter.coefficients = smoothingCoefficients;
        filter.reset();
    }
}

void IxenPassOneFamily::reserve (int ringLength)
{
    ring.reserve (2, ringLength);

    for (auto& filter : maxFilters)
        filter.reserve (512);
}

// Inlined into the per-sample pass, which runs it every sample.
[[gnu::always_inline]] inline void IxenPassOneFamily::storeCoefficients (float attackMs, float releaseMs) noexcept
{
    if (attackMs > 0.0f)
    {
        const auto coeff = cachedAttack.get (attackMs, sampleRate);
        for (auto& follower : followers)
            follower.attackCoeff = coeff;
    }

    if (releaseMs > 0.0f)
    {
        const auto coeff = cachedRelease.get (releaseMs, sampleRate);
        for (auto& follower : followers)
            follower.releaseCoeff = coeff;
    }
}

namespace
{
// A detector peak relative to the threshold; anything not finite or negative counts as silence.
inline float ixenLevelOf (float peak, float threshold) noexcept
{
    const auto level = peak / threshold;
    return ! std::isfinite (level) || level < 0.0f ? 0.0f : level;
}

// One frame after the detector: the link, then each channel's attack or release step and its gain.
template <ChainMath::Form form = ChainMath::Form::vector>
[[gnu::always_inline]] inline void stepIxenEnvelopes (std::array<EnvelopeFollower, 2>& followers, float left, float right,
                                                      float link, float& leftGain, float& rightGain) noexcept
{
    if (link > 0.0f)
        ChainMath::linkPair (left, right, link);

    const auto step = [] (EnvelopeFollower& follower, float level)
    {
        const auto coeff = ChainMath::chooseAbove<form> (level, follower.envelope, follower.attackCoeff, follower.releaseCoeff);
        follower.envelope = coeff * (follower.envelope - level) + level;
        return ChainMath::gainOfEnvelope<form> (follower.envelope);
    };

    leftGain = step (followers[0], left);
    rightGain = step (followers[1], right);
}

#if IXEN_WIDE_ENVELOPES
// The recurrence of runEnvelopesInLanes over a group of level pairs, each replaced by the envelopes after it, for
// processors with AVX-512: the choice between the two products is one blend under a mask in place of three logic
// operations, a step less on the path from one envelope to the next. Lane by lane the same IEEE operations.
__attribute__ ((target ("avx512f,avx512vl"))) __m128 envelopesOverGroupWide (float* pairs, int count, __m128 envelope,
                                                                            __m128 attacks, __m128 releases, __m128 k,
                                                                            bool linked) noexcept
{
    for (int j = 0; j < count; ++j)
    {
        auto level = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs + 2 * j)));
        if (linked)
            level = _mm_max_ps (_mm_mul_ps (k, _mm_shuffle_ps (level, level, _MM_SHUFFLE (3, 2, 0, 1))), level);

        const auto difference = _mm_sub_ps (envelope, level);
        const auto above = _mm_cmp_ps_mask (level, envelope, _CMP_GT_OS);
        // Written out: the compiler would fold the blend into a masked multiply waiting for the other product.
        __m128 step;
        asm ("vblendmps %2, %1, %0%{%3%}"
             : "=v" (step)
             : "v" (_mm_mul_ps (releases, difference)), "v" (_mm_mul_ps (attacks, difference)), "Yk" (above));
        envelope = _mm_add_ps (step, level);
        _mm_storel_pi (reinterpret_cast<__m64*> (pairs + 2 * j), envelope);
    }

    return envelope;
}

const bool wideEnvelopes = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0;
}();
#endif
} // namespace

PassResult IxenPassOneFamily::fullSidechainPass (float left, float right, const Settings& settings) noexcept
{
    PassResult result;
    const auto window = LookaheadDetector::windowOf (ring, settings.lookahead);
    const auto useMaxFilter = LookaheadDetector::usesMaxFilter (mode, settings.maxFilterOn, warmupCounter);
    const auto wrapToStart = mode == DetectionMode::shadow || settings.bufferDefense;
    std::array<float, 2> levels {};

    for (int c = 0; c < 2; ++c)
    {
        const auto x = c == 0 ? left : right;
        const auto a = std::isnan (x) ? 0.0f : std::abs (x);
        float delayed = 0.0f;
        const auto peak = LookaheadDetector::detect (ring, bank, maxFilters[(size_t) c], c, a, window, useMaxFilter,
                                                     wrapToStart, LookaheadDetector::tracksSlidingMaximum (mode), delayed);

        auto level = ixenLevelOf (peak, settings.threshold);

        if (settings.detectorFilterOn)
            level = ChainMath::smoothDetectorLevel (smoothingFilters[(size_t) c], level);

        levels[(size_t) c] = level;
        detectorLevels[(size_t) c] = level;
    }

    storeCoefficients (settings.attackMs, settings.releaseMs);
    stepIxenEnvelopes (followers, levels[0], levels[1], settings.link, result.gain (0, 0), result.gain (0, 1));
    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);
    return result;
}

void IxenPassOneFamily::processBlock (const float* left, const float* right, int numFrames, float* leftGains,
                                      float* rightGains) noexcept
{
    processInput (left, right, nullptr, numFrames, leftGains, rightGains);
}

void IxenPassOneFamily::processScaledBlock (const float* left, const float* right, float gain, int numFrames, float* leftGains,
                                            float* rightGains) noexcept
{
    processInput (left, right, &gain, numFrames, leftGains, rightGains);
}

void IxenPassOneFamily::processInput (const float* left, const float* right, const float* gain, int numFrames, float* leftGains,
                                      float* rightGains) noexcept
{
    if (numFrames <= 0)
        return;

    const auto& settings = blockSettings;
    const auto window = LookaheadDetector::windowOf (ring, settings.lookahead);
    const auto wrapToStart = mode == DetectionMode::shadow || settings.bufferDefense;
    const auto track = LookaheadDetector::tracksSlidingMaximum (mode);
    const auto threshold = settings.threshold;
    const auto link = settings.link;
    storeCoefficients (settings.attackMs, settings.releaseMs);

    // Without the smoothing filter the envelope loop divides the peaks by the threshold itself, in the shadow
    // of its recurrence, rather than in a pass of its own.
#if defined(__SSE2__)
    const auto levelsInEnvelopes = ! settings.detectorFilterOn && VectorPaths::allowed();
#else
    constexpr auto levelsInEnvelopes = false;
#endif

    for (int start = 0; start < numFrames; start += runLength)
    {
        const auto n = std::min (runLength, numFrames - start);
        const auto maxFilterFrames = LookaheadDetector::maxFilterFrames (mode, settings.maxFilterOn, warmupCounter, n);
        float magnitudes[runLength];
        float levels[2][runLength];

        // The detector and levels depend on the input alone: a run of them per channel first.
        for (int c = 0; c < 2; ++c)
        {
            const auto* input = (c == 0 ? left : right) + start;
            auto* level = levels[c];

            LookaheadDetector::detectInputRun (ring, bank, maxFilters[(size_t) c], c, input, gain, n, window, maxFilterFrames,
                                               wrapToStart, track, level, magnitudes);

            if (levelsInEnvelopes)
                continue;

            LookaheadDetector::levelsOf (level, n, threshold, true);

            if (settings.detectorFilterOn)
                for (int i = 0; i < n; ++i)
                    level[i] = ChainMath::smoothDetectorLevel (smoothingFilters[(size_t) c], level[i]);

            detectorLevels[(size_t) c] = level[n - 1];
        }

        LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter, n);

#if defined(__SSE2__)
        if (levelsInEnvelopes)
        {
            runEnvelopesInLanes (levels[0], levels[1], n, link, &threshold, leftGains + start, rightGains + start,
                                 detectorLevels.data());
            continue;
        }
#endif

        runEnvelopes (levels[0], levels[1], n, link, leftGains + start, rightGains + start);
    }
}

void IxenPassOneFamily::runEnvelopes (const float* left, const float* right, int n, float link, float* leftGains,
                                      float* rightGains) noexcept
{
#if defined(__SSE2__)
    if (VectorPaths::allowed())
    {
        runEnvelopesInLanes (left, right, n, link, nullptr, leftGains, rightGains, nullptr);
        return;
    }
#endif

    // The envelopes in registers across the run.
    auto envelopes = followers;

    for (int i = 0; i < n; ++i)
        stepIxenEnvelopes<ChainMath::Form::plain> (envelopes, left[i], right[i], link, leftGains[i], rightGains[i]);

    followers = envelopes;
}

#if defined(__SSE2__)
// stepIxenEnvelopes for both channels side by side, left in lane 0 and right in lane 1: lane by lane the same
// IEEE operations in the same order (std::max (a, b) is _mm_max_ps (b, a)).
// With a `threshold`, left and right are peaks, turned into levels as levelsOf does, and the last frame's levels go
// into `newestLevels` unless it is nullptr.
void IxenPassOneFamily::runEnvelopesInLanes (const float* left, const float* right, int n, float link, const float* threshold,
                                             float* leftGains, float* rightGains, float* newestLevels) noexcept
{
    const auto pair = [] (float l, float r) { return _mm_setr_ps (l, r, 0.0f, 0.0f); };
    const auto swapped = [] (__m128 v) { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 2, 0, 1)); };
    const auto select = [] (__m128 mask, __m128 a, __m128 b) { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); };
    const auto one = _mm_set1_ps (1.0f), infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
    const auto k = _mm_set1_ps (link);
    const auto linked = link > 0.0f;
    const auto attacks = pair (followers[0].attackCoeff, followers[1].attackCoeff);
    const auto releases = pair (followers[0].releaseCoeff, followers[1].releaseCoeff);
    auto envelope = pair (followers[0].envelope, followers[1].envelope);
    const auto divide = threshold != nullptr;
    const auto t = _mm_set1_ps (divide ? *threshold : 1.0f), zero = _mm_setzero_ps();

    const auto levelOf = [=] (__m128 level)
    {
        if (! divide)
            return level;

        level = _mm_div_ps (level, t);
        return _mm_and_ps (level, _mm_and_ps (_mm_cmpge_ps (level, zero), _mm_cmplt_ps (level, infinity)));
    };

    // Both products, then the choice: the comparison runs beside the subtraction and multiplication
    // instead of before the multiplication, off the path from one envelope to the next.
    const auto next = [=] (__m128 envelopes, __m128 level)
    {
        if (linked)
            level = _mm_max_ps (_mm_mul_ps (k, swapped (level)), level);

        const auto difference = _mm_sub_ps (envelopes, level);
        const auto step = select (_mm_cmpgt_ps (level, envelopes), _mm_mul_ps (attacks, difference), _mm_mul_ps (releases, difference));
        return _mm_add_ps (step, level);
    };

    const auto gainOf = [=] (__m128 envelopes)
    {
        const auto above = _mm_and_ps (_mm_cmpgt_ps (envelopes, one), _mm_cmplt_ps (envelopes, infinity));
        return select (above, _mm_div_ps (one, envelopes), one);
    };

    // In groups of frames: the group's levels four frames at a time, then the recurrence on its own, then the
    // gains four frames at a time. The recurrence is the loop's critical path; interleaved frame by frame the
    // divisions and selections around it took the ports it was waiting for.
    constexpr int group = 16;
#if IXEN_WIDE_ENVELOPES
    const auto wide = wideEnvelopes && VectorPaths::widerAllowed();
#endif
    alignas (16) float pairs[2 * group];
    auto newest = zero;   // the latest frame's levels in lanes 2 and 3
    int i = 0;

    while (n - i >= 4)
    {
        const auto count = std::min (group, (n - i) & ~3);

        for (int j = 0; j < count; j += 4)
        {
            const auto l = levelOf (_mm_loadu_ps (left + i + j)), r = levelOf (_mm_loadu_ps (right + i + j));
            newest = _mm_unpackhi_ps (l, r);
            _mm_store_ps (pairs + 2 * j, _mm_unpacklo_ps (l, r));
            _mm_store_ps (pairs + 2 * j + 4, newest);
        }

#if IXEN_WIDE_ENVELOPES
        if (wide)
            envelope = envelopesOverGroupWide (pairs, count, envelope, attacks, releases, k, linked);
        else
#endif
        for (int j = 0; j < count; ++j)
        {
            envelope = next (envelope, _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs + 2 * j))));
            _mm_storel_pi (reinterpret_cast<__m64*> (pairs + 2 * j), envelope);
        }

        for (int j = 0; j < count; j += 4)
        {
            const auto low = gainOf (_mm_load_ps (pairs + 2 * j)), high = gainOf (_mm_load_ps (pairs + 2 * j + 4));
            _mm_storeu_ps (leftGains + i + j, _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)));
            _mm_storeu_ps (rightGains + i + j, _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1)));
        }

        i += count;
    }

    for (; i < n; ++i)
    {
        const auto level = levelOf (pair (left[i], right[i]));
        newest = _mm_movelh_ps (level, level);
        envelope = next (envelope, level);
        const auto gain = gainOf (envelope);
        _mm_store_ss (leftGains + i, gain);
        _mm_store_ss (rightGains + i, swapped (gain));
    }

    if (divide && newestLevels != nullptr)
        _mm_storeh_pi (reinterpret_cast<__m64*> (newestLevels), newest);

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, envelope);
    followers[0].envelope = lanes[0];
    followers[1].envelope = lanes[1];
}
#endif

void IxenPassOneFamily::setEnvelopeTimes (float attackMs, float releaseMs) noexcept
{
    storeCoefficients (attackMs, releaseMs);
}

void IxenPassOneFamily::resetSidechainState() noexcept
{
    ring.clear();
    bank.emptyEntry (ring.detectorHandle());
    zeroEnvelopes();
    detectorLevels = {};
    warmupCounter = 0;
    ring.zeroPositions();
    resetSmoothingFilters();
}

void IxenPassOneFamily::zeroEnvelopes() noexcept
{
    for (auto& follower : followers)
        follower.envelope = 0.0f;
}

void IxenPassOneFamily::resetSmoothingFilters() noexcept
{
    for (auto& filter : smoothingFilters)
        filter.reset();
}

void IxenPassOneFamily::writeSmoothingCoefficients (float b0, float b1, float b2, float a1, float a2) noexcept
{
    // Written in place: the filters share this one coefficient set, and nothing is allocated here.
    auto* raw = smoothingCoefficients->getRawCoefficients();
    raw[0] = b0;
    raw[1] = b1;
    raw[2] = b2;
    raw[3] = a1;
    raw[4] = a2;
    resetSmoothingFilters();
}

void IxenPassOneFamily::designSmoothingFilter (float cutoffHz, float slope) noexcept
{
    // Above Nyquist the bilinear design turns unstable; the cutoff range reaches it at low sample rates.
    const auto cutoff = std::min (cutoffHz, 0.49f * sampleRate);
    const auto k = std::tan (juce::MathConstants<float>::pi * cutoff / sampleRate);
    const auto l = 1.0f / k;
    const auto d = slope > 0.0f ? 1.0f / (slope / 20.0f + 0.7071f) : 1.4142271f;
    const auto m = d * l;
    const auto n = 1.0f / (m + 1.0f + l * l);
    writeSmoothingCoefficients (n, 2.0f * n, n, 2.0f * n * (1.0f - l * l), n * (1.0f - m + l * l));
}

void IxenPassOneFamily::designButterworthSmoothingFilter (float cutoffHz) noexcept
{
    const auto cutoff = std::min (cutoffHz, 0.49f * sampleRate);
    const auto k = 1.0f / std::tan (cutoff * juce::MathConstants<float>::pi / sampleRate);
    const auto sqrt2 = 1.4142135f;
    const auto n = 1.0f / (1.0f + sqrt2 * k + k * k);
    writeSmoothingCoefficients (n, 2.0f * n, n, 2.0f * (1.0f - k * k) * n, (1.0f - sqrt2 * k + k * k) * n);
}

void IxenPassOneFamily::setUpMaxFilters (int length, int hold)
{
    for (auto& filter : maxFilters)
        filter.setup (length, hold);
}

void IxenPassOneFamily::clearMaxFilterHistories() noexcept
{
    for (auto& filter : maxFilters)
        filter.clearHistory();
}
