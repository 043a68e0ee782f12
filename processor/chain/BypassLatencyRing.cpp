/*
 * Delays each block by writing it into a circular buffer and copying an earlier span into a
 * second, block-sized buffer. prepare() sizes both, feed() runs once per block and moves the write
 * position, and replaceWithDelayed() or getDelayed() then hands out the result. The delayed buffer
 * counts as valid only if the latest feed() read back, so a write-only block keeps the history
 * complete without offering a stale delayed block.
 */
#include "processor/chain/BypassLatencyRing.h"

#include "processor/chain/SampleCopy.h"

#include <algorithm>
#include <cmath>

namespace
{
void copyAround (float* ring, int length, int start, const float* source, int count) noexcept
{
    // Splits at the ring's end: with length 10, start 8 and count 5, two samples go to 8 and 9 and
    // three to 0 to 2. Needs start below length and count no greater than length.
    const auto first = std::min (count, length - start);
    copySamples (ring + start, source, first);
    copySamples (ring, source + first, count - first);
}

void copyOut (float* target, const float* ring, int length, int start, int count) noexcept
{
    const auto first = std::min (count, length - start);
    copySamples (target, ring + start, first);
    copySamples (target + first, ring, count - first);
}
} // namespace

int BypassLatencyRing::lengthFor (double sampleRate, int blockSize) noexcept
{
    // At 48 kHz with blocks of 512 this gives 720 + 65572 + 512 + 1 = 66805 samples.
    const auto lookaheadRoom = sampleRate > 0.0 ? (int) std::ceil (0.015 * sampleRate) : 0;
    return lookaheadRoom + latencyHeadroomSamples + std::max (1, blockSize) + 1;
}

void BypassLatencyRing::prepare (int numChannels, double sampleRate, int blockSize)
{
    const auto channels = std::max (1, numChannels);
    length = lengthFor (sampleRate, blockSize);
    ring.setSize (channels, length, false, true, true);
    ring.clear();
    delayed.setSize (channels, std::max (1, blockSize), false, true, true);
    delayed.clear();
    writePosition = 0;
    // The cleared buffer counts as a delayed block, so before the first feed() readers get
    // silence.
    delayedCurrent = true;
}

void BypassLatencyRing::feed (const juce::AudioBuffer<float>& input, int latencySamples, bool readBack) noexcept
{
    const auto numSamples = input.getNumSamples();

    // An unprepared ring or an empty block leaves the write position and the previous delayed
    // block as they were.
    if (length < 1 || ring.getNumSamples() < length || numSamples <= 0)
        return;

    delayedCurrent = readBack;

    if (! readBack)
    {
        for (int c = 0; c < std::min (ring.getNumChannels(), input.getNumChannels()); ++c)
            copyAround (ring.getWritePointer (c), length, writePosition, input.getReadPointer (c), numSamples);

        writePosition = (writePosition + numSamples) % length;
        return;
    }

    // The delayed buffer follows the size of the current block; memory is reallocated only when
    // the block outgrows what is already allocated.
    if (delayed.getNumChannels() != ring.getNumChannels() || delayed.getNumSamples() != numSamples)
        delayed.setSize (ring.getNumChannels(), numSamples, false, false, true);

    const auto delay = juce::jlimit (0, length - 1, latencySamples);
    const auto channels = std::min (ring.getNumChannels(), input.getNumChannels());

    // While the read span stays behind everything this block writes, the block is written first and read
    // after, in at most two straight pieces each; a longer delay needs the sample-by-sample order.
    const auto whole = delay <= length - numSamples;

    for (int c = 0; c < channels; ++c)
    {
        const auto* in = input.getReadPointer (c);
        auto* store = ring.getWritePointer (c);
        auto* out = delayed.getWritePointer (c);
        // With length 10, write position 2 and delay 5 the index is -3, which wraps to 7. One
        // addition is enough because the delay is below the length.
        auto readIndex = writePosition - delay;
        if (readIndex < 0)
            readIndex += length;

        if (whole)
        {
            copyAround (store, length, writePosition, in, numSamples);
            copyOut (out, store, length, readIndex, numSamples);
            continue;
        }

        auto index = writePosition;

        // Here the read index runs ahead of the write index, so each old sample is fetched before
        // this block overwrites it.
        for (int k = 0; k < numSamples; ++k)
        {
            store[index] = in[k];   // written first: with no delay the output is the input
            out[k] = store[readIndex];

            if (++index == length)
                index = 0;
            if (++readIndex == length)
                readIndex = 0;
        }
    }

    // Ring channels without an input channel are silenced, or they would still hold an earlier
    // block's samples.
    if (input.getNumChannels() < ring.getNumChannels() && ! delayed.hasBeenCleared())
        for (int c = input.getNumChannels(); c < ring.getNumChannels(); ++c)
            delayed.clear (c, 0, numSamples);

    writePosition = (writePosition + numSamples) % length;
}

bool BypassLatencyRing::replaceWithDelayed (juce::AudioBuffer<float>& target, int numChannels) const noexcept
{
    const auto numSamples = target.getNumSamples();

    // On false the target is untouched, so the caller must supply its own dry signal.
    if (! hasDelayedBlock (numSamples))
        return false;

    const auto channels = std::min ({ numChannels, target.getNumChannels(), delayed.getNumChannels() });

    for (int c = 0; c < channels; ++c)
    {
        if (delayed.hasBeenCleared())
            target.clear (c, 0, numSamples);
        else
            target.copyFrom (c, 0, delayed, c, 0, numSamples);
    }

    return true;
}
