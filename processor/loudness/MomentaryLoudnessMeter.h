#pragma once

#include "processor/loudness/LoudnessMomentary.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace IXEN_LoudnessMomentary
{
// Momentary loudness measured in place on the audio thread. Never allocates, locks or waits.
// prepare/release run while no block is processed; reset requests may come from any thread and are
// carried out by the audio thread before it measures again.
class MomentaryLoudnessMeter
{
public:
    MomentaryLoudnessMeter() noexcept;
    ~MomentaryLoudnessMeter();

    // A rate that is not a positive finite number is taken as 48 kHz.
    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;   // owner's audio thread, or while no block is processed
    void release() noexcept;

    void requestReset() noexcept { resetRequested.store (true); }   // any thread
    bool applyPendingReset() noexcept;                              // audio thread, at the start of a block

    // Returns the latest momentary loudness in LUFS, -100 while there is none. A null right pointer
    // measures the left channel twice; a null left pointer or no samples measures nothing. NaN and
    // infinite samples are measured as 0.
    float processSamples (const float* left, const float* right, int numSamples) noexcept;

    // Channels 0 and 1 (channel 0 twice for a one-channel buffer); a buffer without channels is not measured.
    float processBuffer (const juce::AudioBuffer<float>& buffer) noexcept;

    // processBuffer on each, in one pass over both: two meters fed in the same block cost less together.
    static void processBuffers (MomentaryLoudnessMeter& first, const juce::AudioBuffer<float>& firstBuffer,
                                MomentaryLoudnessMeter& second, const juce::AudioBuffer<float>& secondBuffer) noexcept;

    // The same, also feeding window with both buffers' frames (channels as measured) in that pass where the
    // processor allows it: true when the window took the whole block, false when it took none of it.
    static bool processBuffers (MomentaryLoudnessMeter& first, const juce::AudioBuffer<float>& firstBuffer,
                                MomentaryLoudnessMeter& second, const juce::AudioBuffer<float>& secondBuffer,
                                SquareWindow& window) noexcept;

    float getCurrentValue() const noexcept { return currentValue; }
    double getSampleRate() const noexcept { return sampleRate; }
    bool isInitialised() const noexcept { return initialised; }

private:
    static bool measurePair (MomentaryLoudnessMeter& first, const juce::AudioBuffer<float>& firstBuffer, MomentaryLoudnessMeter& second,
                             const juce::AudioBuffer<float>& secondBuffer, SquareWindow* window) noexcept;
    void beginBlock() noexcept;
    void takeResult (double result) noexcept;

    MomentaryLoudnessState state {};
    MomentaryLoudnessState& stateHandle;
    float currentValue = -100.0f;
    double sampleRate = 48000.0;
    bool initialised = false;
    std::atomic<bool> resetRequested { false };

    JUCE_DECLARE_NON_COPYABLE (MomentaryLoudnessMeter)
};
} // namespace IXEN_LoudnessMomentary
