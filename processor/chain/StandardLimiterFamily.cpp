/*
 * Computes the limiter gains of two channels: the peak over the look-ahead, relative to the
 * threshold, drives a one-pole envelope, a low-pass smooths it, and its reciprocal above 1 is the
 * gain. Single frames and blocks advance the same members, so calls to either continue from the
 * other's state. A block is cut into runs; each run first detects both channels, then steps the
 * gains, with a paired SSE2 loop when no automatic time is on. A reset also drops the smoothing
 * coefficients, so they have to be set again before further audio.
 */
#include "processor/chain/StandardLimiterFamily.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"
#include "processor/chain/VectorPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The bank is held by reference: the caller owns it, and it has to outlive this stage.
StandardLimiterFamily::StandardLimiterFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void StandardLimiterFamily::reserve (int ringLength)
{
    ring.reserve (2, ringLength);

    for (auto& filter : maxFilters)
        filter.reserve (512);
}

namespace
{
// Per channel: attack 2 t_a / crest, release 2 t_r / crest - attack, each at least 0.05 ms, as one-pole
// coefficients; a channel whose crest is not above 0 keeps its coefficients. The exponentials of both
// channels are computed side by side and round exactly as the library's single-precision exponential.
template <ChainMath::Form form>
[[gnu::always_inline]] inline void adaptTimesToCrest (const StandardLimiterFamily::Settings& settings, float sampleRate,
                                                      const std::array<float, 2>& crestPeakSquare,
                                                      const std::array<float, 2>& crestMeanSquare,
                                                      std::array<EnvelopeFollower, 2>& followers) noexcept
{
    // The cast picks the single-precision overload of std::exp; passing the double on would round
    // differently.
    const auto libraryExp = [] (double x) { return std::exp ((float) x); };
    std::array<float, 2> crests {}, attackArguments {}, releaseArguments {};

#if defined(__SSE2__)
    if constexpr (form == ChainMath::Form::vector)
    {
        // Both channels' quotients and roots side by side, lane by lane the same IEEE operations as below.
        const auto one = _mm_set1_ps (1.0f);
        // The two spare lanes divide 1 by 1, so they yield a root of 1 and need no masking.
        const auto meanSquares = _mm_setr_ps (crestMeanSquare[0], crestMeanSquare[1], 1.0f, 1.0f);
        const auto roots = _mm_sqrt_ps (_mm_div_ps (_mm_setr_ps (crestPeakSquare[0], crestPeakSquare[1], 1.0f, 1.0f), meanSquares));
        // A mean square of 0 makes the quotient NaN or infinite; the mask replaces that root by a
        // crest of 1, as the plain branch does.
        const auto positive = _mm_cmpgt_ps (meanSquares, _mm_setzero_ps());
        const auto crest = _mm_or_ps (_mm_and_ps (positive, roots), _mm_andnot_ps (positive, one));   // c0 c1 1 1
        const auto crestTwice = _mm_movelh_ps (crest, crest);                                          // c0 c1 c0 c1
        const auto quotients = _mm_div_ps (_mm_setr_ps (2.0f * settings.attackMs, 2.0f * settings.attackMs,
                                                        2.0f * settings.releaseMs, 2.0f * settings.releaseMs), crestTwice);
        const auto attacks = _mm_movelh_ps (quotients, quotients);                                     // a0 a1 a0 a1
        // The mask is set in the upper two lanes only, so the attack is taken off the releases and
        // not off itself. With 5 ms attack, 100 ms release and a crest of 2, the quotients 5 5 100
        // 100 become 5 5 95 95.
        const auto times = _mm_sub_ps (quotients, _mm_and_ps (attacks, _mm_castsi128_ps (_mm_setr_epi32 (0, 0, -1, -1))));
        // The operand order matters for NaN: _mm_max_ps then returns its second operand, 0.05,
        // which is also what std::max (0.05f, t) gives. A crest of 0 can lead here through
        // infinity minus infinity.
        const auto ms = _mm_max_ps (times, _mm_set1_ps (0.05f));                                       // std::max (0.05f, t)
        const auto exponents = _mm_div_ps (_mm_set1_ps (-1.0f), _mm_mul_ps (_mm_mul_ps (ms, _mm_set1_ps (0.001f)), _mm_set1_ps (sampleRate)));

        alignas (16) float lanes[4];
        _mm_store_ps (lanes, crest);
        crests = { lanes[0], lanes[1] };
        _mm_store_ps (lanes, exponents);
        attackArguments = { lanes[0], lanes[1] };
        releaseArguments = { lanes[2], lanes[3] };
    }
    else
#endif
    {
        const auto argument = [sampleRate] (float ms) { return -1.0f / (ms * 0.001f * sampleRate); };   // onePoleCoefficient's

        for (size_t c = 0; c < 2; ++c)
        {
            const auto meanSquare = crestMeanSquare[c];
            // A crest of 1 stands in until the mean square rises above 0, as after a reset; the
            // times are then twice the set attack, and twice the release less that attack.
            const auto crest = meanSquare > 0.0f ? std::sqrt (crestPeakSquare[c] / meanSquare) : 1.0f;
            const auto attack = 2.0f * settings.attackMs / crest;
            crests[c] = crest;
            attackArguments[c] = argument (std::max (0.05f, attack));
            // The attack is subtracted before its own floor is applied. The floor here also covers
            // an attack longer than the release: 10 ms and 5 ms at a crest of 1 give 10 - 20 =
            // -10, which becomes 0.05 and keeps the exponent negative.
            releaseArguments[c] = argument (std::max (0.05f, 2.0f * settings.releaseMs / crest - attack));
        }
    }

    const auto update = [&crests, &libraryExp] (const std::array<float, 2>& arguments, float& left, float& right)
    {
        const auto coefficients = ChainMath::roundedExpPair<form> (arguments[0], arguments[1], ChainMath::singleExpBand, libraryExp);
        if (crests[0] > 0.0f)
            left = coefficients[0];
        if (crests[1] > 0.0f)
            right = coefficients[1];
    };

    // Each side is replaced only when its own switch is on, so one time can follow the crest while
    // the other stays at its base value.
    if (settings.autoAttack)
        update (attackArguments, followers[0].attackCoeff, followers[1].attackCoeff);
    if (settings.autoRelease)
        update (releaseArguments, followers[0].releaseCoeff, followers[1].releaseCoeff);
}

// One frame after the detector: the link, the base times, the crest trackers and (with `autoTimes`, when an
// automatic time is on) programme-dependent times, then each channel's envelope, smoothing low-pass and gain.
// `attackCoeff` / `releaseCoeff` are the base times' coefficients, used when those times are above 0. The
// channels are spelt out one by one so that a caller's local state stays in registers.
template <bool autoTimes, ChainMath::Form form = ChainMath::Form::vector>
[[gnu::always_inline]] inline void stepStandard (const StandardLimiterFamily::Settings& settings, float sampleRate, float attackCoeff,
                                                 float releaseCoeff, std::array<EnvelopeFollower, 2>& followers,
                                                 std::array<float, 2>& crestPeakSquare, std::array<float, 2>& crestMeanSquare,
                                                 std::array<BiquadFilter, 2>& smoothing, float levelLeft, float levelRight,
                                                 float sourceLeft, float sourceRight, float& leftGain, float& rightGain) noexcept
{
    const auto k = settings.link;

    // Each channel sees at least k times the other's level: 0.5 and 2 with k = 0.5 become 1 and 2.
    // The copies are needed because the left level is overwritten before the right one is worked
    // out.
    if (k > 0.0f)
    {
        const auto l = levelLeft, r = levelRight;
        levelLeft = std::max (l, k * r);
        levelRight = std::max (r, k * l);
    }

    // Set again on each frame, ahead of the crest adaptation, so a channel that skips the
    // adaptation falls back to the base time and not to the previous frame's adapted one. A time
    // of 0 leaves the follower's coefficient as it was.
    if (settings.attackMs > 0.0f)
        followers[0].attackCoeff = followers[1].attackCoeff = attackCoeff;

    if (settings.releaseMs > 0.0f)
        followers[0].releaseCoeff = followers[1].releaseCoeff = releaseCoeff;

    if (k > 0.0f)
    {
        const auto l = sourceLeft, r = sourceRight;
        sourceLeft = std::max (l, k * r);
        sourceRight = std::max (r, k * l);
    }

    const auto c = settings.crestSmoothing;
    const auto track = [c] (float source, float& peakSquare, float& meanSquare)
    {
        auto q = source * source;
        // A large finite source can overflow when squared. Counting it as 0 keeps infinity and NaN
        // out of both running averages.
        if (! std::isfinite (q))
            q = 0.0f;

        ChainMath::trackCrest<form> (peakSquare, meanSquare, q, c);
    };

    track (sourceLeft, crestPeakSquare[0], crestMeanSquare[0]);
    track (sourceRight, crestPeakSquare[1], crestMeanSquare[1]);

    // The crest factor only sets programme-dependent times; with fixed times its root and quotients are not
    // needed.
    if constexpr (autoTimes)
        adaptTimesToCrest<form> (settings, sampleRate, crestPeakSquare, crestMeanSquare, followers);

    const auto step = [] (EnvelopeFollower& follower, BiquadFilter& filter, float level)
    {
        const auto coeff = ChainMath::chooseAbove<form> (level, follower.envelope, follower.attackCoeff, follower.releaseCoeff);
        // The coefficient is the share of the old distance that remains: from 1 towards 2 with 0.9
        // the envelope moves to 1.1.
        follower.envelope = coeff * (follower.envelope - level) + level;

        const auto envelope = follower.envelope;
        // The low-pass has memory, so a NaN, infinite or negative envelope is fed to it as 0. A
        // negative but finite envelope is still carried on in the follower.
        const auto usable = std::isfinite (envelope) && envelope >= 0.0f;
        if (! std::isfinite (envelope))
            follower.envelope = 0.0f;   // an envelope at infinity would hold the gain at 1 for good

        const auto y = filter.process (usable ? envelope : 0.0f);

        // The second-order low-pass can swing below 0 when the envelope drops quickly. Clearing
        // its history ends that swing, and the next frame starts the filter from rest.
        if (y < 0.0f && std::isfinite (y))
            filter.clearHistory();

        return ChainMath::gainOfEnvelope<form> (y);
    };

    leftGain = step (followers[0], smoothing[0], levelLeft);
    rightGain = step (followers[1], smoothing[1], levelRight);
}
} // namespace

