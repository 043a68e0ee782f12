/*
 * Turns one frame of eight lane samples into eight limiter gains, two neighbouring lanes for each
 * crossover band. Magnitudes pass through the lookahead ring, are scaled by the band thresholds
 * and linked, then go through an attack/release envelope and a biquad, and the reciprocal becomes
 * the gain. Beside that path, running peak and mean squares give each lane a crest factor that can
 * replace its envelope coefficients. The sample rate has to be set before setTiming, whose base
 * coefficients process reapplies on each frame before any crest adjustment.
 */
#include "processor/chain/StandardMultibandLanes.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/FourLanes.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

// The bank is held by reference, so it must outlive this object.
StandardMultibandLanes::StandardMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void StandardMultibandLanes::reserve (int laneLength)
{
    ring.reserve (laneLength);

    // The filters get a fixed reserve of 512, whatever length the ring is given.
    for (auto& filter : maxFilters)
        filter.reserve (512);
}

void StandardMultibandLanes::setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        // Two lanes share a band, so lane 5 reads band 2; with spread off all lanes use the times
        // of band 0.
        const auto band = spreadOn ? (size_t) lane / 2 : 0;
        const auto attack = timing.attackMs[band], release = timing.releaseMs[band];
        // A zero, negative or NaN time fails this comparison, and applyBaseCoefficients then
        // leaves that lane's coefficient as it stands.
        hasBaseAttack[(size_t) lane] = attack > 0.0f;
        hasBaseRelease[(size_t) lane] = release > 0.0f;

        if (attack > 0.0f)
            baseAttack[(size_t) lane] = ChainMath::onePoleCoefficient (attack, sampleRate);
        if (release > 0.0f)
            baseRelease[(size_t) lane] = ChainMath::onePoleCoefficient (release, sampleRate);
    }
}

// Undoes an earlier crest adjustment. A lane whose flag is false keeps whatever coefficient it
// had, adapted or not.
void StandardMultibandLanes::applyBaseCoefficients() noexcept
{
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        if (hasBaseAttack[lane])
            followers.attackCoeff[lane] = baseAttack[lane];
        if (hasBaseRelease[lane])
            followers.releaseCoeff[lane] = baseRelease[lane];
    }
}

// Scales the times by 2 / crest. With attack 5 ms, release 100 ms and a crest of 4, the attack
// becomes 2.5 ms and the release 50 - 2.5 = 47.5 ms.
void StandardMultibandLanes::adaptLane (int lane, float attackMs, float releaseMs, bool autoAttack, bool autoRelease) noexcept
{
    const auto ms = meanSquare[(size_t) lane];
    // Without any signal history the mean is zero; a crest of 1 avoids the division and gives
    // twice the set attack time.
    const auto crest = ms > 0.0f ? std::sqrt (peakSquare[(size_t) lane] / ms) : 1.0f;

    // Written as a negation so that NaN leaves here as well as zero; the lane then keeps its base
    // coefficients.
    if (! (crest > 0.0f))
        return;

    const auto attack = 2.0f * attackMs / crest;

    if (autoAttack)
        followers.attackCoeff[(size_t) lane] = ChainMath::onePoleCoefficient (std::max (0.05f, attack), sampleRate);

    // The adapted attack is subtracted even when autoAttack is off, and before its own floor is
    // applied. Attack 50 ms, release 20 ms and a crest of 1 give 40 - 100 = -60, which the floor
    // raises to 0.05 ms.
    if (autoRelease)
        followers.releaseCoeff[(size_t) lane] = ChainMath::onePoleCoefficient (std::max (0.05f, 2.0f * releaseMs / crest - attack), sampleRate);
}

// Reads the crest statistics without advancing them. The base coefficients go in first, so a time
// that is not automatic ends up at its base value.
void StandardMultibandLanes::adaptEnvelopeTimes (const MultibandTimingParameters& timing, bool spreadOn, bool autoAttack,
                                                 bool autoRelease) noexcept
{
    setTiming (timing, spreadOn);
    applyBaseCoefficients();

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto band = spreadOn ? (size_t) lane / 2 : 0;
        adaptLane (lane, timing.attackMs[band], timing.releaseMs[band], autoAttack, autoRelease);
    }
}

