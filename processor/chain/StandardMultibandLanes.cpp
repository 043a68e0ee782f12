#include "processor/chain/StandardMultibandLanes.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

StandardMultibandLanes::StandardMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void StandardMultibandLanes::reserve()
{
    ring.reserve();

    for (auto& filter : maxFilters)
        filter.reserve (512);
}

void StandardMultibandLanes::setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto band = spreadOn ? (size_t) lane / 2 : 0;
        const auto attack = timing.attackMs[band], release = timing.releaseMs[band];
        hasBaseAttack[(size_t) lane] = attack > 0.0f;
        hasBaseRelease[(size_t) lane] = release > 0.0f;

        if (attack > 0.0f)
            baseAttack[(size_t) lane] = ChainMath::onePoleCoefficient (attack, sampleRate);
        if (release > 0.0f)
            baseRelease[(size_t) lane] = ChainMath::onePoleCoefficient (release, sampleRate);
    }
}

void StandardMultibandLanes::applyBaseCoefficients() noexcept
{
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        if (hasBaseAttack[lane])
            followers[lane].attackCoeff = baseAttack[lane];
        if (hasBaseRelease[lane])
            followers[lane].releaseCoeff = baseRelease[lane];
    }
}

void StandardMultibandLanes::adaptLane (int lane, float attackMs, float releaseMs, bool autoAttack, bool autoRelease) noexcept
{
    const auto ms = meanSquare[(size_t) lane];
    const auto crest = ms > 0.0f ? std::sqrt (peakSquare[(size_t) lane] / ms) : 1.0f;

    if (! (crest > 0.0f))
        return;

    auto& follower = followers[(size_t) lane];
    const auto attack = 2.0f * attackMs / crest;

    if (autoAttack)
        follower.attackCoeff = ChainMath::onePoleCoefficient (std::max (0.05f, attack), sampleRate);

    if (autoRelease)
        follower.releaseCoeff = ChainMath::onePoleCoefficient (std::max (0.05f, 2.0f * releaseMs / crest - attack), sampleRate);
}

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
    PassResult result;
    const auto length = ring.getLength();
    const auto window = length > 0 ? std::max (1, std::min (settings.lookahead, length)) : 1;
    const auto warm = LookaheadDetector::usesMaxFilter (mode, settings.maxFilterOn, warmupCounter);
    const auto wrapToStart = mode == DetectionMode::shadow || settings.bufferDefense;
    std::array<float, numLanes> levels {}, delayed {}, source {};

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto band = (size_t) lane / 2;
        const auto x = inputs.laneSample (lane);
        const auto a = inputs.laneMagnitude (lane);

        delayed[(size_t) lane] = ring.readDelayed (lane, window);
        ring.write (lane, a, wrapToStart);
        const auto retained = ring.bankPeak (bank, lane, window, a);
        const auto peak = warm ? maxFilters[(size_t) lane].process (a) : retained;

        const auto threshold = inputs.bandThresholds[band];
        const auto scale = std::isfinite (threshold) && threshold > 1.0e-6f ? 1.0f / threshold : 1.0e6f;
        auto level = peak * scale;
        levels[(size_t) lane] = std::isfinite (level) && level >= 0.0f ? level : 0.0f;

        source[(size_t) lane] = settings.crestSource == StandardLimiterFamily::CrestSource::preInput ? x : delayed[(size_t) lane];
    }

    const auto k = settings.link;

    for (size_t band = 0; band < (size_t) PassResult::numBands; ++band)
    {
        auto& l = levels[2 * band];
        auto& r = levels[2 * band + 1];
        auto& sl = source[2 * band];
        auto& sr = source[2 * band + 1];

        if (k > 0.0f)
        {
            const auto left = l, right = r;
            l = std::max (left, k * right);
            r = std::max (right, k * left);

            const auto sourceLeft = sl, sourceRight = sr;
            sl = std::max (sourceLeft, k * sourceRight);
            sr = std::max (sourceRight, k * sourceLeft);
        }

        for (auto* level : { &l, &r })
            if (! std::isfinite (*level) || *level < 0.0f)
                *level = 0.0f;
    }

    const auto c = settings.crestSmoothing;
    applyBaseCoefficients();

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto index = (size_t) lane;
        const auto value = std::isfinite (source[index]) ? source[index] : 0.0f;
        auto q = value * value;
        if (std::isinf (q))
            q = 0.0f;

        ChainMath::trackCrest (peakSquare[index], meanSquare[index], q, c);

        const auto band = spreadOn ? index / 2 : 0;
        adaptLane (lane, timing.attackMs[band], timing.releaseMs[band], settings.autoAttack, settings.autoRelease);

        auto& follower = followers[index];
        const auto level = levels[index];
        const auto coeff = level > follower.envelope ? follower.attackCoeff : follower.releaseCoeff;
        follower.envelope = level + coeff * (follower.envelope - level);

        const auto envelope = follower.envelope;
        auto& filter = smoothing[index];
        const auto y = filter.process (std::isfinite (envelope) && envelope >= 0.0f ? envelope : 0.0f);
        auto gain = 1.0f;

        if (! std::isfinite (y))
            gain = 1.0f;
        else if (y < 0.0f)
            filter.clearHistory();
        else if (y > 1.0f)
            gain = std::isfinite (1.0f / y) ? 1.0f / y : 1.0f;

        result.gain (lane / 2, lane % 2) = std::clamp (gain, 0.0f, 1.0f);
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

void StandardMultibandLanes::setSmoothingCoefficients (const BiquadFilter& source) noexcept
{
    for (auto& filter : smoothing)
        filter.setCoefficients (source);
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

void StandardMultibandLanes::resetLookahead() noexcept
{
    ring.clear();
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
}

void StandardMultibandLanes::zeroLaneStates() noexcept
{
    ring.zeroPositions();
    peakSquare = {};
    meanSquare = {};

    for (auto& follower : followers)
        follower.envelope = 0.0f;

    for (auto& filter : smoothing)
        filter.clearHistory();
}
