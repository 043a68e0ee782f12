#include "processor/chain/IxenMultibandLanes.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

IxenMultibandLanes::IxenMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse,
                                        juce::dsp::IIR::Coefficients<float>::Ptr smoothingCoefficients)
    : bank (bankToUse), mode (modeToUse)
{
    for (auto& filter : smoothingFilters)
    {
        filter.coefficients = smoothingCoefficients;
        filter.reset();
    }
}

void IxenMultibandLanes::reserve()
{
    ring.reserve();

    for (auto& filter : maxFilters)
        filter.reserve (512);
}

void IxenMultibandLanes::setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto band = spreadOn ? (size_t) lane / 2 : 0;
        auto& follower = followers[(size_t) lane];

        if (timing.attackMs[band] > 0.0f)
            follower.attackCoeff = ChainMath::onePoleCoefficient (timing.attackMs[band], sampleRate);
        if (timing.releaseMs[band] > 0.0f)
            follower.releaseCoeff = ChainMath::onePoleCoefficient (timing.releaseMs[band], sampleRate);
    }
}

void IxenMultibandLanes::setEnvelopeTimes (float attackMs, float releaseMs) noexcept
{
    for (auto& follower : followers)
    {
        if (attackMs > 0.0f)
            follower.attackCoeff = ChainMath::onePoleCoefficient (attackMs, sampleRate);
        if (releaseMs > 0.0f)
            follower.releaseCoeff = ChainMath::onePoleCoefficient (releaseMs, sampleRate);
    }
}

PassResult IxenMultibandLanes::process (const MultibandInputs& inputs, const IxenPassOneFamily::Settings& settings,
                                        bool spreadOn, int& warmupCounter) noexcept
{
    PassResult result;
    const auto plan = ring.plan (settings.lookahead, mode == DetectionMode::shadow, warmupCounter < LookaheadDetector::warmupSamples,
                                 settings.maxFilterOn, settings.bufferDefense);
    std::array<float, numLanes> levels {};

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto band = (size_t) lane / 2;
        const auto a = inputs.laneMagnitude (lane);
        const auto ringPeak = ring.step (bank, plan, lane, a, spreadOn);

        // Without the spread, the channel's filter takes the four bands of that channel in turn.
        const auto peak = ringPeak ? *ringPeak : maxFilters[(size_t) (spreadOn ? lane : lane % 2)].process (a);

        auto level = peak * (1.0f / inputs.bandThresholds[band]);
        if (! std::isfinite (level) || level < 0.0f)
            level = 0.0f;

        if (settings.detectorFilterOn)
            level = ChainMath::smoothDetectorLevel (smoothingFilters[(size_t) lane], level);

        levels[(size_t) lane] = level;
    }

    ChainMath::linkLanePairs (levels, settings.link);

    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto& follower = followers[(size_t) lane];
        const auto level = levels[(size_t) lane];
        const auto coeff = level > follower.envelope ? follower.attackCoeff : follower.releaseCoeff;
        follower.envelope = level + coeff * (follower.envelope - level);

        const auto envelope = follower.envelope;
        result.gain (lane / 2, lane % 2) = std::isfinite (envelope) && envelope > 1.0f ? 1.0f / envelope : 1.0f;
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

void IxenMultibandLanes::resetLookahead() noexcept
{
    ring.clear();
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
}

void IxenMultibandLanes::setUpMaxFilters (int length, int hold)
{
    for (auto& filter : maxFilters)
        filter.setup (length, hold);
}

void IxenMultibandLanes::clearMaxFilterHistories() noexcept
{
    for (auto& filter : maxFilters)
        filter.clearHistory();
}

void IxenMultibandLanes::resetSmoothingFilters() noexcept
{
    for (auto& filter : smoothingFilters)
        filter.reset();
}

void IxenMultibandLanes::zeroEnvelopes() noexcept
{
    for (auto& follower : followers)
        follower.envelope = 0.0f;
}
