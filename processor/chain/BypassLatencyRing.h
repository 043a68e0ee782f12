#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Every block also runs through this ring and comes back delayed by the reported latency, so that the
// dry signal of "bypass" and of the host's bypass stays sample-aligned with the processed signal.
class BypassLatencyRing
{
public:
    // Allocates: the ring is far longer than any latency (about 1.4 s at 48 kHz).
    void prepare (int numChannels, double sampleRate, int blockSize);

    // Writes the block into the ring and reads it back `latencySamples` (clamped to the ring) earlier; a
    // block nobody takes the delayed signal of is only written, and then has no delayed block.
    void feed (const juce::AudioBuffer<float>& input, int latencySamples, bool readBack = true) noexcept;

    // Copies the delayed block over the first channels of target (cleared where the delayed buffer is
    // clear). False when the ring is not prepared or holds fewer samples than the block.
    bool replaceWithDelayed (juce::AudioBuffer<float>& target, int numChannels) const noexcept;

    bool hasDelayedBlock (int numSamples) const noexcept
    {
        return length > 0 && delayedCurrent && delayed.getNumSamples() >= numSamples;
    }
    const juce::AudioBuffer<float>& getDelayed() const noexcept { return delayed; }
    int getLength() const noexcept { return length; }
    int getWritePosition() const noexcept { return writePosition; }

    // The ring's length: the longest look-ahead (15 ms), the block, this headroom and one more sample.
    static int lengthFor (double sampleRate, int blockSize) noexcept;

    // Room beyond the look-ahead and the block, in samples, so that no latency the chain reports ever
    // reaches the ring's end.
    static constexpr int latencyHeadroomSamples = 65572;

private:
    juce::AudioBuffer<float> ring, delayed;
    int length = 0;
    int writePosition = 0;
    bool delayedCurrent = true;   // the delayed buffer holds the last block's delayed signal
};
