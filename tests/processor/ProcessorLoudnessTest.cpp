#include "processor/IXENLimiterAudioProcessor.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Feeds `seconds` of a stereo 997 Hz sine at `dbfs` in 480-sample blocks.
void feedSine (IXENLimiterAudioProcessor& p, double rate, float dbfs, double seconds, double& phase)
{
    const int block = 480;
    const auto amplitude = std::pow (10.0f, dbfs / 20.0f);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int done = 0; done < (int) (seconds * rate); done += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto v = amplitude * (float) std::sin (phase);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
            phase += juce::MathConstants<double>::twoPi * 997.0 / rate;
        }
        p.processBlock (buffer, midi);
    }
}
} // namespace

TEST (ProcessorLoudness, FullMetersReadTheInputSineAndResetOnRequest)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    brisolan::test::setPlainValue (*processor, "loudnessMeterEnabled", 1.0f);
    processor->setRateAndBufferSizeDetails (48000.0, 480);
    processor->prepareToPlay (48000.0, 480);

    // The full meters compute on their own workers: feed about as fast as they drain (their ring holds
    // one second), for long enough to fill the three-second short-term window.
    double phase = 0.0;
    const auto settled = [&processor]
    {
        return std::abs (processor->getLoudnessReading (LoudnessReadout::inputIntegrated) + 23.0f) < 0.1f
            && std::abs (processor->getLoudnessReading (LoudnessReadout::inputShortTerm) + 23.0f) < 0.1f;
    };
    for (int chunk = 0; chunk < 200 && ! (chunk > 40 && settled()); ++chunk)
    {
        feedSine (*processor, 48000.0, -23.0f, 0.1, phase);
        juce::Thread::sleep (10);
    }

    EXPECT_NEAR (processor->getLoudnessReading (LoudnessReadout::inputIntegrated), -23.0f, 0.1f);
    EXPECT_NEAR (processor->getLoudnessReading (LoudnessReadout::inputShortTerm), -23.0f, 0.1f);
    EXPECT_LT (processor->getLoudnessReading (LoudnessReadout::outputTruePeakL), 0.0f);

    processor->resetAllLoudnessMeters();
    EXPECT_EQ (processor->getLoudnessReading (LoudnessReadout::inputIntegrated), -100.0f);
    EXPECT_EQ (processor->getLoudnessReading (LoudnessReadout::inputRange), 0.0f);

    processor->releaseResources();
}
