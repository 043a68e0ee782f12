#pragma once

#include "processor/chain/IxenSlidingMax.h"

#include <cstddef>
#include <vector>

// The chain's keyed store of sliding-maximum detectors: one entry per owner (the look-ahead ring a detector
// follows), one detector per row (channel or lane). When the requested window changes, feedRetained
// rebuilds the detector from the owner's ring instead of starting empty, so a new look-ahead time does not
// blank the detector. Preparation prewarms every ring so that feeds never allocate on the audio thread.
class IxenSlidingMaxBank
{
public:
    struct Entry
    {
        const void* owner = nullptr;
        std::vector<IxenSlidingMax> detectors;
    };

    IxenSlidingMaxBank();

    Entry& entryFor (const void* owner);   // appends an empty entry when missing (allocates)

    // Pushes x into the owner's detector of `row` over `window` values; 0 for a negative row.
    float feed (const void* owner, int row, int window, float x);

    // As feed, for a detector that follows ring[0..ringLength) whose newest value (x) sits just before
    // writePosition. A changed window rebuilds the detector from the ring.
    float feedRetained (const void* owner, int row, int window, float x,
                        const float* ring, int ringLength, int writePosition);

    // Makes sure the owner has `count` detectors able to serve `window` values, each emptied.
    void prewarm (const void* owner, int count, int window);

    void removeAll();                           // frees every detector
    void emptyAll() noexcept;                   // empties every detector, keeps entries and capacities
    void emptyEntry (const void* owner) noexcept;

    int getNumEntries() const noexcept { return (int) entries.size(); }
    const Entry* findEntry (const void* owner) const noexcept;

private:
    Entry* find (const void* owner) noexcept;
    IxenSlidingMax& detectorFor (const void* owner, int row);

    std::vector<Entry> entries;
    size_t lastHit = 0;
};
