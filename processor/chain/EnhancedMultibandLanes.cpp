#include "processor/chain/EnhancedMultibandLanes.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

EnhancedMultibandLanes::EnhancedMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void EnhancedMultibandLanes::reserve (int workLength)
{
    ring.reserve();
    hold.reserve (workLength);
    average.reserve (workLength);
}

void EnhancedMultibandLanes::setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        const auto band = spreadOn ? lane / 2 : 0;
        attackCoeff[lane] = ChainMath::riseCoefficientSingle (timing.attackMs[band], sampleRate);
        releaseCoeff[lane] = ChainMath::riseCoefficientSingle (timing.releaseMs[band], sampleRate);
    }
}

PassResult EnhancedMultibandLanes::process (const MultibandInputs& inputs, const EnhancedLimiterFamily::Settings& settings,
                                            bool spreadOn) noexcept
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
        const auto peak = ringPeak ? *ringPeak
                                   : hold.process (bank, lane, a, settings.maxFilterLength, settings.holdSamples);

        levels[(size_t) lane] = peak * (1.0f / inputs.bandThresholds[band]);
    }

    average.apply (levels, settings.averageSize, settings.averageWeight);

    ChainMath::linkLanePairs (levels, settings.link);

    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        auto& env = envelope[lane];
        const auto level = levels[lane];
        const auto coeff = env < level ? attackCoeff[lane] : releaseCoeff[lane];
        env = coeff * env + (1.0f - coeff) * level;

        result.gain ((int) lane / 2, (int) lane % 2) = env > 1.0f ? 1.0f / env : 1.0f;
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

void EnhancedMultibandLanes::zeroLaneStates() noexcept
{
    ring.zeroPositions();
    hold.zero();
    average.zero();
    envelope = {};
}

void EnhancedMultibandLanes::resetSidechainState (int workLength) noexcept
{
    ring.clear();
    hold.clear (bank);
    average.clear();
    bank.emptyEntry (ring.detectorHandle());
    zeroLaneStates();
    heldMaxFilterLength = workLength;
    heldAverageSize = workLength;
    warmupCounter = 0;
}

bool EnhancedMultibandLanes::applyLengths (int maxFilterLength, int averageSize) noexcept
{
    if (maxFilterLength == heldMaxFilterLength && averageSize == heldAverageSize)
        return false;

    heldMaxFilterLength = maxFilterLength;
    heldAverageSize = averageSize;
    hold.clear (bank);
    hold.zero();
    average.clear();
    average.zero();
    return true;
}
