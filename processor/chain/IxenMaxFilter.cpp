/*
 * Gives the peak of a sliding window and holds it, in two steps: slidingMax yields the window
 * maximum, then ChainMath::holdPeak works on it with the held peak and its counter. Both persist
 * between calls, so single values and runs can be mixed.
 */
#include "processor/chain/IxenMaxFilter.h"

#include "processor/chain/ChainMath.h"

#include <algorithm>

IxenMaxFilter::IxenMaxFilter()
{
    setup (20, 10);
}

void IxenMaxFilter::reserve (int capacity)
{
    if (slidingMax.getCapacity() < capacity)
    {
        slidingMax.prepare (capacity);
        // The window is set again after the new capacity is prepared.
        slidingMax.setWindow (bufferLength);
    }
}

void IxenMaxFilter::setup (int newBufferLength, int newHoldSamples)
{
    bufferLength = std::max (newBufferLength, 1);
    holdSamples = std::max (newHoldSamples, 1);

    if (slidingMax.getCapacity() < bufferLength)
        slidingMax.prepare (bufferLength);

    slidingMax.setWindow (std::min (bufferLength, slidingMax.getCapacity()));
    heldPeak = 0.0f;
    holdCounter = 0;
}

void IxenMaxFilter::processRun (const float* x, int n, float* out) noexcept
{
    slidingMax.pushRun (x, n, out);

    // The hold runs on local copies, which must be written back for the next call to continue it.
    auto held = heldPeak;
    auto counter = holdCounter;

    for (int i = 0; i < n; ++i)
        out[i] = ChainMath::holdPeak (out[i], held, counter, holdSamples);

    heldPeak = held;
    holdCounter = counter;
}

void IxenMaxFilter::clearHistory() noexcept
{
    slidingMax.clear();
    heldPeak = 0.0f;
    holdCounter = 0;
}
