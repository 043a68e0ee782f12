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

namespace
{
[[gnu::always_inline]] inline float magnitudeOf (float x) noexcept
{
    return std::isnan (x) ? 0.0f : std::abs (x);
}

[[gnu::always_inline]] inline void linkLevels (float& left, float& right, float link) noexcept
{
    const auto amount = std::min (link, 1.0f);
    const auto loudest = std::max ({ left, right, 0.0f });
    left = (1.0f - amount) * left + amount * loudest;
    right = (1.0f - amount) * right + amount * loudest;
}

// One channel's envelope step towards `level`; returns the gain.
[[gnu::always_inline]] inline float followEnvelope (float& envelope, float level, float attackCoeff, float releaseCoeff) noexcept
{
    const auto coeff = ChainMath::chooseAbove (level, envelope, attackCoeff, releaseCoeff);
    envelope = coeff * envelope + (1.0f - coeff) * level;

    const auto gain = ChainMath::gainOfEnvelope (envelope);
    if (! std::isfinite (envelope))
        envelope = 0.0f;   // an envelope at infinity would hold the gain at 1 for good

    return gain;
}
} // namespace

void EnhancedLimiterFamily::updateCoefficients (const Settings& settings) noexcept
{
    if (settings.attackMs != cachedAttackMs || settings.releaseMs != cachedReleaseMs || sampleRate != cachedRate)
    {
        cachedAttackMs = settings.attackMs;
        cachedReleaseMs = settings.releaseMs;
        cachedRate = sampleRate;
        attackCoeff = ChainMath::riseCoefficientSingle (settings.attackMs, sampleRate);
        releaseCoeff = ChainMath::riseCoefficientSingle (settings.releaseMs, sampleRate);
    }
}

PassResult EnhancedLimiterFamily::enhancedLocalFullSidechainPass (float left, float right, const Settings& settings) noexcept
{
    updateCoefficients (settings);

    PassResult result;
    const float input[2] = { left, right };
    const auto length = ring.getLength();
    const auto window = length > 0 ? std::max (1, std::min (settings.lookahead, length)) : 1;
    const auto warmingUp = LookaheadDetector::usesMaxFilter (mode, settings.maxFilterOn, warmupCounter);
    std::array<float, 2> delayed {}, levels {};

    for (int c = 0; c < 2; ++c)
    {
        const auto x = magnitudeOf (input[c]);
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
        linkLevels (levels[0], levels[1], settings.link);

    for (int c = 0; c < 2; ++c)
    {
        const auto level = levels[(size_t) c];
        detectorLevels[(size_t) c] = level;
        const auto gain = followEnvelope (envelope[(size_t) c], level, attackCoeff, releaseCoeff);

        result.gain (0, c) = gain;
        result.output (0, c) = settings.driveGain * gain * delayed[(size_t) c];
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

void EnhancedLimiterFamily::processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept
{
    if (numFrames <= 0)
        return;

    const auto& settings = blockSettings;
    const auto length = ring.getLength();
    auto* detectors = bank.detectorsOf (ring.detectorHandle(), 2);
    auto i = 0;

    // Warm-up frames take the peak hold and move the warm-up count: frame by frame.
    if (mode == DetectionMode::live && ! settings.maxFilterOn)
        for (; i < numFrames && warmupCounter < LookaheadDetector::warmupSamples; ++i)
        {
            const auto result = enhancedLocalFullSidechainPass (left[i], right[i], settings);
            leftGains[i] = result.gain (0, 0);
            rightGains[i] = result.gain (0, 1);
        }

    auto averageRun = average.begin (settings.averageSize, settings.averageWeight);
    const auto runsFast = mode == DetectionMode::live && ! settings.maxFilterOn && length > 0 && ring.getNumChannels() >= 2
                       && detectors != nullptr && detectors[0].getCapacity() >= 1 && detectors[1].getCapacity() >= 1
                       && (averageRun.numActive == 0 || averageRun.numActive == 2);

    if (! runsFast)
    {
        LimiterStage::processBlock (left + i, right + i, numFrames - i, leftGains + i, rightGains + i);
        return;
    }

    if (i >= numFrames)
        return;

    updateCoefficients (settings);
    const auto window = std::max (1, std::min (settings.lookahead, length));
    const auto count = numFrames - i;
    detectRun (0, left + i, count, window, detectors[0], leftGains + i);
    detectRun (1, right + i, count, window, detectors[1], rightGains + i);

    const auto linking = settings.link > 0.0f;

    leftGains += i;
    rightGains += i;

    if (averageRun.numActive > 0)
        linking ? followRun<true, true> (averageRun, count, leftGains, rightGains) : followRun<true, false> (averageRun, count, leftGains, rightGains);
    else
        linking ? followRun<false, true> (averageRun, count, leftGains, rightGains) : followRun<false, false> (averageRun, count, leftGains, rightGains);
}

void EnhancedLimiterFamily::detectRun (int channel, const float* input, int numFrames, int window, IxenSlidingMax& detector, float* levels) noexcept
{
    const auto length = ring.getLength();
    const auto threshold = blockSettings.threshold;

    // The first frame through the bank, which rebuilds the detector when the window changed; after it the
    // detector's window is the one asked for.
    ring.takeWritePosition (channel, blockSettings.bufferDefense);
    auto x = magnitudeOf (input[0]);
    ring.write (channel, x);
    levels[0] = bank.feedRetained (ring.detectorHandle(), channel, window, x, ring.getReadPointer (channel), length,
                                   ring.writePosition[(size_t) channel])
              / threshold;

    for (int i = 1; i < numFrames; ++i)
    {
        x = magnitudeOf (input[i]);
        ring.write (channel, x);
        levels[i] = detector.push (x) / threshold;
    }

    const auto lastWrite = (ring.writePosition[(size_t) channel] == 0 ? length : ring.writePosition[(size_t) channel]) - 1;
    auto index = lastWrite - window;
    if (index < 0)
        index += length;

    ring.readPosition[(size_t) channel] = index + 1 < length ? index + 1 : 0;
}

template <bool averaging, bool linking>
void EnhancedLimiterFamily::followRun (RunningAverageStage<2>::Run& run, int numFrames, float* leftGains, float* rightGains) noexcept
{
    auto averageLeft = run.channels[0], averageRight = run.channels[1];
    const auto n = run.n;
    const auto weight = run.weight;
    const auto link = blockSettings.link;
    const auto attack = attackCoeff, release = releaseCoeff;
    auto envelopeLeft = envelope[0], envelopeRight = envelope[1];
    auto levelLeft = 0.0f, levelRight = 0.0f;

    for (int i = 0; i < numFrames; ++i)
    {
        levelLeft = leftGains[i];
        levelRight = rightGains[i];

        if constexpr (averaging)
        {
            levelLeft = RunningAverageStage<2>::step (averageLeft, n, weight, levelLeft);
            levelRight = RunningAverageStage<2>::step (averageRight, n, weight, levelRight);
        }

        if constexpr (linking)
            linkLevels (levelLeft, levelRight, link);

        leftGains[i] = followEnvelope (envelopeLeft, levelLeft, attack, release);
        rightGains[i] = followEnvelope (envelopeRight, levelRight, attack, release);
    }

    if constexpr (averaging)
    {
        run.channels[0] = averageLeft;
        run.channels[1] = averageRight;
        average.end (run);
    }

    envelope = { envelopeLeft, envelopeRight };
    detectorLevels = { levelLeft, levelRight };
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
