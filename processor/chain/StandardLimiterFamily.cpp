#include "processor/chain/StandardLimiterFamily.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

float StandardLimiterFamily::CachedCoefficient::get (float timeMs, float sampleRate) noexcept
{
    if (timeMs != ms || sampleRate != rate)
    {
        ms = timeMs;
        rate = sampleRate;
        coeff = ChainMath::onePoleCoefficient (timeMs, sampleRate);
    }

    return coeff;
}

StandardLimiterFamily::StandardLimiterFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void StandardLimiterFamily::reserve()
{
    ring.reserve (2);

    for (auto& filter : maxFilters)
        filter.reserve (512);
}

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
        const auto a = std::isnan (input[c]) ? 0.0f : std::abs (input[c]);
        const auto peak = LookaheadDetector::detect (ring, bank, maxFilters[(size_t) c], c, a, window, useMaxFilter,
                                                     wrapToStart, LookaheadDetector::tracksSlidingMaximum (mode), c == 0 ? delayedLeft : delayedRight);

        levels[(size_t) c] = peak / settings.threshold;
        detectorLevels[(size_t) c] = levels[(size_t) c];
    }

    const auto k = settings.link;

    if (k > 0.0f)
    {
        const auto l = levels[0], r = levels[1];
        levels[0] = std::max (l, k * r);
        levels[1] = std::max (r, k * l);
    }

    if (settings.attackMs > 0.0f)
    {
        const auto coeff = cachedAttack.get (settings.attackMs, sampleRate);
        followers[0].attackCoeff = followers[1].attackCoeff = coeff;
    }

    if (settings.releaseMs > 0.0f)
    {
        const auto coeff = cachedRelease.get (settings.releaseMs, sampleRate);
        followers[0].releaseCoeff = followers[1].releaseCoeff = coeff;
    }

    auto sourceLeft = delayedLeft, sourceRight = delayedRight;
    if (settings.crestSource != CrestSource::postInput)
    {
        sourceLeft = std::isfinite (left) ? left : 0.0f;
        sourceRight = std::isfinite (right) ? right : 0.0f;
    }

    if (k > 0.0f)
    {
        const auto l = sourceLeft, r = sourceRight;
        sourceLeft = std::max (l, k * r);
        sourceRight = std::max (r, k * l);
    }

    const auto c = settings.crestSmoothing;

    for (size_t ch = 0; ch < 2; ++ch)
    {
        const auto s = ch == 0 ? sourceLeft : sourceRight;
        auto q = s * s;
        if (! std::isfinite (q))
            q = 0.0f;

        ChainMath::trackCrest (crestPeakSquare[ch], crestMeanSquare[ch], q, c);
    }

    // The crest factor only sets programme-dependent times; with fixed times its root and quotients are not
    // needed.
    if (settings.autoAttack || settings.autoRelease)
        adaptTimesToCrest (settings);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto& follower = followers[ch];
        const auto level = levels[ch];
        const auto coeff = ChainMath::chooseAbove (level, follower.envelope, follower.attackCoeff, follower.releaseCoeff);
        follower.envelope = coeff * (follower.envelope - level) + level;

        const auto envelope = follower.envelope;
        const auto usable = std::isfinite (envelope) && envelope >= 0.0f;
        if (! std::isfinite (envelope))
            follower.envelope = 0.0f;   // an envelope at infinity would hold the gain at 1 for good

        auto& filter = smoothing[ch];
        const auto y = filter.process (usable ? envelope : 0.0f);

        if (y < 0.0f && std::isfinite (y))
            filter.clearHistory();

        result.gain (0, (int) ch) = ChainMath::gainOfEnvelope (y);
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

