#include "processor/chain/EnhancedLimiterFamily.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

EnhancedLimiterFamily::EnhancedLimiterFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void EnhancedLimiterFamily::reserve (int workLength)
{
    ring.reserve (2);
    hold.reserve (workLength);
    average.reserve (workLength);
}

PassResult EnhancedLimiterFamily::enhancedLocalFullSidechainPass (float left, float right, const Settings& settings) noexcept
{
    if (settings.attackMs != cachedAttackMs || settings.releaseMs != cachedReleaseMs || sampleRate != cachedRate)
    {
        cachedAttackMs = settings.attackMs;
        cachedReleaseMs = settings.releaseMs;
        cachedRate = sampleRate;
        attackCoeff = ChainMath::riseCoefficientSingle (settings.attackMs, sampleRate);
        releaseCoeff = ChainMath::riseCoefficientSingle (settings.releaseMs, sampleRate);
    }

    PassResult result;
    const float input[2] = { left, right };
    const auto length = ring.getLength();
    const auto window = length > 0 ? std::max (1, std::min (settings.lookahead, length)) : 1;
    const auto warmingUp = LookaheadDetector::usesMaxFilter (mode, settings.maxFilterOn, warmupCounter);
    std::array<float, 2> delayed {}, levels {};

    for (int c = 0; c < 2; ++c)
    {
        const auto x = std::isnan (input[c]) ? 0.0f : std::abs (input[c]);
        auto peak = x;

        if (length > 0 && ring.hasChannel (c))
        {
            const auto w = ring.takeWritePosition (c, mode == DetectionMode::shadow || settings.bufferDefense);
            auto index = w - window;
            if (index < 0)
                index += length;

            delayed[(size_t) c] = ring.sample (c, index);
            ring.readPosition[(size_t) c] = index + 1 < length ? index + 1 : 0;
            ring.write (c, x);

            if (LookaheadDetector::tracksSlidingMaximum (mode))
                peak = bank.feedRetained (ring.detectorHandle(), c, window, x, ring.getReadPointer (c), length,
                                          ring.writePosition[(size_t) c]);
        }

        if (warmingUp)
            peak = hold.process (bank, c, x, settings.maxFilterLength, settings.holdSamples);

        levels[(size_t) c] = peak / settings.threshold;
    }

    average.apply (levels, settings.averageSize, settings.averageWeight);

    if (settings.link > 0.0f)
    {
        const auto amount = std::min (settings.link, 1.0f);
        const auto loudest = std::max ({ levels[0], levels[1], 0.0f });

        for (auto& level : levels)
            level = (1.0f - amount) * level + amount * loudest;
    }

    for (int c = 0; c < 2; ++c)
    {
        auto& env = envelope[(size_t) c];
        const auto level = levels[(size_t) c];
        detectorLevels[(size_t) c] = level;
        const auto coeff = ChainMath::chooseAbove (level, env, attackCoeff, releaseCoeff);
        env = coeff * env + (1.0f - coeff) * level;

        const auto gain = ChainMath::gainOfEnvelope (env);
        if (! std::isfinite (env))
            env = 0.0f;   // an envelope at infinity would hold the gain at 1 for good

        result.gain (0, c) = gain;
        result.output (0, c) = settings.driveGain * gain * delayed[(size_t) c];
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

void EnhancedLimiterFamily::zeroRunningState() noexcept
{
    hold.zero();
    average.zero();
}

void EnhancedLimiterFamily::resetSidechainState (int workLength) noexcept
{
    ring.clear();
    hold.clear (bank);
    average.clear();
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
    zeroRunningState();
    envelope = {};
    detectorLevels = {};
    heldMaxFilterLength = workLength;
    heldAverageSize = workLength;
    warmupCounter = 0;
}

bool EnhancedLimiterFamily::applyLengths (int maxFilterLength, int averageSize) noexcept
{
    if (maxFilterLength == heldMaxFilterLength && averageSize == heldAverageSize)
        return false;

    heldMaxFilterLength = maxFilterLength;
    heldAverageSize = averageSize;
    zeroRunningState();
    hold.clear (bank);
    average.clear();
    return true;
}
