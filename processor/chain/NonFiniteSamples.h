#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Replaces NaN and infinite samples by 0 so that they reach neither the output nor any detector state;
// returns how many there were.
inline int replaceNonFiniteSamples (juce::AudioBuffer<float>& buffer) noexcept
{
    auto count = 0;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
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
