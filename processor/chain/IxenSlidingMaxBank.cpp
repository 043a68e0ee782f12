/*
 * Keeps detectors in a flat vector of entries and reaches them through handles that pair an index
 * with the owner's address. prewarm adds entries and sizes detectors; feed and feedRun then
 * resolve the handle, bring the detector to the requested window and push. A window changed there
 * empties the detector, while rebuild refills it from the caller's ring.
 */
#include "processor/chain/IxenSlidingMaxBank.h"

#include <algorithm>

IxenSlidingMaxBank::IxenSlidingMaxBank()
{
    entries.reserve (64);
}

const IxenSlidingMaxBank::Entry* IxenSlidingMaxBank::findEntry (const void* owner) const noexcept
{
    for (const auto& entry : entries)
        if (entry.owner == owner)
            return &entry;

    return nullptr;
}

IxenSlidingMaxBank::Handle IxenSlidingMaxBank::handleFor (const void* owner) const noexcept
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].owner == owner)
            return { i, owner };

    return {};
}

float IxenSlidingMaxBank::feed (Handle handle, int row, int window, float x) noexcept
{
    if (row < 0)
        return 0.0f;

    auto* detector = detectorFor (handle, row);

    if (detector == nullptr || detector->getCapacity() < 1)
        return x;

    // A window longer than the prewarmed capacity is shortened to it, so setWindow below has no
    // need to allocate.
    window = std::clamp (window, 1, detector->getCapacity());

    if (window != detector->getWindow())
        detector->setWindow (window);

    return detector->push (x);
}

void IxenSlidingMaxBank::feedRun (Handle handle, int row, int window, const float* x, int n, float* out) noexcept
{
    if (n <= 0)
        return;

    auto* detector = row < 0 ? nullptr : detectorFor (handle, row);

    if (detector == nullptr || detector->getCapacity() < 1)
    {
        for (int i = 0; i < n; ++i)
            out[i] = row < 0 ? 0.0f : x[i];
        return;
    }

    window = std::clamp (window, 1, detector->getCapacity());

    if (window != detector->getWindow())
        detector->setWindow (window);

    detector->pushRun (x, n, out);
}

float IxenSlidingMaxBank::rebuild (IxenSlidingMax& detector, int window, const float* ring, int ringLength, int writePosition) noexcept
{
    detector.setWindow (window);

    // Rebuild from the ring, oldest first; the ring already holds x as its newest value.
    auto index = (writePosition % ringLength) - window;
    // With a ring of 8, writePosition 3 and a window of 5 the index starts at -2, becomes 6, and
    // the loop below pushes slots 6, 7, 0, 1 and 2.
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

IxenSlidingMaxBank::Handle IxenSlidingMaxBank::prewarm (const void* owner, int count, int window)
{
    auto handle = handleFor (owner);

    if (handle.owner == nullptr)
    {
        entries.push_back ({ owner, {} });
        handle = { entries.size() - 1, owner };
    }

    if (count <= 0)
        return handle;

    auto& detectors = entries[handle.index].detectors;

    // Grows only: a smaller count leaves the extra detectors in place, and the loop below empties
    // them too.
    if ((int) detectors.size() < count)
        detectors.resize ((size_t) count);

    window = std::max (window, 1);

    for (auto& detector : detectors)
    {
        // prepare allocates and is kept for detectors that are too small; setWindow empties the
        // others within the storage they have.
        if (detector.getCapacity() < window)
            detector.prepare (window);
        else
            detector.setWindow (window);
    }

    return handle;
}

void IxenSlidingMaxBank::removeAll()
{
    entries.clear();
}

void IxenSlidingMaxBank::emptyAll() noexcept
{
    for (auto& entry : entries)
        for (auto& detector : entry.detectors)
            detector.clear();
}

void IxenSlidingMaxBank::emptyEntry (Handle handle) noexcept
{
    if (auto* entry = resolve (handle))
        for (auto& detector : entry->detectors)
            detector.clear();
}
