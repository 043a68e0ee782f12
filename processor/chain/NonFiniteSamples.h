#pragma once

#include "processor/chain/FourLanes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Whether every one of numSamples samples is finite: x - x is 0 for a finite x and NaN otherwise, and a NaN
// stays in a sum. Eight sums side by side in two vectors, folded by lanes, so that the usual all-finite block
// costs a fraction of a test per sample and a short block no long chain of additions.
inline bool samplesAreFinite (const float* data, int numSamples) noexcept
{
    using namespace FourLanes;
    Floats low {}, high {};
    int i = 0;

    for (; i + 8 <= numSamples; i += 8)
    {
        const auto a = load (data + i), b = load (data + i + 4);
        low += a - a;
        high += b - b;
    }

    auto sums = low + high;

    for (; i < numSamples; ++i)
        sums[0] += data[i] - data[i];

    const Mask zero = sums == splat (0.0f);
    return (zero[0] & zero[1] & zero[2] & zero[3]) != 0;
}

// Replaces NaN and infinite samples by 0 so that they reach neither the output nor any detector state;
// returns how many there were.
inline int replaceNonFiniteSamples (juce::AudioBuffer<float>& buffer) noexcept
{
    auto count = 0;
    const auto numSamples = buffer.getNumSamples();

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        if (samplesAreFinite (buffer.getReadPointer (c), numSamples))
            continue;

        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            if (! std::isfinite (data[i]))
            {
                data[i] = 0.0f;
                ++count;
            }
        }
    }

    return count;
}
