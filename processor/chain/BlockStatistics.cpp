#include "processor/chain/BlockStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>

// One pass over every channel with eight running maxima side by side, which the compiler keeps in vector
// registers: two calls per small block cost less than the minimum-and-maximum search per channel. The tail
// keeps a maximum of its own and the lanes fold pairwise, so nothing waits on a store to the lanes.
float BlockStatistics::peakOf (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.hasBeenCleared())
        return 0.0f;

    constexpr int lanes = 8;
    std::array<float, lanes> peaks {};
    auto tailPeak = 0.0f;
    const auto numSamples = buffer.getNumSamples();

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* data = buffer.getReadPointer (c);
        int i = 0;

        for (; i + lanes <= numSamples; i += lanes)
            for (int j = 0; j < lanes; ++j)
                peaks[(size_t) j] = std::max (peaks[(size_t) j], std::abs (data[i + j]));

        for (; i < numSamples; ++i)
            tailPeak = std::max (tailPeak, std::abs (data[i]));
    }

    for (int width = lanes / 2; width > 0; width /= 2)
        for (int j = 0; j < width; ++j)
            peaks[(size_t) j] = std::max (peaks[(size_t) j], peaks[(size_t) (j + width)]);

    return std::max (peaks[0], tailPeak);
}

void BlockStatistics::beginTimedBlock() noexcept
{
    blockStartTicks = juce::Time::getHighResolutionTicks();
}

void BlockStatistics::measureTimedBlock (const juce::AudioBuffer<float>& output, double sampleRate) noexcept
{
    const auto numSamples = output.getNumSamples();
    double sumOfSquares = 0.0;
    auto clipped = false;

    for (int c = 0; c < output.getNumChannels(); ++c)
    {
        const auto* data = output.getReadPointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            sumOfSquares += (double) data[i] * data[i];
            clipped = clipped || std::abs (data[i]) > 1.0f;
        }
    }

    const auto count = output.getNumChannels() * numSamples;
    const auto rms = count > 0 ? std::sqrt (sumOfSquares / count) : 0.0;

    if (previousOutputRms > 0.001 && rms < 0.0001)
    {
        dropoutDetected.store (true);
        ++dropoutCount;
    }

    previousOutputRms = rms;

    if (clipped)
    {
        clipDetected.store (true);
        ++clipCount;
    }

    const auto elapsedMs = (double) (juce::Time::getHighResolutionTicks() - blockStartTicks)
                         / (double) juce::Time::getHighResolutionTicksPerSecond() * 1000.0;
    lastBlockMs.store (elapsedMs);
    averageBlockMs.store ((1.0 - blockTimeSmoothing) * averageBlockMs.load() + blockTimeSmoothing * elapsedMs);
    peakBlockMs.store (std::max (peakBlockMs.load(), elapsedMs));

    if (sampleRate > 0.0 && numSamples > 0)
    {
        const auto budgetMs = numSamples * 1000.0 / sampleRate;
        blockLoadPercent.store (elapsedMs / budgetMs * 100.0);

        if (elapsedMs >= 0.98 * budgetMs)
        {
            overrunDetected.store (true);
            ++overrunCount;
        }
    }

    glitchDetected.store (dropoutDetected.load() || clipDetected.load() || overrunDetected.load());
}

void BlockStatistics::endBlock (const juce::AudioBuffer<float>& output, float blockInputPeak, bool timed, double sampleRate) noexcept
{
    if (timed)
        measureTimedBlock (output, sampleRate);

    // Only the audio thread writes these; readers poll them.
    constexpr auto relaxed = std::memory_order_relaxed;
    const auto index = processedBlockCount.load (relaxed) + 1;
    processedBlockCount.store (index, relaxed);

    // The clock is read once 10 ms of audio have passed, not on every small block: a read costs as much as a
    // small block's statistics, and the readers look for stalls of half a second.
    samplesSinceClockRead += output.getNumSamples();
    if (index == 1 || ! (samplesSinceClockRead < sampleRate / 100.0))
    {
        lastBlockMillis.store (juce::Time::getMillisecondCounter(), relaxed);
        samplesSinceClockRead = 0;
    }

    const auto peak = peakOf (output);
    outputPeak.store (peak, relaxed);
    inputPeak.store (blockInputPeak, relaxed);

    if (peak < 0.0001f || output.getNumSamples() == 0 || output.getNumChannels() == 0)
    {
        const auto silentBefore = consecutiveSilentBlocks.fetch_add (1);
        ++silentBlockCount;

        if (silentBefore == 0 && blockInputPeak > 0.01f && ! silenceWithInputLatched.load())
        {
            silenceWithInputLatched.store (true);
            silenceEventInputPeak.store (blockInputPeak);
            silenceEventOutputPeak.store (peak);
            silenceEventBlockIndex.store (index);
        }
    }
    else if (consecutiveSilentBlocks.load (relaxed) != 0)
    {
        consecutiveSilentBlocks.store (0);
    }
}

void BlockStatistics::clearEvents() noexcept
{
    for (auto* flag : { &glitchDetected, &dropoutDetected, &clipDetected, &overrunDetected, &silenceWithInputLatched })
        flag->store (false);

    for (auto* counter : { &dropoutCount, &clipCount, &overrunCount })
        counter->store (0);

    peakBlockMs.store (0.0);
}