PassResult StandardLimiterFamily::standardFullSidechainPass (float left, float right, const Settings& settings) noexcept
{
    PassResult result;
    const float input[2] = { left, right };
    const auto window = LookaheadDetector::windowOf (ring, settings.lookahead);
    const auto useMaxFilter = LookaheadDetector::usesMaxFilter (mode, settings.maxFilterOn, warmupCounter);
    const auto wrapToStart = mode == DetectionMode::shadow || settings.bufferDefense;
    std::array<float, 2> levels {};
    // One variable per channel: an array written a float at a time and then copied whole was read back by one
    // wide load that waits for both stores to drain.
    float delayedLeft = 0.0f, delayedRight = 0.0f;

    for (int c = 0; c < 2; ++c)
    {
        // NaN counts as silence before it reaches the detector; an infinite sample stays infinite.
        const auto a = std::isnan (input[c]) ? 0.0f : std::abs (input[c]);
        const auto peak = LookaheadDetector::detect (ring, bank, maxFilters[(size_t) c], c, a, window, useMaxFilter,
                                                     wrapToStart, LookaheadDetector::tracksSlidingMaximum (mode), c == 0 ? delayedLeft : delayedRight);

        // Levels are relative to the threshold: a peak of 1 against a threshold of 0.5 is 2, and a
        // gain of 1 / 2 brings it back to the threshold.
        levels[(size_t) c] = peak / settings.threshold;
        detectorLevels[(size_t) c] = levels[(size_t) c];
    }

    auto sourceLeft = delayedLeft, sourceRight = delayedRight;
    // By default the crest follows the detector's delayed values. Otherwise it follows the
    // incoming samples, with non-finite ones as 0.
    if (settings.crestSource != CrestSource::postInput)
    {
        sourceLeft = std::isfinite (left) ? left : 0.0f;
        sourceRight = std::isfinite (right) ? right : 0.0f;
    }

    // The 0 is never read as a coefficient, because stepStandard repeats the test on the time
    // before using it.
    const auto attack = settings.attackMs > 0.0f ? cachedAttack.get (settings.attackMs, sampleRate) : 0.0f;
    const auto release = settings.releaseMs > 0.0f ? cachedRelease.get (settings.releaseMs, sampleRate) : 0.0f;
    // Both forms advance the crest trackers, so switching an automatic time on later starts from
    // current values.
    if (settings.autoAttack || settings.autoRelease)
        stepStandard<true> (settings, sampleRate, attack, release, followers, crestPeakSquare, crestMeanSquare, smoothing, levels[0],
                            levels[1], sourceLeft, sourceRight, result.gain (0, 0), result.gain (0, 1));
    else
        stepStandard<false> (settings, sampleRate, attack, release, followers, crestPeakSquare, crestMeanSquare, smoothing, levels[0],
                             levels[1], sourceLeft, sourceRight, result.gain (0, 0), result.gain (0, 1));
    // Counted once per frame and after both channels, whose choice of detector was made from the
    // count before it.
    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

void StandardLimiterFamily::processBlock (const float* left, const float* right, int numFrames, float* leftGains,
                                          float* rightGains) noexcept
{
    if (numFrames <= 0)
        return;

    // Copies: the gains written through float pointers could otherwise be taken for members.
    const auto settings = blockSettings;
    const auto rate = sampleRate;
    const auto window = LookaheadDetector::windowOf (ring, settings.lookahead);
    const auto wrapToStart = mode == DetectionMode::shadow || settings.bufferDefense;
    const auto track = LookaheadDetector::tracksSlidingMaximum (mode);
    const auto attack = settings.attackMs > 0.0f ? cachedAttack.get (settings.attackMs, rate) : 0.0f;
    const auto release = settings.releaseMs > 0.0f ? cachedRelease.get (settings.releaseMs, rate) : 0.0f;
    // Read once so that the whole block takes one path. Builds without SSE2 have no use for it,
    // hence the attribute.
    [[maybe_unused]] const auto vector = VectorPaths::allowed();

    // 600 frames are handled as runs of 256, 256 and 88, which bounds the stack arrays.
    for (int start = 0; start < numFrames; start += runLength)
    {
        const auto n = std::min (runLength, numFrames - start);
        // Has to be asked before the warm-up count moves on, and both channels get the same
        // answer.
        const auto maxFilterFrames = LookaheadDetector::maxFilterFrames (mode, settings.maxFilterOn, warmupCounter, n);
        float magnitudes[runLength];
        float levels[2][runLength], sources[2][runLength];

        // The detector, levels and crest sources depend on the input alone: a run of them per channel first.
        for (int c = 0; c < 2; ++c)
        {
            const auto* input = (c == 0 ? left : right) + start;
            auto* level = levels[c];
            auto* source = sources[c];

            LookaheadDetector::magnitudesOf (input, n, magnitudes);

            // The delayed values land in `source`: the crest source after the input.
            LookaheadDetector::detectRun (ring, bank, maxFilters[(size_t) c], c, magnitudes, n, window, maxFilterFrames,
                                          wrapToStart, track, level, source);

            LookaheadDetector::levelsOf (level, n, settings.threshold, false);

            if (settings.crestSource != CrestSource::postInput)
                for (int i = 0; i < n; ++i)
                    source[i] = std::isfinite (input[i]) ? input[i] : 0.0f;

            // Leaves what the frame-by-frame pass would: the last frame's level, before the link.
            detectorLevels[(size_t) c] = level[n - 1];
        }

        LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter, n);

        auto* leftOut = leftGains + start;
        auto* rightOut = rightGains + start;
        const auto automatic = settings.autoAttack || settings.autoRelease;

#if defined(__SSE2__)
        if (vector)
        {
            if (automatic)
                runSteps<true, ChainMath::Form::vector> (settings, rate, attack, release, levels, sources, n, leftOut, rightOut);
            else
                runPairedSteps (settings, attack, release, levels, sources, n, leftOut, rightOut);
            continue;
        }
#endif

        if (automatic)
            runSteps<true, ChainMath::Form::plain> (settings, rate, attack, release, levels, sources, n, leftOut, rightOut);
        else
            runSteps<false, ChainMath::Form::plain> (settings, rate, attack, release, levels, sources, n, leftOut, rightOut);
    }
}

