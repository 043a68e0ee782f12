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

    // One channel's part of a run of frames: its ring, position and sum, copied out of the stage so that a
    // loop over many frames keeps them in registers.
    struct Channel
    {
        float* data = nullptr;
        int position = 0;
        float sum = 0.0f;
    };

    // The state for frames that share one size and weight. `numActive` is 0 when nothing is averaged.
    struct Run
    {
        std::array<Channel, (size_t) numChannels> channels {};
        int numActive = 0;
        int n = 1;
        float weight = 0.0f;
    };

    Run begin (int size, float weight) noexcept
    {
        Run run;
        const auto length = ring.getNumSamples();

        if (size <= 0 || length <= 0)
            return run;

        run.n = std::min (length, size);
        run.weight = juce::jlimit (0.0f, 1.0f, weight);
        run.numActive = std::min (numChannels, ring.getNumChannels());

        for (int c = 0; c < run.numActive; ++c)
        {
            auto& channel = run.channels[(size_t) c];
            channel.data = ring.getWritePointer (c);
            channel.position = positions[(size_t) c] < 0 || positions[(size_t) c] >= length ? 0 : positions[(size_t) c];
            channel.sum = sums[(size_t) c];
        }

        return run;
    }

    // One frame of one channel: the level raised towards the average, never lowered.
    static float step (float* data, int& position, float& sum, int n, float weight, float level) noexcept
    {
        sum = sum - data[position] + level;
        data[position] = level;
        position = nextPosition (position, n);

        const auto raised = weight * sum / (float) n + (1.0f - weight) * level;
        return raised > level ? raised : level;
    }

    static float step (Channel& channel, int n, float weight, float level) noexcept
    {
        return step (channel.data, channel.position, channel.sum, n, weight, level);
    }

    static int nextPosition (int position, int n) noexcept
    {
        const auto next = position + 1;
        return next < n ? next : next % n;   // no division in the common case
    }

    void end (const Run& run) noexcept
    {
        for (int c = 0; c < run.numActive; ++c)
        {
            positions[(size_t) c] = run.channels[(size_t) c].position;
            sums[(size_t) c] = run.channels[(size_t) c].sum;
        }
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

            auto& level = levels[(size_t) c];
            level = step (ring.getWritePointer (c), position, sums[(size_t) c], n, weight, level);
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
