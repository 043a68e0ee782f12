#include "processor/chain/IxenSlidingMaxBank.h"

#include <algorithm>

IxenSlidingMaxBank::IxenSlidingMaxBank()
{
    entries.reserve (64);
}

IxenSlidingMaxBank::Entry* IxenSlidingMaxBank::find (const void* owner) noexcept
{
    if (lastHit < entries.size() && entries[lastHit].owner == owner)
        return &entries[lastHit];

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].owner == owner)
        {
            lastHit = i;
            return &entries[i];
        }
    }

    return nullptr;
}

const IxenSlidingMaxBank::Entry* IxenSlidingMaxBank::findEntry (const void* owner) const noexcept
{
    for (const auto& entry : entries)
        if (entry.owner == owner)
            return &entry;

    return nullptr;
}

IxenSlidingMaxBank::Entry& IxenSlidingMaxBank::entryFor (const void* owner)
{
    if (auto* entry = find (owner))
        return *entry;

    entries.push_back ({ owner, {} });
    lastHit = entries.size() - 1;
    return entries.back();
}

IxenSlidingMax& IxenSlidingMaxBank::detectorFor (const void* owner, int row)
{
    auto& detectors = entryFor (owner).detectors;

    if ((int) detectors.size() < row + 1)
        detectors.resize ((size_t) row + 1);

    return detectors[(size_t) row];
}

float IxenSlidingMaxBank::feed (const void* owner, int row, int window, float x)
{
    if (row < 0)
        return 0.0f;

    auto& detector = detectorFor (owner, row);
    window = std::max (window, 1);

    if (detector.getCapacity() < window)
        detector.prepare (window);
    else if (window != detector.getWindow())
        detector.setWindow (window);

    return detector.push (x);
}

float IxenSlidingMaxBank::feedRetained (const void* owner, int row, int window, float x,
                                        const float* ring, int ringLength, int writePosition)
{
    if (ring == nullptr || ringLength <= 0)
        return feed (owner, row, window, x);

    if (row < 0)
        return 0.0f;

    auto& detector = detectorFor (owner, row);
    window = std::max (std::min (window, ringLength), 1);

    if (detector.getCapacity() < window)
        detector.prepare (window);
    else if (window == detector.getWindow())
        return detector.push (x);
    else
        detector.setWindow (window);

    // Rebuild from the ring, oldest first; the ring already holds x as its newest value.
    auto index = (writePosition % ringLength) - window;
    while (index < 0)
        index += ringLength;

    for (int i = 0; i < window; ++i)
    {
        detector.push (ring[index]);
        if (++index == ringLength)
            index = 0;
    }

    return detector.getMaximum();
}

void IxenSlidingMaxBank::prewarm (const void* owner, int count, int window)
{
    if (count <= 0)
        return;

    auto& detectors = entryFor (owner).detectors;

    if ((int) detectors.size() < count)
        detectors.resize ((size_t) count);

    window = std::max (window, 1);

    for (auto& detector : detectors)
    {
        if (detector.getCapacity() < window)
            detector.prepare (window);
        else
            detector.setWindow (window);
    }
}

void IxenSlidingMaxBank::removeAll()
{
    entries.clear();
    lastHit = 0;
}

void IxenSlidingMaxBank::emptyAll() noexcept
{
    for (auto& entry : entries)
        for (auto& detector : entry.detectors)
            detector.clear();
}

void IxenSlidingMaxBank::emptyEntry (const void* owner) noexcept
{
    if (auto* entry = find (owner))
        for (auto& detector : entry->detectors)
            detector.clear();
}
