#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

// Raises each channel's level towards the running average of its last `size` levels, by `weight`; a level
// is never lowered.
template <int numChannels>
class RunningAverageStage
{
public:
    // Allocates the ring at `workLength`, the longest average the stage will be asked for.
    void reserve (int workLength)
    {
        ring.setSize (numChannels, std::max (workLength, 1), false, true, true);
        ring.clear();
    }

    void apply (std::array<float, (size_t) numChannels>& levels, int size, float weight) noexcept
    {
        const auto length = ring.getNumSamples();

        if (size <= 0 || length <= 0)
            return;

        const auto n = std::min (length, size);
        weight = juce::jlimit (0.0f, 1.0f, weight);

        for (int c = 0; c < std::min (numChannels, ring.getNumChannels()); ++c)
        {
            auto& position = positions[(size_t) c];
            if (position < 0 || position >= length)
                position = 0;

            auto& sum = sums[(size_t) c];
            auto& level = levels[(size_t) c];
            sum = sum - ring.getSample (c, position) + level;
            ring.setSample (c, position, level);
            const auto next = position + 1;
            position = next < n ? next : next % n;   // no division in the common case

            const auto raised = weight * sum / (float) n + (1.0f - weight) * level;
            level = raised > level ? raised : level;
        }
    }

    // Positions and sums back to zero.
    void zero() noexcept
    {
        positions = {};
        sums = {};
    }

    void clear() noexcept
    {
        if (! ring.hasBeenCleared())
            ring.clear();
    }

private:
    juce::AudioBuffer<float> ring;
    std::array<int, (size_t) numChannels> positions {};
    std::array<float, (size_t) numChannels> sums {};
};