PassResult StandardMultibandLanes::process (const MultibandInputs& inputs, const StandardLimiterFamily::Settings& settings,
                                            const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    using namespace FourLanes;

    PassResult result;
    const auto plan = ring.plan (settings.lookahead, mode == DetectionMode::shadow, false, false, settings.bufferDefense);
    // Decided once, from the counter as the previous call left it; the counter is handed on for
    // counting only at the end of this call.
    const auto warm = LookaheadDetector::usesMaxFilter (mode, settings.maxFilterOn, warmupCounter);
    alignas (16) std::array<float, numLanes> magnitudes {}, peaks {}, delayed {};
    const auto* samples = inputs.bandSamples[0].data();   // lane order

    for (size_t half = 0; half < 2; ++half)
    {
        const auto x = load (samples + 4 * half);
        // NaN is the one value that differs from itself, so it enters the detectors as silence.
        store (magnitudes.data() + 4 * half, select (x == x, FourLanes::abs (x), splat (0.0f)));
    }

    // The ring and its detectors always move; while warming up the lane's own filter gives the peak.
    ring.stepLanes (bank, plan, magnitudes, peaks, false, &delayed);

    if (warm)
        for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
            peaks[lane] = maxFilters[lane].process (magnitudes[lane]);

    const auto& t = inputs.bandThresholds;
    const auto zero = splat (0.0f), one = splat (1.0f), largest = splat (FLT_MAX);
    const auto k = splat (settings.link);
    const auto preInput = settings.crestSource == StandardLimiterFamily::CrestSource::preInput;
    Floats levels[2], sources[2];

    for (size_t half = 0; half < 2; ++half)
    {
        // The first half carries bands 0 and 1, the second bands 2 and 3, with each threshold
        // repeated for the band's two lanes.
        const auto threshold = half == 0 ? Floats { t[0], t[0], t[1], t[1] } : Floats { t[2], t[2], t[3], t[3] };
        // Levels become multiples of the threshold: a peak of 1.0 against 0.5 reads 2.0.
        // Thresholds that are tiny, negative or not finite use the factor 1e6 instead of a
        // reciprocal.
        const auto scale = select ((threshold > splat (1.0e-6f)) & (threshold <= largest), one / threshold, splat (1.0e6f));
        const auto level = load (peaks.data() + 4 * half) * scale;
        auto l = select ((level >= zero) & (level <= largest), level, zero);
        auto source = load ((preInput ? samples : delayed.data()) + 4 * half);

        // Each lane is raised to at least k times its partner: with k = 0.5, levels 2.0 and 0.4
        // become 2.0 and 1.0. The block must be skipped at zero link, because source is signed and
        // a maximum against zero would erase its negative samples.
        if (settings.link > 0.0f)
        {
            l = FourLanes::max (l, k * swapPairs (l));
            source = FourLanes::max (source, k * swapPairs (source));
        }

        levels[half] = select ((l >= zero) & (l <= largest), l, zero);
        sources[half] = source;
    }

    const auto c = splat (settings.crestSmoothing);
    const auto rest = splat (1.0f - settings.crestSmoothing);
    // Must come before adaptLane below, otherwise the previous frame's adjustment would stay in
    // place once the automatic times are switched off.
    applyBaseCoefficients();

    for (size_t half = 0; half < 2; ++half)
    {
        const auto value = select (isFinite (sources[half]), sources[half], zero);
        auto q = value * value;
        // The square of a finite value can still overflow, from a magnitude of about 1.8e19; it
        // then counts as zero.
        q = select (FourLanes::abs (q) == splat (INFINITY), zero, q);

        auto* peakSquares = peakSquare.data() + 4 * half;
        auto* meanSquares = meanSquare.data() + 4 * half;
        // The peak jumps up at once and decays by c, while the mean moves slowly both ways. From
        // rest with c = 0.9 and q = 1, the peak is 1 and the mean 0.1, a crest of about 3.16.
        const auto peak = FourLanes::max (c * load (peakSquares) + rest * q, q);
        const auto mean = c * load (meanSquares) + rest * q;
        store (peakSquares, select ((peak >= zero) & (peak <= largest), peak, zero));
        store (meanSquares, select ((mean >= zero) & (mean <= largest), mean, zero));
    }

    // Placed after the statistics and before the envelope, so this frame's own crest already
    // shapes its attack or release.
    if (settings.autoAttack || settings.autoRelease)
    {
        for (int lane = 0; lane < numLanes; ++lane)
        {
            const auto band = spreadOn ? (size_t) lane / 2 : 0;
            adaptLane (lane, timing.attackMs[band], timing.releaseMs[band], settings.autoAttack, settings.autoRelease);
        }
    }

    auto& f = smoothing;

    for (size_t half = 0; half < 2; ++half)
    {
        const auto at = 4 * half;
        const auto level = levels[half];
        const auto previous = load (followers.envelope.data() + at);
        // A level equal to the envelope takes the release coefficient.
        const auto coeff = select (level > previous, load (followers.attackCoeff.data() + at), load (followers.releaseCoeff.data() + at));
        // The coefficient is the share of the old distance that remains: from 1.0 towards 2.0 with
        // 0.75, the envelope reaches 1.25.
        const auto envelope = level + coeff * (previous - level);
        store (followers.envelope.data() + at, envelope);

        const auto u = select ((envelope >= zero) & (envelope <= largest), envelope, zero);
        const auto x1 = load (f.x1.data() + at), x2 = load (f.x2.data() + at);
        const auto y1 = load (f.y1.data() + at), y2 = load (f.y2.data() + at);
        const auto y = load (f.b0.data() + at) * u + load (f.b1.data() + at) * x1 + load (f.b2.data() + at) * x2
                     - load (f.a1.data() + at) * y1 - load (f.a2.data() + at) * y2;

        // A finite negative output clears the lane's filter memory.
        const auto negative = (y < zero) & isFinite (y);
        store (f.x2.data() + at, select (negative, zero, x1));
        store (f.x1.data() + at, select (negative, zero, u));
        store (f.y2.data() + at, select (negative, zero, y1));
        store (f.y1.data() + at, select (negative, zero, y));

        // 1 / y above 1 where both are finite, so always within 0..1; 1 otherwise.
        const auto inverse = one / y;
        // The level is relative to the threshold, so y = 2 gives a gain of 0.5 and y = 0.8 leaves
        // the lane at 1. NaN fails the comparison and also gives 1.
        store (result.bandGains.data() + at, select ((y > one) & isFinite (y) & isFinite (inverse), inverse, one));
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

// All lanes share one set of coefficients. The filter memories are left alone, so the low-pass
// carries on from its present state.
void StandardMultibandLanes::setSmoothingCoefficients (const BiquadFilter& source) noexcept
{
    smoothing.b0.fill (source.b0);
    smoothing.b1.fill (source.b1);
    smoothing.b2.fill (source.b2);
    smoothing.a1.fill (source.a1);
    smoothing.a2.fill (source.a2);
}

void StandardMultibandLanes::setUpMaxFilters (int length, int hold)
{
    for (auto& filter : maxFilters)
        filter.setup (length, hold);
}

void StandardMultibandLanes::clearMaxFilterHistories() noexcept
{
    for (auto& filter : maxFilters)
        filter.clearHistory();
}

// The bank belongs to the caller, so only the entry under this ring's handle is emptied.
void StandardMultibandLanes::resetLookahead() noexcept
{
    ring.clear();
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
}

// Coefficients, max filters and the warm-up counter keep their values. With the mean squares at
// zero, adaptLane starts again from a crest of 1.
void StandardMultibandLanes::zeroLaneStates() noexcept
{
    ring.zeroPositions();
    peakSquare = {};
    meanSquare = {};

    followers.envelope.fill (0.0f);

    for (auto* memory : { &smoothing.x1, &smoothing.x2, &smoothing.y1, &smoothing.y2 })
        memory->fill (0.0f);
}
