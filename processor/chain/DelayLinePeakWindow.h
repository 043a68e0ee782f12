#pragma once

#include "processor/chain/IxenSlidingMax.h"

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
    float peak (int slot, const float* line, int lineLength, int newestIndex, int window, uint64_t writeCount) noexcept;

private:
    struct Follower
    {
        IxenSlidingMax detector;
        int window = 0;
        uint64_t lastWriteCount = 0;
        bool valid = false;
    };

    std::array<Follower, 2> followers;
};
