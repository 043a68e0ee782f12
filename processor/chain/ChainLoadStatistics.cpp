/*
 * Measures how long a block took from startBlock to finishBlock and sets that time against the
 * block's own duration at the sample rate. The two calls belong together on one thread, because
 * the start tick is a plain member. Clears leave that thread's history alone and raise a flag,
 * which the next finishBlock with usable arguments takes up.
 */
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
    // 480 samples at 48000 Hz last 10 ms, so 2 ms of work is a load of 20 %.
    const auto load = elapsedMs / durationMs * 100.0;

    cpuLoadPercent.store (load);
    lastBlockProcessingMs.store (elapsedMs);
    if (load > cpuLoadPeakPercent.load())
        cpuLoadPeakPercent.store (load);
    lastBlockLoadPercent.store (load);
    cpuOverload.store (load >= 90.0);

    // The exchange consumes the request, and emptying comes before this block's write, so this
    // load becomes entry 0 of the new history.
    if (historyClearRequested.exchange (false))
    {
        ownHistory.fill (0.0);
        ownIndex = 0;
    }

    ownHistory[(size_t) ownIndex] = load;
    publishedHistory[(size_t) ownIndex].store (load, std::memory_order_relaxed);
    cpuLoadMeanPercent.store (std::accumulate (ownHistory.begin(), ownHistory.end(), 0.0) / historyLength);
    ownIndex = (ownIndex + 1) % historyLength;
    // Published after the increment: readers get the slot written next.
    cpuLoadHistoryIndex.store (ownIndex);
}

void ChainLoadStatistics::clear() noexcept
{
    for (auto* value : { &cpuLoadPercent, &cpuLoadMeanPercent, &cpuLoadPeakPercent, &lastBlockLoadPercent, &lastBlockProcessingMs })
        value->store (0.0);

    cpuOverload.store (false);
    clearPublishedHistory();
}

void ChainLoadStatistics::clearPeakAndHistory() noexcept
{
    cpuLoadPeakPercent.store (0.0);
    cpuOverload.store (false);
    clearPublishedHistory();
}

void ChainLoadStatistics::clearPublishedHistory() noexcept
{
    for (auto& entry : publishedHistory)
        entry.store (0.0, std::memory_order_relaxed);

    cpuLoadHistoryIndex.store (0);
    historyClearRequested.store (true);
}

double ChainLoadStatistics::getHistoryEntry (int index) const noexcept
{
    return publishedHistory[(size_t) std::clamp (index, 0, historyLength - 1)].load (std::memory_order_relaxed);
}