template <bool autoTimes, ChainMath::Form form>
void StandardLimiterFamily::runSteps (const Settings& settings, float rate, float attack, float release, const float (&levels)[2][runLength],
                                      const float (&sources)[2][runLength], int n, float* leftGains, float* rightGains) noexcept
{
    // The running state in registers across the run.
    auto envelopes = followers;
    auto peakSquares = crestPeakSquare, meanSquares = crestMeanSquare;
    auto filters = smoothing;

    for (int i = 0; i < n; ++i)
        stepStandard<autoTimes, form> (settings, rate, attack, release, envelopes, peakSquares, meanSquares, filters, levels[0][i], levels[1][i],
                                 sources[0][i], sources[1][i], leftGains[i], rightGains[i]);

    // The copies are the only up-to-date state after the loop. Leaving one out would make the next
    // run or single frame resume from old values.
    followers = envelopes;
    crestPeakSquare = peakSquares;
    crestMeanSquare = meanSquares;
    smoothing = filters;
}

void StandardLimiterFamily::setEnvelopeTimes (float attackMs, float releaseMs) noexcept
{
    // A time of 0 or less leaves that coefficient alone. A later gain step overwrites what is set
    // here whenever its own settings hold a time above 0.
    for (auto& follower : followers)
    {
        if (attackMs > 0.0f)
            follower.attackCoeff = cachedAttack.get (attackMs, sampleRate);
        if (releaseMs > 0.0f)
            follower.releaseCoeff = cachedRelease.get (releaseMs, sampleRate);
    }
}

