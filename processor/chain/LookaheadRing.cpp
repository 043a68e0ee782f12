#include "processor/chain/LookaheadRing.h"

void LookaheadRing::reserve (int numChannels, int numSamples)
{
    buffer.setSize (numChannels, numSamples, false, true, true);
    buffer.clear();
    zeroPositions();
}

bool LookaheadRing::setLength (int numSamples) noexcept
{
    numSamples = juce::jlimit (1, capacity, numSamples);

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

int LookaheadRing::takeWritePosition (int channel, bool wrapToStart) noexcept
{
    const auto length = getLength();
    auto& position = writePosition[(size_t) channel];

    if (position < 0 || position >= length)
        position = wrapToStart || position < 0 ? 0 : position % length;

    return position;
}

void LookaheadRing::write (int channel, float value) noexcept
{
    const auto length = getLength();
    auto& position = writePosition[(size_t) channel];
    buffer.setSample (channel, position, value);

    if (++position >= length)
        position = 0;
}
