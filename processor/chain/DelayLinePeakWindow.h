#pragma once

#include "processor/chain/IxenSlidingMax.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The largest |value| over the newest `window` samples of one channel of a delay line, kept as a running
// maximum instead of a scan of the window on every sample. It follows the line as long as it sees every
// write; after a gap, a window change or invalidate() it rebuilds itself from the line.
class DelayLinePeakWindow
{
public:
    void reserve (int capacity);                 // allocates
    void invalidate() noexcept;                  // the line was cleared or its positions moved

    // newestIndex: where the newest sample was written; writeCount: the line's running count of writes.
    float peak (int slot, const float* line, int lineLength, int newestIndex, int window, uint64_t writeCount) noexcept
    {
        auto& follower = followers[(size_t) slot];
        const auto capacity = follower.detector.getCapacity();

        // The common case inline: the next write of an unchanged window.
        if (capacity > 0 && follower.valid && follower.lastWriteCount + 1 == writeCount
            && follower.window == std::clamp (window, 1, std::max (1, std::min (lineLength, capacity))))
        {
            follower.lastWriteCount = writeCount;
            return follower.detector.push (line[newestIndex]);
        }

        return peakAfterGap (slot, line, lineLength, newestIndex, window, writeCount);
    }

private:
    float peakAfterGap (int slot, const float* line, int lineLength, int newestIndex, int window, uint64_t writeCount) noexcept;

    struct Follower
    {
        IxenSlidingMax detector;
        int window = 0;
        uint64_t lastWriteCount = 0;
        bool valid = false;
    };

    std::array<Follower, 2> followers;
};
