#pragma once

#include "processor/chain/IxenSlidingMaxBank.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// A ring of rectified detector input, one channel per audio channel, with a write and a read position per
// channel. Its storage is reserved once, at most at the fixed capacity; later length changes reuse it and go
// no longer than the reserved length.
class LookaheadRing
{
public:
    static constexpr int capacity = 48000;

    void reserve (int numChannels, int numSamples = capacity);   // allocates; length = numSamples (at most capacity)
    bool setLength (int numSamples) noexcept;                     // true when the length changed (cleared)
    void clear() noexcept;                                        // samples to 0 unless already clear
    void zeroPositions() noexcept;

    int getLength() const noexcept { return buffer.getNumSamples(); }
    int getNumChannels() const noexcept { return buffer.getNumChannels(); }
    bool hasChannel (int channel) const noexcept { return channel < buffer.getNumChannels() && getLength() > 0; }

    // Where the next sample of `channel` goes; out-of-range positions are brought back into the ring
    // (to 0 when `wrapToStart`, else modulo the length) so a write never leaves the buffer.
    int takeWritePosition (int channel, bool wrapToStart) noexcept
    {
        const auto length = getLength();
        auto& position = writePosition[(size_t) channel];

        if (position < 0 || position >= length)
            position = wrapToStart || position < 0 ? 0 : position % length;

        return position;
    }

    void write (int channel, float value) noexcept                // at the write position, then advance
    {
        const auto length = getLength();
        auto& position = writePosition[(size_t) channel];
        buffer.setSample (channel, position, value);

        if (++position >= length)
            position = 0;
    }

    const float* getReadPointer (int channel) const noexcept { return buffer.getReadPointer (channel); }
    float* getWritePointer (int channel) noexcept { return buffer.getWritePointer (channel); }
    float sample (int channel, int index) const noexcept { return buffer.getSample (channel, index); }

    const void* key() const noexcept { return &buffer; }

    // Preparation: this ring's detectors in the bank, one per channel, for windows up to `window`.
    void prewarmDetectors (IxenSlidingMaxBank& bank, int window) { detectors = bank.prewarm (key(), getNumChannels(), window); }
    IxenSlidingMaxBank::Handle detectorHandle() const noexcept { return detectors; }

    std::array<int, 2> writePosition {};
    std::array<int, 2> readPosition {};

private:
    juce::AudioBuffer<float> buffer;
    int reservedLength = 0;
    IxenSlidingMaxBank::Handle detectors;
};
