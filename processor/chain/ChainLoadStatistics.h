#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The processing load of the chain pass, measured while the diagnostics drawer is open: the last block's
// load in percent of its duration, the peak, an overload flag and the mean of the last 100 measured blocks.
// Every figure is published through atomics: the audio thread keeps the history it averages to itself
// and never waits on a reader. A clear from another thread zeroes the published figures at once and
// is carried into the audio thread's own history at its next measured block.
class ChainLoadStatistics
{
public:
    static constexpr int historyLength = 100;

    void startBlock() noexcept;
    void finishBlock (int numSamples, double sampleRate) noexcept;

    void clear() noexcept;                 // everything back to zero (release)
    void clearPeakAndHistory() noexcept;   // the drawer's reset action

    std::atomic<double> cpuLoadPercent { 0.0 }, lastBlockLoadPercent { 0.0 }, cpuLoadPeakPercent { 0.0 };
    std::atomic<double> lastBlockProcessingMs { 0.0 }, cpuLoadMeanPercent { 0.0 };
    std::atomic<bool> cpuOverload { false };
    std::atomic<int32_t> cpuLoadHistoryIndex { 0 };

    double getHistoryEntry (int index) const noexcept;

private:
    void clearPublishedHistory() noexcept;

    int64_t startTicks = 0;

    // Audio thread only.
    std::array<double, historyLength> ownHistory {};
    int ownIndex = 0;

    std::array<std::atomic<double>, historyLength> publishedHistory {};
    std::atomic<bool> historyClearRequested { false };
};
