#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

// The processing load of the chain pass, measured while the diagnostics drawer is open: the last block's
// load in percent of its duration, the peak, an overload flag and the mean of the last 100 measured blocks.
// The history is the one piece guarded by a lock, held only for the write and the sum.
class ChainLoadStatistics
{
public:
    void startBlock() noexcept;
    void finishBlock (int numSamples, double sampleRate) noexcept;

    void clear() noexcept;            // everything back to zero (release)
    void clearPeakAndHistory() noexcept;   // the drawer's reset action

    std::atomic<double> cpuLoadPercent { 0.0 }, lastBlockLoadPercent { 0.0 }, cpuLoadPeakPercent { 0.0 };
    std::atomic<double> lastBlockProcessingMs { 0.0 }, cpuLoadMeanPercent { 0.0 };
    std::atomic<bool> cpuOverload { false };
    std::atomic<int32_t> cpuLoadHistoryIndex { 0 };

    double getHistoryEntry (int index) const;

private:
    int64_t startTicks = 0;
    std::array<double, 100> cpuLoadHistory {};
    mutable std::mutex statsMutex;
};
