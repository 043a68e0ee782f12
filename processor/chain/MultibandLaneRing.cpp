/*
 * Sizes and clears the eight-lane look-ahead ring and works out its per-block plan. reserve comes
 * first, setLength then stays within that storage, and a real change of length drops samples and
 * positions together.
 */
#include "processor/chain/MultibandLaneRing.h"

void MultibandLaneRing::reserve (int length)
{
    reservedLength = juce::jlimit (1, capacity, length);
    buffer.setSize (numLanes, reservedLength, false, true, true);
    buffer.clear();
    zeroPositions();
}

bool MultibandLaneRing::setLength (int numSamples) noexcept
{
    numSamples = juce::jlimit (1, reservedLength > 0 ? reservedLength : capacity, numSamples);

    if (numSamples == buffer.getNumSamples())
        return false;

    buffer.setSize (numLanes, numSamples, false, true, true);   // within the reserved storage
    buffer.clear();
    zeroPositions();
    return true;
}

void MultibandLaneRing::clear() noexcept
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
}

void MultibandLaneRing::zeroPositions() noexcept
{
    writePosition = {};
    readPosition = {};
}

MultibandLaneRing::Plan MultibandLaneRing::plan (int lookahead, bool shadow, bool warmingUp, bool maxFilterOn,
                                                 bool bufferDefense) const noexcept
{
    // The window is at least 1 and at most the ring's length: with a length of 2400, 0 gives 1 and
    // 5000 gives 2400.
    const auto length = getLength();
    return { length > 0 ? std::max (1, std::min (lookahead, length)) : 1,
             shadow || warmingUp || maxFilterOn,
             shadow || bufferDefense };
}
