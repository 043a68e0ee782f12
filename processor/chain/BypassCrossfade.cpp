/*
 * Splits the crossfade around the chain pass: start() captures the dry block while the work buffer
 * still holds the input, and apply() blends it into the processed result. A sample position
 * carries the crossfade from block to block, so the two are called once per block, in that order.
 * A position that has reached hold plus fade means idle, which is also the state after reset(),
 * where all three are zero.
 */
#include "processor/chain/BypassCrossfade.h"

#include "processor/chain/BypassLatencyRing.h"

#include <cmath>

namespace
{
double usableRate (double sampleRate) noexcept { return sampleRate > 0.0 ? sampleRate : 48000.0; }
} // namespace

int BypassCrossfade::holdLengthFor (double sampleRate) noexcept
{
    return std::max ((int) (usableRate (sampleRate) * 0.02 + 0.5), 1);
}

int BypassCrossfade::fadeLengthFor (double sampleRate) noexcept
{
    // Rounds to the nearest sample, 2400 at 48 kHz. The minimum of 1 matters because apply()
    // divides by this length.
    return std::max ((int) (usableRate (sampleRate) * 0.05 + 0.5), 1);
}

void BypassCrossfade::prepare (int numChannels, int blockSize)
{
    dryBuffer.setSize (std::max (1, numChannels), std::max (1, blockSize), false, true, true);
    reset();
}

void BypassCrossfade::reset() noexcept
{
    if (! dryBuffer.hasBeenCleared())
        dryBuffer.clear();

    position = holdSamples = fadeSamples = 0;
    active = false;
}

void BypassCrossfade::start (bool bypassOn, bool wasBypassed, double sampleRate, const juce::AudioBuffer<float>& work,
                             const BypassLatencyRing& ring) noexcept
{
    active = false;

    if (bypassOn)
    {
        position = holdSamples = fadeSamples = 0;
        return;
    }

    // Leaving bypass starts over from the hold; on later blocks wasBypassed is false and the
    // stored position continues.
    if (wasBypassed)
    {
        holdSamples = holdLengthFor (sampleRate);
        fadeSamples = fadeLengthFor (sampleRate);
        position = 0;
    }

    if (position >= holdSamples + fadeSamples)
        return;

    active = true;
    const auto numChannels = work.getNumChannels();
    const auto numSamples = work.getNumSamples();

    if (dryBuffer.getNumChannels() != numChannels || dryBuffer.getNumSamples() < numSamples)
        dryBuffer.setSize (numChannels, numSamples, false, false, true);

    // The ring must have been fed this block with read-back; otherwise the dry signal is the
    // undelayed work buffer.
    if (ring.hasDelayedBlock (numSamples))
    {
        const auto& delayed = ring.getDelayed();

        for (int c = 0; c < numChannels; ++c)
        {
            // Work channels beyond the ring's repeat its last channel, so a mono ring feeds both
            // sides of a stereo block.
            if (delayed.hasBeenCleared() || delayed.getNumChannels() == 0)
                dryBuffer.clear (c, 0, numSamples);
            else
                dryBuffer.copyFrom (c, 0, delayed, std::min (c, delayed.getNumChannels() - 1), 0, numSamples);
        }
    }
    else
    {
        for (int c = 0; c < numChannels; ++c)
            dryBuffer.copyFrom (c, 0, work, c, 0, numSamples);
    }
}

void BypassCrossfade::apply (juce::AudioBuffer<float>& work) noexcept
{
    const auto numSamples = work.getNumSamples();

    if (! active || dryBuffer.getNumSamples() < numSamples)
        return;

    const auto total = holdSamples + fadeSamples;
    // On the last block only the remaining samples are mixed; the rest is already the processed
    // signal.
    const auto count = std::min (total - position, numSamples);
    const auto channels = std::min (dryBuffer.getNumChannels(), work.getNumChannels());

    for (int c = 0; c < channels; ++c)
    {
        const auto* dry = dryBuffer.getReadPointer (c);
        auto* out = work.getWritePointer (c);

        for (int i = 0; i < count; ++i)
        {
            const auto k = position + i;
            // At 48 kHz samples 0 to 959 are fully dry, sample 960 gets 1/2400 of the processed
            // signal and sample 3359 gets all of it.
            const auto gain = k < holdSamples ? 0.0f
                                              : juce::jlimit (0.0f, 1.0f, (float) (k - holdSamples + 1) / (float) fadeSamples);
            out[i] = std::lerp (dry[i], out[i], gain);   // exact at both ends
        }
    }

    position += count;

    if (position >= total)
        position = holdSamples = fadeSamples = 0;
}