void StandardLimiterFamily::adaptEnvelopeTimes (float attackMs, float releaseMs, bool autoAttack, bool autoRelease) noexcept
{
    // Applies the crest rule of adaptTimesToCrest to the trackers as they stand, without advancing
    // them. With a peak square of 0.16 and a mean square of 0.01 the crest is 4, so 10 ms and 100
    // ms become an attack of 5 ms and a release of 50 - 5 = 45 ms.
    for (size_t c = 0; c < 2; ++c)
    {
        const auto meanSquare = crestMeanSquare[c];
        const auto crest = meanSquare > 0.0f ? std::sqrt (crestPeakSquare[c] / meanSquare) : 1.0f;

        // Written as a negation so that a NaN crest is skipped together with 0, which would
        // otherwise be a divisor.
        if (! (crest > 0.0f))
            continue;

        const auto attack = 2.0f * attackMs / crest;

        if (autoAttack)
            followers[c].attackCoeff = ChainMath::onePoleCoefficient (std::max (0.05f, attack), sampleRate);

        if (autoRelease)
            followers[c].releaseCoeff = ChainMath::onePoleCoefficient (std::max (0.05f, 2.0f * releaseMs / crest - attack),
                                                                       sampleRate);
    }
}

BiquadFilter StandardLimiterFamily::smoothingLowPass (float amount, float rate) noexcept
{
    // More smoothing means a lower cutoff: 0.5 gives about 667 Hz and 1 gives 20 Hz. The curve
    // does not meet the 15000 Hz setting, as it starts near 3287 Hz at 0.005.
    const auto cutoff = amount < 0.005f ? 15000.0f : (1.0f - std::pow (amount, 0.2f)) * 5000.0f + 20.0f;
    // The cap keeps the design below half the sample rate: at 22050 Hz, 15000 is lowered to
    // 10804.5.
    const auto omega = juce::MathConstants<float>::twoPi * std::min (cutoff, 0.49f * rate) / rate;
    // The sine divided by 2Q with Q about 0.707, the Butterworth response, which has no resonant
    // peak.
    const auto alpha = std::sin (omega) / 1.414f;
    const auto cosOmega = std::cos (omega);
    const auto a0 = 1.0f + alpha;

    BiquadFilter filter;
    // Everything is divided by a0, so the filter can leave that coefficient out. The gain at 0 Hz
    // is 1, as b0 + b1 + b2 equals 1 + a1 + a2, so a steady envelope comes through unchanged.
    filter.b0 = filter.b2 = (1.0f - cosOmega) / (2.0f * a0);
    filter.b1 = (1.0f - cosOmega) / a0;
    filter.a1 = -2.0f * cosOmega / a0;
    filter.a2 = (1.0f - alpha) / a0;
    return filter;
}

