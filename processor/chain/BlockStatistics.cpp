#include "processor/chain/BlockStatistics.h"

#include "processor/chain/FourLanes.h"

#include <algorithm>
#include <cmath>

namespace
{
// Sixteen running maxima side by side in four vector registers, and with `checkFinite` whether every
// sample was finite; the tail keeps a maximum of its own. Four registers keep four maxima in flight, where
// fewer would wait on each other. Lanes never hold a NaN (std::max keeps its first argument against one), so
// the order in which they fold does not matter.
struct LaneScan
{
    FourLanes::Floats a {}, b {}, c {}, d {};
    FourLanes::Mask finite = ~FourLanes::Mask {};
    float tail = 0.0f;
    bool tailFinite = true;

    template <bool checkFinite>
    void addFour (FourLanes::Floats& lane, const float* data) noexcept
    {
        const auto v = FourLanes::abs (FourLanes::load (data));
        lane = FourLanes::max (lane, v);

        if constexpr (checkFinite)
            finite &= FourLanes::isFinite (v);
    }

    template <bool checkFinite>
    void add (const float* data, int numSamples) noexcept
    {
        int i = 0;

        for (; i + 16 <= numSamples; i += 16)
        {
            addFour<checkFinite> (a, data + i);
            addFour<checkFinite> (b, data + i + 4);
            addFour<checkFinite> (c, data + i + 8);
            addFour<checkFinite> (d, data + i + 12);
        }

        for (; i + 4 <= numSamples; i += 4)
            addFour<checkFinite> (a, data + i);

        for (; i < numSamples; ++i)
        {
            tail = std::max (tail, std::abs (data[i]));
            if constexpr (checkFinite)
                tailFinite = tailFinite && std::isfinite (data[i]);
        }
    }

    float peak() const noexcept
    {
        const auto v = FourLanes::max (FourLanes::max (a, b), FourLanes::max (c, d));
        return std::max (std::max (std::max (v[0], v[1]), std::max (v[2], v[3])), tail);
    }

    bool allFinite() const noexcept
    {
        return tailFinite && (finite[0] & finite[1] & finite[2] & finite[3]) != 0;
    }
};
} // namespace

// Two calls per small block cost less than the minimum-and-maximum search per channel.
float BlockStatistics::peakOf (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.hasBeenCleared())
        return 0.0f;

    LaneScan scan;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        scan.add<false> (buffer.getReadPointer (c), buffer.getNumSamples());

    return scan.peak();
}

BlockStatistics::InputScan BlockStatistics::scanInput (const juce::AudioBuffer<float>& buffer, int checkedChannels) noexcept
{
    const auto numChannels = buffer.getNumChannels(), numSamples = buffer.getNumSamples();
    const auto checked = std::clamp (checkedChannels, 0, numChannels);
    LaneScan scan;

    for (int c = 0; c < checked; ++c)
        scan.add<true> (buffer.getReadPointer (c), numSamples);

    for (int c = checked; c < numChannels; ++c)
        scan.add<false> (buffer.getReadPointer (c), numSamples);

    // A cleared buffer's samples are still checked, as the caller would check them without the scan.
    return { buffer.hasBeenCleared() ? 0.0f : scan.peak(), scan.allFinite() };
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
