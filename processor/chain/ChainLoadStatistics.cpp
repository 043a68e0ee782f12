#include "processor/chain/ChainLoadStatistics.h"

#include <juce_core/juce_core.h>

#include <numeric>

void ChainLoadStatistics::startBlock() noexcept
{
    startTicks = juce::Time::getHighResolutionTicks();
}

void ChainLoadStatistics::finishBlock (int numSamples, double sampleRate) noexcept
{
    if (numSamples <= 0 || sampleRate <= 0.0)
        return;

    const auto durationMs = numSamples / sampleRate * 1000.0;
    const auto elapsedMs = (double) (juce::Time::getHighResolutionTicks() - startTicks)
                         / (double) juce::Time::getHighResolutionTicksPerSecond() * 1000.0;
    const auto load = elapsedMs / durationMs * 100.0;

    cpuLoadPercent.store (load);
    lastBlockProcessingMs.store (elapsedMs);
    if (load > cpuLoadPeakPercent.load())
        cpuLoadPeakPercent.store (load);
    lastBlockLoadPercent.store (load);
    cpuOverload.store (load >= 90.0);

    const auto index = std::clamp (cpuLoadHistoryIndex.load(), 0, 99);
    {
        const std::scoped_lock lock (statsMutex);
        cpuLoadHistory[(size_t) index] = load;
        cpuLoadMeanPercent.store (std::accumulate (cpuLoadHistory.begin(), cpuLoadHistory.end(), 0.0) / 100.0);
    }
    cpuLoadHistoryIndex.store ((index + 1) % 100);
}

void ChainLoadStatistics::clear() noexcept
{
    for (auto* value : { &cpuLoadPercent, &cpuLoadMeanPercent, &cpuLoadPeakPercent, &lastBlockLoadPercent, &lastBlockProcessingMs })
        value->store (0.0);

    cpuOverload.store (false);
    const std::scoped_lock lock (statsMutex);
    cpuLoadHistory.fill (0.0);
    cpuLoadHistoryIndex.store (0);
}

void ChainLoadStatistics::clearPeakAndHistory() noexcept
{
    cpuLoadPeakPercent.store (0.0);
    cpuOverload.store (false);
    const std::scoped_lock lock (statsMutex);
    cpuLoadHistory.fill (0.0);
    cpuLoadHistoryIndex.store (0);
}

double ChainLoadStatistics::getHistoryEntry (int index) const
{
    const std::scoped_lock lock (statsMutex);
    return cpuLoadHistory[(size_t) std::clamp (index, 0, 99)];
}
