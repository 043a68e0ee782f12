/*
 * Supplies the chain tests with repeatable test signals, ways to set parameters, and loops that
 * feed a long buffer through a processor or a bare chain in blocks. Signals are built whole,
 * processed in place, and then measured with the peak and finiteness checks. Parameters can go to
 * a live processor, which is then asked to refresh, or straight into a snapshot record that a test
 * owns.
 */
#pragma once

#include "processor/IXENLimiterAudioProcessor.h"
#include "processor/chain/LimiterChain.h"
#include "processor/parameters/MultibandParameterSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace chaintest
{
inline float dbToGain (float db) { return std::pow (10.0f, db / 20.0f); }

inline juce::AudioBuffer<float> makeSine (int numSamples, double rate, double hz, float peakDb, int channels = 2)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    const auto amplitude = dbToGain (peakDb);
    // Each channel is shifted by 0.3 rad so that left and right differ. The phase is computed from
    // the sample index, so no rounding error builds up over long buffers.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate + 0.3 * c));
    return buffer;
}

// Bursts of white noise at the given peak, 50 ms on and 70 ms off, different per channel.
inline juce::AudioBuffer<float> makeNoiseBursts (int numSamples, double rate, float peakDb, unsigned seed = 7)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    // The fixed default seed makes a failing run repeatable.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const auto amplitude = dbToGain (peakDb);
    // At 48 kHz this gives 2400 samples of noise in each period of 5760. The rate must be high
    // enough for the period to be at least one sample, because it is used as a divisor.
    const auto on = (int) (0.05 * rate), period = (int) (0.12 * rate);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, i % period < on ? amplitude * noise (random) : 0.0f);
    return buffer;
}

// Single-sample spikes and short clicks over a quiet bed: the hardest case for a look-ahead detector.
inline juce::AudioBuffer<float> makeTransients (int numSamples, double rate, float peakDb)
{
    auto buffer = makeSine (numSamples, rate, 220.0, peakDb - 24.0f);
    const auto amplitude = dbToGain (peakDb);
    // Clicks start 31 ms apart, and the step must come to at least one sample or the loop would
    // not advance.
    for (int i = 0; i < numSamples; i += (int) (0.031 * rate))
        for (int k = 0; k < 3 && i + k < numSamples; ++k)
        {
            // Clicks overwrite the bed instead of adding to it, so they peak exactly at the
            // requested level. The left channel gets +1, -1, +1 and the right -0.7, +1, -0.7, so
            // the signs oppose and the right channel peaks only on the middle sample.
            buffer.setSample (0, i + k, (k % 2 == 0 ? 1.0f : -1.0f) * amplitude);
            buffer.setSample (1, i + k, (k == 1 ? 1.0f : -0.7f) * amplitude);
        }
    return buffer;
}

// Sets one parameter the way the parameter listener does: the live record, then a refresh request.
inline void setParameter (IXENLimiterAudioProcessor& processor, const juce::String& id, float value)
{
    processor.getUpdateManager().updateParameter (id, value);
    processor.requestParameterRefresh();
}

// Looks the field up by its id and stores into the given record only; no processor is told. An id
// that matches no field leaves the record unchanged without an error.
inline void setRecordValue (MultibandParameterSnapshot& record, const juce::String& id, float value)
{
    for (const auto& field : MultibandParameterSnapshot::getFields())
        if (juce::String (field.id.data(), field.id.size()) == id)
            record.store (field, value);
}

inline std::unique_ptr<IXENLimiterAudioProcessor> makePreparedProcessor (double rate, int blockSize)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    // JUCE's prepareToPlay does not record the rate and block size itself, so they are set first
    // for code that asks the processor for them.
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    return processor;
}

// Runs the whole buffer through the processor in blocks of blockSize; onBlock runs before each block.
inline void processInBlocks (IXENLimiterAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize,
                             const std::function<void (int blockIndex)>& onBlock = {})
{
    juce::MidiBuffer midi;
    for (int start = 0, index = 0; start < buffer.getNumSamples(); start += blockSize, ++index)
    {
        if (onBlock)
            onBlock (index);
        // Wraps the caller's channel pointers without copying, so the output replaces the input.
        // The last block may be shorter: 1000 samples in blocks of 480 run as 480, 480 and 40.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (blockSize, buffer.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

// Drives the chain directly, with the same record for each block. Preparing the chain is left to
// the caller.
inline void processChainInBlocks (LimiterChain& chain, juce::AudioBuffer<float>& buffer, int blockSize,
                                  const MultibandParameterSnapshot& record)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (blockSize, buffer.getNumSamples() - start));
        chain.process (block, record, 0.0f);
    }
}

inline float peakOf (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getMagnitude (0, buffer.getNumSamples());
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    // Needed beside a peak check, since comparisons with NaN are false and could hide a bad
    // sample. An empty buffer counts as finite.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

inline const char* familyName (int family)
{
    // Indexed without a range check, so family must be 0 to 3.
    static const char* names[] = { "ixen_pass1", "simple", "standard", "enhanced" };
    return names[family];
}
} // namespace chaintest
