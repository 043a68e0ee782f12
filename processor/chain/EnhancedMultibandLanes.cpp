#include "processor/chain/EnhancedMultibandLanes.h"

#include <cmath>

namespace
{
float riseCoefficient (float ms, float sampleRate) noexcept
{
    const auto samples = ms * sampleRate / 1000.0f;
    return samples > 0.0f ? std::exp (-2.19722462f / samples) : 0.0f;
}

void clearIfNeeded (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
}
} // namespace

EnhancedMultibandLanes::EnhancedMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void EnhancedMultibandLanes::reserve (int workLength)
{
    ring.reserve();
    workLength = std::max (workLength, 1);
    holdRing.setSize (numLanes, workLength, false, true, true);
    averageRing.setSize (numLanes, workLength, false, true, true);
    holdRing.clear();
    averageRing.clear();
}

void EnhancedMultibandLanes::setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        const auto band = spreadOn ? lane / 2 : 0;
        attackCoeff[lane] = riseCoefficient (timing.attackMs[band], sampleRate);
        releaseCoeff[lane] = riseCoefficient (timing.releaseMs[band], sampleRate);
    }
}

float EnhancedMultibandLanes::holdStage (int lane, float x, const EnhancedLimiterFamily::Settings& settings) noexcept
{
    const auto holdLength = holdRing.getNumSamples();

    if (settings.maxFilterLength <= 0 || lane >= holdRing.getNumChannels() || holdLength <= 0)
        return x;

    const auto window = std::min (holdLength, settings.maxFilterLength);
    auto& position = holdPos[(size_t) lane];
    if (position < 0 || position >= holdLength)
        position = 0;

    holdRing.setSample (lane, position, x);
    position = (position + 1) % window;

    const auto m = bank.feed (holdKey(), lane, window, x);
    auto& held = heldPeak[(size_t) lane];
    auto& count = holdCount[(size_t) lane];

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

PassResult EnhancedMultibandLanes::process (const MultibandInputs& inputs, const EnhancedLimiterFamily::Settings& settings,
                                            bool spreadOn) noexcept
{
    PassResult result;
    const auto length = ring.getLength();
    const auto window = length > 0 ? std::max (1, std::min (settings.lookahead, length)) : 1;
    const auto warm = mode == DetectionMode::shadow || warmupCounter < 16 || settings.maxFilterOn;
    const auto wrapToStart = mode == DetectionMode::shadow || settings.bufferDefense;
    std::array<float, numLanes> levels {};

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto band = (size_t) lane / 2;
        const auto x = inputs.bandSamples[band][(size_t) lane % 2];
        const auto a = std::isnan (x) ? 0.0f : std::abs (x);
        float peak;

        ring.readDelayed (lane, window);

        if (! warm)
        {
            ring.write (lane, a, wrapToStart);
            peak = ring.bankPeak (bank, lane, window, a);
        }
        else
        {
            if (spreadOn)
            {
                ring.write (lane, a, wrapToStart);
                ring.bankPeak (bank, lane, window, a);   // keeps the detector current for when warm-up ends
            }

            peak = holdStage (lane, a, settings);
        }

        levels[(size_t) lane] = peak * (1.0f / inputs.bandThresholds[band]);
    }

    const auto averageLength = averageRing.getNumSamples();

    if (settings.averageSize > 0 && averageLength > 0)
    {
        const auto n = std::min (averageLength, settings.averageSize);
        const auto weight = juce::jlimit (0.0f, 1.0f, settings.averageWeight);

        for (int lane = 0; lane < std::min (numLanes, averageRing.getNumChannels()); ++lane)
        {
            auto& position = averagePos[(size_t) lane];
            if (position < 0 || position >= averageLength)
                position = 0;

            auto& sum = averageSum[(size_t) lane];
            auto& level = levels[(size_t) lane];
            sum = sum - averageRing.getSample (lane, position) + level;
            averageRing.setSample (lane, position, level);
            position = (position + 1) % n;

            level = std::max (level, weight * sum / (float) n + (1.0f - weight) * level);
        }
    }

    if (settings.link > 0.0f)
    {
        for (size_t band = 0; band < (size_t) PassResult::numBands; ++band)
        {
            const auto l = levels[2 * band], r = levels[2 * band + 1];
            levels[2 * band] = std::max (l, settings.link * r);
            levels[2 * band + 1] = std::max (r, settings.link * l);
        }
    }

    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        auto& env = envelope[lane];
        const auto level = levels[lane];
        const auto coeff = env < level ? attackCoeff[lane] : releaseCoeff[lane];
        env = coeff * env + (1.0f - coeff) * level;

        result.gain ((int) lane / 2, (int) lane % 2) = env > 1.0f ? 1.0f / env : 1.0f;
    }

    if (mode == DetectionMode::live && ! settings.maxFilterOn && warmupCounter < 16)
        ++warmupCounter;

    return result;
}

void EnhancedMultibandLanes::zeroLaneStates() noexcept
{
    ring.zeroPositions();
    holdPos = {};
    holdCount = {};
    averagePos = {};
    heldPeak = {};
    averageSum = {};
    envelope = {};
}

void EnhancedMultibandLanes::resetSidechainState (int workLength) noexcept
{
    ring.clear();
    clearIfNeeded (holdRing);
    clearIfNeeded (averageRing);
    bank.emptyEntry (ring.key());
    bank.emptyEntry (holdKey());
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
    clearIfNeeded (holdRing);
    bank.emptyEntry (holdKey());
    holdPos = {};
    holdCount = {};
    heldPeak = {};
    averagePos = {};
    averageSum = {};
    clearIfNeeded (averageRing);
    return true;
}
