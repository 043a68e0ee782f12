#include "processor/chain/EnhancedLimiterFamily.h"

#include <cmath>

namespace
{
float riseCoefficient (float ms, float sampleRate) noexcept
{
    const auto samples = ms * sampleRate / 1000.0f;
    return samples > 0.0f ? std::exp (-2.1972246f / samples) : 0.0f;
}

void clearIfNeeded (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
}
} // namespace

EnhancedLimiterFamily::EnhancedLimiterFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void EnhancedLimiterFamily::reserve (int workLength)
{
    ring.reserve (2);
    workLength = std::max (workLength, 1);
    holdRing.setSize (2, workLength, false, true, true);
    averageRing.setSize (2, workLength, false, true, true);
    holdRing.clear();
    averageRing.clear();
}

float EnhancedLimiterFamily::holdStage (int c, float x, const Settings& settings) noexcept
{
    const auto holdLength = holdRing.getNumSamples();

    if (settings.maxFilterLength <= 0 || c >= holdRing.getNumChannels() || holdLength <= 0)
        return x;

    const auto window = std::min (holdLength, settings.maxFilterLength);
    auto& position = maxFilterPos[(size_t) c];
    if (position < 0 || position >= holdLength)
        position = 0;

    holdRing.setSample (c, position, x);
    position = (position + 1) % window;

    const auto m = bank.feed (holdKey(), c, window, x);
    auto& held = heldPeak[(size_t) c];
    auto& count = holdCount[(size_t) c];

    if (m > held)
    {
        held = m;
        count = settings.holdSamples;
        return m;
    }

    if (count > 1)
    {
        --count;
        return held;
    }

    count = 0;
    held = m;
    return m;
}

PassResult EnhancedLimiterFamily::enhancedLocalFullSidechainPass (float left, float right, const Settings& settings) noexcept
{
    if (settings.attackMs != cachedAttackMs || settings.releaseMs != cachedReleaseMs || sampleRate != cachedRate)
    {
        cachedAttackMs = settings.attackMs;
        cachedReleaseMs = settings.releaseMs;
        cachedRate = sampleRate;
        attackCoeff = riseCoefficient (settings.attackMs, sampleRate);
        releaseCoeff = riseCoefficient (settings.releaseMs, sampleRate);
    }

    PassResult result;
    const float input[2] = { left, right };
    const auto length = ring.getLength();
    const auto window = length > 0 ? std::max (1, std::min (settings.lookahead, length)) : 1;
    const auto warmingUp = mode == DetectionMode::shadow || settings.maxFilterOn || warmupCounter < 16;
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

            peak = bank.feedRetained (ring.key(), c, window, x, ring.getReadPointer (c), length,
                                      ring.writePosition[(size_t) c]);
        }

        if (warmingUp)
            peak = holdStage (c, x, settings);

        levels[(size_t) c] = peak / settings.threshold;
    }

    const auto averageLength = averageRing.getNumSamples();

    if (settings.averageSize > 0 && averageLength > 0)
    {
        const auto n = std::min (averageLength, settings.averageSize);
        const auto weight = juce::jlimit (0.0f, 1.0f, settings.averageWeight);

        for (int c = 0; c < std::min (2, averageRing.getNumChannels()); ++c)
        {
            auto& position = averagePos[(size_t) c];
            if (position < 0 || position >= averageLength)
                position = 0;

            auto& sum = averageSum[(size_t) c];
            auto& level = levels[(size_t) c];
            sum = sum - averageRing.getSample (c, position) + level;
            averageRing.setSample (c, position, level);
            position = (position + 1) % n;

            const auto mixed = weight * sum / (float) n + (1.0f - weight) * level;
            level = std::max (mixed, level);
        }
    }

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
        const auto coeff = env < level ? attackCoeff : releaseCoeff;
        env = coeff * env + (1.0f - coeff) * level;

        const auto gain = env > 1.0f && std::isfinite (env) ? 1.0f / env : 1.0f;
        if (! std::isfinite (env))
            env = 0.0f;   // an envelope at infinity would hold the gain at 1 for good

        result.gain (0, c) = gain;
        result.output (0, c) = settings.driveGain * gain * delayed[(size_t) c];
    }

    if (mode == DetectionMode::live && ! settings.maxFilterOn && warmupCounter <= 15)
        ++warmupCounter;

    return result;
}

void EnhancedLimiterFamily::zeroRunningState() noexcept
{
    maxFilterPos = {};
    averagePos = {};
    holdCount = {};
    heldPeak = {};
    averageSum = {};
}

void EnhancedLimiterFamily::resetSidechainState (int workLength) noexcept
{
    ring.clear();
    clearIfNeeded (holdRing);
    clearIfNeeded (averageRing);
    bank.emptyEntry (ring.key());
    bank.emptyEntry (holdKey());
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
    clearIfNeeded (holdRing);
    clearIfNeeded (averageRing);
    bank.emptyEntry (holdKey());
    return true;
}
