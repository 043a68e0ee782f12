/*
 * Sizes and resets a per-channel look-ahead ring: reserve allocates first, then setLength changes
 * the length within that storage. A new length empties the samples and restarts both positions,
 * the same length leaves everything untouched, and clear keeps the positions.
 */
#include "processor/chain/LookaheadRing.h"

void LookaheadRing::reserve (int numChannels, int numSamples)
{
    reservedLength = juce::jlimit (1, capacity, numSamples);
    buffer.setSize (numChannels, reservedLength, false, true, true);
    buffer.clear();
    zeroPositions();
}

bool LookaheadRing::setLength (int numSamples) noexcept
{
    numSamples = juce::jlimit (1, reservedLength > 0 ? reservedLength : capacity, numSamples);

    if (numSamples == buffer.getNumSamples())
        return false;

    // Within the reserved storage this never allocates.
    buffer.setSize (buffer.getNumChannels(), numSamples, false, true, true);
    buffer.clear();
    zeroPositions();
    return true;
}

void LookaheadRing::clear() noexcept
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
}

void LookaheadRing::zeroPositions() noexcept
{
    writePosition = {};
    readPosition = {};
}
