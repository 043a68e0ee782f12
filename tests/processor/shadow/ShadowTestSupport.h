#pragma once

#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/shadow/IxenLimiterShadowProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <memory>

namespace shadowtest
{
// A prepared shadow with the record its owner would push before each block.
struct Harness
{
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;

    Harness()
    {
        shadow->setRateAndBufferSizeDetails (rate, blockSize);
        shadow->prepareToPlay (rate, blockSize);
    }

    juce::AudioBuffer<float> makeBlock (float peakDb = 6.0f, int numSamples = blockSize)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        const auto amplitude = std::pow (10.0f, peakDb / 20.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, amplitude * (float) std::sin (0.05 * (double) (position + i) + 0.4 * c));
        position += numSamples;
        return buffer;
    }

    // As the owner does: the record into the ring (unless told otherwise), then the block.
    void run (juce::AudioBuffer<float>& buffer, bool pushRecord = true)
    {
        if (pushRecord)
            shadow->getParameterRing().push (*record);
        juce::MidiBuffer midi;
        shadow->processBlock (buffer, midi);
    }

    void processBlocks (int count, float peakDb = 6.0f, int numSamples = blockSize)
    {
        for (int b = 0; b < count; ++b)
        {
            auto buffer = makeBlock (peakDb, numSamples);
            run (buffer);
        }
    }

    // True when the shadow returns the next block exactly as it came in.
    bool leavesBlockUntouched (bool pushRecord = true)
    {
        auto buffer = makeBlock();
        const auto original = buffer;
        run (buffer, pushRecord);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (buffer.getSample (c, i) != original.getSample (c, i))
                    return false;
        return true;
    }

    std::unique_ptr<IxenLimiterShadowProcessor> shadow = std::make_unique<IxenLimiterShadowProcessor>();
    std::unique_ptr<MultibandParameterSnapshot> record = std::make_unique<MultibandParameterSnapshot>();
    long position = 0;
};
} // namespace shadowtest
