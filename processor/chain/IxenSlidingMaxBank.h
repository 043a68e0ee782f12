#pragma once

#include "processor/chain/IxenSlidingMax.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The chain's keyed store of sliding-maximum detectors: one entry per owner (the look-ahead ring a detector
// follows), one detector per row (channel or lane). When the requested window changes, feedRetained
// rebuilds the detector from the owner's ring instead of starting empty, so a new look-ahead time does not
// blank the detector.
//
// Preparation prewarms every owner and keeps the handle it returns; the per-sample calls take that handle,
// never search and never allocate. A handle left over from before removeAll() finds nothing: its feeds pass
// the value through (a window of one).
class IxenSlidingMaxBank
{
public:
    struct Entry
    {
        const void* owner = nullptr;
        std::vector<IxenSlidingMax> detectors;
    };

    class Handle
    {
    public:
        Handle() = default;

    private:
        friend class IxenSlidingMaxBank;
        Handle (size_t entryIndex, const void* entryOwner) noexcept : index (entryIndex), owner (entryOwner) {}

        size_t index = 0;
        const void* owner = nullptr;
    };

    IxenSlidingMaxBank();

    // Makes sure the owner has `count` detectors able to serve `window` values, each emptied; allocates.
    Handle prewarm (const void* owner, int count, int window);

    // The handle of an owner that was prewarmed; an empty handle otherwise.
    Handle handleFor (const void* owner) const noexcept;

    // Pushes x into the detector of `row` over `window` values (at most the prewarmed capacity); 0 for a
    // negative row.
    float feed (Handle handle, int row, int window, float x) noexcept;

    // feed for each of `n` values in turn, the results into `out`.
    void feedRun (Handle handle, int row, int window, const float* x, int n, float* out) noexcept;

    // As feed, for a detector that follows ring[0..ringLength) whose newest value (x) sits just before
    // writePosition. A changed window rebuilds the detector from the ring.
    float feedRetained (Handle handle, int row, int window, float x,
                        const float* ring, int ringLength, int writePosition) noexcept
    {
        if (ring == nullptr || ringLength <= 0)
            return feed (handle, row, window, x);

        if (row < 0)
            return 0.0f;

        auto* detector = detectorFor (handle, row);

        if (detector == nullptr || detector->getCapacity() < 1)
            return x;

        window = std::clamp (std::min (window, ringLength), 1, detector->getCapacity());

        if (window == detector->getWindow())
            return detector->push (x);

        return rebuild (*detector, window, ring, ringLength, writePosition);
    }

    // The detector of `row`, nullptr when there is none.
    IxenSlidingMax* detectorAt (Handle handle, int row) noexcept { return detectorFor (handle, row); }

    // The first of an owner's detectors when it has at least `count`, else nullptr: lets a caller feeding
    // several rows at once push into a detector whose window is current without resolving it per row.
    IxenSlidingMax* detectorsOf (Handle handle, int count) noexcept
    {
        auto* entry = resolve (handle);
        return entry != nullptr && count >= 0 && entry->detectors.size() >= (size_t) count ? entry->detectors.data() : nullptr;
    }

    void removeAll();                           // frees every detector
    void emptyAll() noexcept;                   // empties every detector, keeps entries and capacities
    void emptyEntry (Handle handle) noexcept;

    int getNumEntries() const noexcept { return (int) entries.size(); }
    const Entry* findEntry (const void* owner) const noexcept;

private:
    Entry* resolve (Handle handle) noexcept
    {
        if (handle.owner == nullptr || handle.index >= entries.size() || entries[handle.index].owner != handle.owner)
            return nullptr;

        return &entries[handle.index];
    }

    IxenSlidingMax* detectorFor (Handle handle, int row) noexcept
    {
        auto* entry = resolve (handle);

        if (entry == nullptr || row < 0 || (size_t) row >= entry->detectors.size())
            return nullptr;

        return &entry->detectors[(size_t) row];
    }

    // A detector given a new window, refilled from the ring; returns its maximum.
    static float rebuild (IxenSlidingMax& detector, int window, const float* ring, int ringLength, int writePosition) noexcept;

    std::vector<Entry> entries;
};
