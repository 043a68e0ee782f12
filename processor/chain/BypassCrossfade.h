#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class BypassLatencyRing;

// When "bypass" is switched off the output does not jump to the processed signal: the latency-aligned
// dry signal is held for 20 ms, then faded linearly into the processed signal over 50 ms.
class BypassCrossfade
{
public:
    void prepare (int numChannels, int blockSize);   // allocates the dry buffer
    void reset() noexcept;                            // idle; the dry buffer cleared

    // Before the chain pass: starts, continues or cancels the crossfade and captures this block's dry signal.
    void start (bool bypassOn, bool wasBypassed, double sampleRate, const juce::AudioBuffer<float>& work,
                const BypassLatencyRing& ring) noexcept;

    // Whether start() with these switches takes the ring's delayed block.
    bool wantsDelayedDry (bool bypassOn, bool wasBypassed) const noexcept
    {
        return ! bypassOn && (wasBypassed || position < holdSamples + fadeSamples);
    }

    // After the chain pass: mixes the captured dry signal into the processed block.
    void apply (juce::AudioBuffer<float>& work) noexcept;

    bool isActive() const noexcept { return active; }
    int getPosition() const noexcept { return position; }
    int getHoldSamples() const noexcept { return holdSamples; }
    int getFadeSamples() const noexcept { return fadeSamples; }

    static int holdLengthFor (double sampleRate) noexcept;
    static int fadeLengthFor (double sampleRate) noexcept;

private:
    juce::AudioBuffer<float> dryBuffer;
    int position = 0, holdSamples = 0, fadeSamples = 0;
    bool active = false;
};