// Per channel: attack 2 t_a / crest, release 2 t_r / crest - attack, each at least 0.05 ms, as one-pole
// coefficients; a channel whose crest is not above 0 keeps its coefficients. The exponentials of both
// channels are computed side by side and round exactly as the library's single-precision exponential.
void StandardLimiterFamily::adaptTimesToCrest (const Settings& settings) noexcept
{
    const auto libraryExp = [] (double x) { return std::exp ((float) x); };
    std::array<float, 2> crests {}, attackArguments {}, releaseArguments {};

#if defined(__SSE2__)
    // Both channels' quotients and roots side by side, lane by lane the same IEEE operations as below.
    const auto one = _mm_set1_ps (1.0f);
    const auto meanSquares = _mm_setr_ps (crestMeanSquare[0], crestMeanSquare[1], 1.0f, 1.0f);
    const auto roots = _mm_sqrt_ps (_mm_div_ps (_mm_setr_ps (crestPeakSquare[0], crestPeakSquare[1], 1.0f, 1.0f), meanSquares));
    const auto positive = _mm_cmpgt_ps (meanSquares, _mm_setzero_ps());
    const auto crest = _mm_or_ps (_mm_and_ps (positive, roots), _mm_andnot_ps (positive, one));   // c0 c1 1 1
    const auto crestTwice = _mm_movelh_ps (crest, crest);                                          // c0 c1 c0 c1
    const auto quotients = _mm_div_ps (_mm_setr_ps (2.0f * settings.attackMs, 2.0f * settings.attackMs,
                                                    2.0f * settings.releaseMs, 2.0f * settings.releaseMs), crestTwice);
    const auto attacks = _mm_movelh_ps (quotients, quotients);                                     // a0 a1 a0 a1
    const auto times = _mm_sub_ps (quotients, _mm_and_ps (attacks, _mm_castsi128_ps (_mm_setr_epi32 (0, 0, -1, -1))));
    const auto ms = _mm_max_ps (times, _mm_set1_ps (0.05f));                                       // std::max (0.05f, t)
    const auto exponents = _mm_div_ps (_mm_set1_ps (-1.0f), _mm_mul_ps (_mm_mul_ps (ms, _mm_set1_ps (0.001f)), _mm_set1_ps (sampleRate)));

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, crest);
    crests = { lanes[0], lanes[1] };
    _mm_store_ps (lanes, exponents);
    attackArguments = { lanes[0], lanes[1] };
    releaseArguments = { lanes[2], lanes[3] };
#else
    const auto argument = [this] (float ms) { return -1.0f / (ms * 0.001f * sampleRate); };   // onePoleCoefficient's

    for (size_t c = 0; c < 2; ++c)
    {
        const auto meanSquare = crestMeanSquare[c];
        const auto crest = meanSquare > 0.0f ? std::sqrt (crestPeakSquare[c] / meanSquare) : 1.0f;
        const auto attack = 2.0f * settings.attackMs / crest;
        crests[c] = crest;
        attackArguments[c] = argument (std::max (0.05f, attack));
        releaseArguments[c] = argument (std::max (0.05f, 2.0f * settings.releaseMs / crest - attack));
    }
#endif

    const auto update = [&] (const std::array<float, 2>& arguments, float EnvelopeFollower::*coefficient)
    {
        const auto coefficients = ChainMath::roundedExpPair (arguments[0], arguments[1], ChainMath::singleExpBand, libraryExp);
        for (size_t c = 0; c < 2; ++c)
            if (crests[c] > 0.0f)
                followers[c].*coefficient = coefficients[c];
    };

    if (settings.autoAttack)
        update (attackArguments, &EnvelopeFollower::attackCoeff);
    if (settings.autoRelease)
        update (releaseArguments, &EnvelopeFollower::releaseCoeff);
}

void StandardLimiterFamily::setEnvelopeTimes (float attackMs, float releaseMs) noexcept
{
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
    for (size_t c = 0; c < 2; ++c)
    {
        const auto meanSquare = crestMeanSquare[c];
        const auto crest = meanSquare > 0.0f ? std::sqrt (crestPeakSquare[c] / meanSquare) : 1.0f;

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
    const auto cutoff = amount < 0.005f ? 15000.0f : (1.0f - std::pow (amount, 0.2f)) * 5000.0f + 20.0f;
    const auto omega = juce::MathConstants<float>::twoPi * std::min (cutoff, 0.49f * rate) / rate;
    const auto alpha = std::sin (omega) / 1.414f;
    const auto cosOmega = std::cos (omega);
    const auto a0 = 1.0f + alpha;

    BiquadFilter filter;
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
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
    detectorLevels = {};
    crestPeakSquare = {};
    crestMeanSquare = {};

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
