/*
 * Keeps one sliding-maximum detector per slot in step with a delay line. The inline peak() pushes
 * a single sample while writes arrive one by one; otherwise control comes here, where the detector
 * is refilled from the line. Until reserve() has given the detectors a capacity, each call scans
 * the window.
 */
#include "processor/chain/DelayLinePeakWindow.h"

#include <algorithm>
#include <cmath>

void DelayLinePeakWindow::reserve (int capacity)
{
    for (auto& follower : followers)
        if (follower.detector.getCapacity() < capacity)
            follower.detector.prepare (capacity);

    invalidate();
}

void DelayLinePeakWindow::invalidate() noexcept
{
    for (auto& follower : followers)
        follower.valid = false;
}

float DelayLinePeakWindow::peakAfterGap (int slot, const float* line, int lineLength, int newestIndex, int window,
                                 uint64_t writeCount) noexcept
{
    auto& follower = followers[(size_t) slot];
    auto& detector = follower.detector;

    if (detector.getCapacity() == 0)   // not reserved: scan the window
    {
        auto loudest = 0.0f;
        for (int i = 0; i < std::clamp (window, 1, lineLength); ++i)
            loudest = std::max (loudest, std::abs (line[(newestIndex - i + lineLength) % lineLength]));
        return loudest;
    }

    window = std::clamp (window, 1, std::max (1, std::min (lineLength, detector.getCapacity())));

    // A repeated or skipped write count fails this test, and the refill below follows.
    const auto contiguous = follower.valid && follower.window == window && follower.lastWriteCount + 1 == writeCount;
    follower.lastWriteCount = writeCount;

    if (contiguous)
        return detector.push (line[newestIndex]);

    follower.valid = true;
    follower.window = window;
    detector.setWindow (window);

    // With length 8, newest 2 and window 5 the start is -2, wrapped to 6, so the pushes read 6, 7,
    // 0, 1, 2.
    auto index = newestIndex - window + 1;   // the window ends at the newest sample
    while (index < 0)
        index += lineLength;

    for (int i = 0; i < window; ++i)
    {
        detector.push (line[index]);
        if (++index == lineLength)
            index = 0;
    }

    return detector.getMaximum();
}