void StandardLimiterFamily::designSmoothing (float amount) noexcept
{
    setSmoothingCoefficients (smoothingLowPass (amount, sampleRate));
}

void StandardLimiterFamily::setSmoothingCoefficients (const BiquadFilter& source) noexcept
{
    for (auto& filter : smoothing)
        filter.setCoefficients (source);
}

void StandardLimiterFamily::resetSidechainState() noexcept
{
    ring.clear();
    // The bank lives outside this object, so only the entry that belongs to this ring is emptied.
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
    detectorLevels = {};
    crestPeakSquare = {};
    crestMeanSquare = {};

    // Only the envelopes are cleared. The time coefficients survive a reset and stay in use while
    // the set times are 0.
    for (auto& follower : followers)
        follower.envelope = 0.0f;

    smoothing = {};   // coefficients too; the parameter application designs them again
    clearMaxFilterHistories();
    warmupCounter = 0;
}

void StandardLimiterFamily::setUpMaxFilters (int length, int hold)
{
    for (auto& filter : maxFilters)
        filter.setup (length, hold);
}

void StandardLimiterFamily::clearMaxFilterHistories() noexcept
{
    for (auto& filter : maxFilters)
        filter.clearHistory();
}

#if defined(__SSE2__)
// stepStandard<false> for both channels side by side, left in lane 0 and right in lane 1: lane by lane the same
// IEEE operations in the same order, its branches as selections (std::max (a, b) is _mm_max_ps (b, a)).
void StandardLimiterFamily::runPairedSteps (const Settings& settings, float attack, float release, const float (&levels)[2][runLength],
                                            const float (&sources)[2][runLength], int n, float* leftGains, float* rightGains) noexcept
{
    const auto pair = [] (float l, float r) { return _mm_setr_ps (l, r, 0.0f, 0.0f); };
    // Works bit by bit, so the mask has to be all ones or all zeros in each lane, as SSE
    // comparisons deliver it.
    const auto select = [] (__m128 mask, __m128 a, __m128 b) { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); };
    const auto swapped = [] (__m128 v) { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 2, 0, 1)); };
    const auto zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
    const auto infinity = _mm_set1_ps (std::numeric_limits<float>::infinity()), minusInfinity = _mm_sub_ps (zero, infinity);
    const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    // NaN fails the comparison just as infinity does. ANDing a value with this mask therefore
    // turns both into 0.
    const auto finite = [&] (__m128 v) { return _mm_cmplt_ps (_mm_and_ps (v, magnitudeMask), infinity); };

    const auto k = settings.link;
    const auto linked = k > 0.0f;
    const auto kk = _mm_set1_ps (k);
    const auto c = _mm_set1_ps (settings.crestSmoothing), oneMinusC = _mm_set1_ps (1.0f - settings.crestSmoothing);

    // Once per run is enough, since nothing in the loop below changes a coefficient when both
    // times are fixed.
    if (settings.attackMs > 0.0f)
        followers[0].attackCoeff = followers[1].attackCoeff = attack;
    if (settings.releaseMs > 0.0f)
        followers[0].releaseCoeff = followers[1].releaseCoeff = release;

    const auto attacks = pair (followers[0].attackCoeff, followers[1].attackCoeff);
    const auto releases = pair (followers[0].releaseCoeff, followers[1].releaseCoeff);
    auto envelope = pair (followers[0].envelope, followers[1].envelope);
    auto peakSquare = pair (crestPeakSquare[0], crestPeakSquare[1]);
    auto meanSquare = pair (crestMeanSquare[0], crestMeanSquare[1]);
    const auto& f0 = smoothing[0];
    const auto& f1 = smoothing[1];
    const auto b0 = pair (f0.b0, f1.b0), b1 = pair (f0.b1, f1.b1), b2 = pair (f0.b2, f1.b2);
    const auto a1 = pair (f0.a1, f1.a1), a2 = pair (f0.a2, f1.a2);
    auto x1 = pair (f0.x1, f1.x1), x2 = pair (f0.x2, f1.x2), y1 = pair (f0.y1, f1.y1), y2 = pair (f0.y2, f1.y2);

    for (int i = 0; i < n; ++i)
    {
        auto level = pair (levels[0][i], levels[1][i]);
        auto source = pair (sources[0][i], sources[1][i]);

        if (linked)
        {
            // Both lanes read the old pair within one expression, so no copies are needed. With
            // the level as second operand, a comparison involving NaN returns the level itself, as
            // std::max (l, k * r) does.
            level = _mm_max_ps (_mm_mul_ps (kk, swapped (level)), level);
            source = _mm_max_ps (_mm_mul_ps (kk, swapped (source)), source);
        }

        auto q = _mm_mul_ps (source, source);
        q = _mm_and_ps (q, finite (q));
        // The peak jumps up at once and decays slowly: with c = 0.9, a peak of 1 and q = 0.04 it
        // falls to 0.904, while q = 4 sets it to 4. The gains of this loop do not use the
        // trackers; they are kept current for a later automatic time.
        peakSquare = _mm_max_ps (q, _mm_add_ps (_mm_mul_ps (c, peakSquare), _mm_mul_ps (oneMinusC, q)));
        meanSquare = _mm_add_ps (_mm_mul_ps (c, meanSquare), _mm_mul_ps (oneMinusC, q));
        // A tracker that is negative, infinite or NaN restarts from 0, so it cannot carry a bad
        // value into later frames.
        peakSquare = _mm_and_ps (peakSquare, _mm_and_ps (_mm_cmpge_ps (peakSquare, zero), _mm_cmplt_ps (peakSquare, infinity)));
        meanSquare = _mm_and_ps (meanSquare, _mm_and_ps (_mm_cmpge_ps (meanSquare, zero), _mm_cmplt_ps (meanSquare, infinity)));

        const auto coeff = select (_mm_cmpgt_ps (level, envelope), attacks, releases);
        envelope = _mm_add_ps (_mm_mul_ps (coeff, _mm_sub_ps (envelope, level)), level);
        // The filter input drops negative values as well, while the envelope carried to the next
        // frame is zeroed only when it is not finite.
        const auto u = _mm_and_ps (envelope, _mm_and_ps (_mm_cmpge_ps (envelope, zero), _mm_cmplt_ps (envelope, infinity)));
        envelope = _mm_and_ps (envelope, finite (envelope));

        const auto y = _mm_sub_ps (_mm_sub_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (b0, u), _mm_mul_ps (b1, x1)), _mm_mul_ps (b2, x2)),
                                              _mm_mul_ps (a1, y1)),
                                   _mm_mul_ps (a2, y2));
        const auto clear = _mm_and_ps (_mm_cmplt_ps (y, zero), _mm_cmpgt_ps (y, minusInfinity));   // below 0 and finite
        // The older value has to be moved before the newer one is overwritten. The mask zeroes the
        // history of the channel that went below 0 and leaves the other channel's alone.
        x2 = _mm_andnot_ps (clear, x1);
        x1 = _mm_andnot_ps (clear, u);
        y2 = _mm_andnot_ps (clear, y1);
        y1 = _mm_andnot_ps (clear, y);

        // An output of 2 gives a gain of 0.5. An output of 1 or less, infinity or NaN gives 1, and
        // the quotient computed for such a lane is discarded.
        const auto above = _mm_and_ps (_mm_cmpgt_ps (y, one), _mm_cmplt_ps (y, infinity));
        const auto gain = select (above, _mm_div_ps (one, y), one);
        _mm_store_ss (leftGains + i, gain);
        // The scalar store writes lane 0, so the right channel is swapped into it first.
        _mm_store_ss (rightGains + i, swapped (gain));
    }

    alignas (16) float lanes[4];
    const auto unpair = [&lanes] (__m128 v, float& l, float& r)
    {
        _mm_store_ps (lanes, v);
        l = lanes[0];
        r = lanes[1];
    };
    // Only running state goes back: the envelope coefficients were stored before the loop, and the
    // filter coefficients were only read.
    unpair (envelope, followers[0].envelope, followers[1].envelope);
    unpair (peakSquare, crestPeakSquare[0], crestPeakSquare[1]);
    unpair (meanSquare, crestMeanSquare[0], crestMeanSquare[1]);
    unpair (x1, smoothing[0].x1, smoothing[1].x1);
    unpair (x2, smoothing[0].x2, smoothing[1].x2);
    unpair (y1, smoothing[0].y1, smoothing[1].y1);
    unpair (y2, smoothing[0].y2, smoothing[1].y2);
}
#endif
