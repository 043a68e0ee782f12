#pragma once

#include "processor/chain/ChainMath.h"
#include "processor/chain/IxenSlidingMaxBank.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

// A window maximum per channel with a peak hold: a new maximum stays for `holdSamples` before the window's
// own maximum takes over again. The window is served by the shared detector bank under this stage's key.
template <int numChannels>
class PeakHoldStage
{
public:
    // Allocates the ring at `workLength`, the longest window the stage will be asked for.
    void reserve (int workLength)
    {
        ring.setSize (numChannels, std::max (workLength, 1), false, true, true);
        ring.clear();
    }

    const void* key() const noexcept { return &ring; }

    // Preparation: this stage's detectors in the bank, one per channel, for windows up to `window`.
    void prewarmDetectors (IxenSlidingMaxBank& bank, int window) { detectors = bank.prewarm (key(), getNumChannels(), window); }
    int getNumChannels() const noexcept { return ring.getNumChannels(); }

    float process (IxenSlidingMaxBank& bank, int channel, float x, int windowLength, int holdSamples) noexcept
    {
        const auto length = ring.getNumSamples();

        if (windowLength <= 0 || channel >= ring.getNumChannels() || length <= 0)
            return x;

        const auto window = std::min (length, windowLength);
        auto& position = positions[(size_t) channel];
        if (position < 0 || position >= length)
            position = 0;

        ring.setSample (channel, position, x);
        position = (position + 1) % window;

        const auto m = bank.feed (detectors, channel, window, x);
        return ChainMath::holdPeak (m, heldPeaks[(size_t) channel], counts[(size_t) channel], holdSamples);
    }

    // process for each of `n` values of one channel in turn, the peaks into `out` (which may be `x`); the
    // position and the hold stay in locals for the run.
    void processRun (IxenSlidingMaxBank& bank, int channel, const float* x, int n, int windowLength, int holdSamples, float* out) noexcept
    {
        const auto length = ring.getNumSamples();

        if (n <= 0)
            return;

        if (windowLength <= 0 || channel >= ring.getNumChannels() || length <= 0)
        {
            if (out != x)
                std::copy_n (x, n, out);
            return;
        }

        const auto window = std::min (length, windowLength);
        auto* data = ring.getWritePointer (channel);
        auto position = positions[(size_t) channel];
        if (position < 0 || position >= length)
            position = 0;

        // The first write may sit beyond a window that shrank; after it the position is inside the window.
        data[position] = x[0];
        position = (position + 1) % window;
        positions[(size_t) channel] = ChainMath::copyIntoRing (data, window, position, x + 1, n - 1);
        bank.feedRun (detectors, channel, window, x, n, out);

        auto held = heldPeaks[(size_t) channel];
        auto count = counts[(size_t) channel];

        for (int i = 0; i < n; ++i)
            out[i] = ChainMath::holdPeak (out[i], held, count, holdSamples);

        heldPeaks[(size_t) channel] = held;
        counts[(size_t) channel] = count;
    }

    // Positions, holds and their counters back to zero.
    void zero() noexcept
    {
        positions = {};
        counts = {};
        heldPeaks = {};
    }

    // The ring emptied and its detector blanked.
    void clear (IxenSlidingMaxBank& bank) noexcept
    {
        if (! ring.hasBeenCleared())
            ring.clear();

        bank.emptyEntry (detectors);
    }

private:
    juce::AudioBuffer<float> ring;
    IxenSlidingMaxBank::Handle detectors;
    std::array<int, (size_t) numChannels> positions {}, counts {};
    std::array<float, (size_t) numChannels> heldPeaks {};
};
