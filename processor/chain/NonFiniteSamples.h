#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

// Whether every one of numSamples samples is finite: x - x is 0 for a finite x and NaN otherwise, and a NaN
// stays in a sum. Eight sums side by side, which the compiler keeps in vector registers, so that the usual
// all-finite block costs a fraction of a test per sample.
inline bool samplesAreFinite (const float* data, int numSamples) noexcept
{
    constexpr int lanes = 8;
    std::array<float, lanes> sums {};
    int i = 0;

    for (; i + lanes <= numSamples; i += lanes)
        for (int j = 0; j < lanes; ++j)
            sums[(size_t) j] += data[i + j] - data[i + j];

    for (; i < numSamples; ++i)
        sums[0] += data[i] - data[i];

    auto total = 0.0f;
    for (const auto sum : sums)
        total += sum;

    return total == 0.0f;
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
