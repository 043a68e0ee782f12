#include "chain/ChainTestSupport.h"

#include <gtest/gtest.h>

// What the audio thread writes into the visualisation rings for processed and bypassed blocks.

namespace
{
using namespace chaintest;

template <typename Ring, typename Frame>
std::vector<Frame> readAll (Ring& ring, int cursor = 0)
{
    std::vector<Frame> frames;
    while (ring.numAvailable (cursor) > 0)
    {
        Frame frame;
        EXPECT_TRUE (ring.tryRead (ring.readPosition (cursor), frame));
        frames.push_back (frame);
        ring.advance (cursor);
    }
    return frames;
}

// The timeline ring's entries, one record per frame.
std::vector<SharedVisualization::AdaptSample> readTimeline (SharedVisualization::SharedAdaptTimelineBuffer& ring, int cursor = 0)
{
    std::vector<SharedVisualization::AdaptSample> frames;
    SharedVisualization::AdaptSample sample;
    while (ring.numAvailable (cursor) > 0)
    {
        EXPECT_TRUE (ring.takeFrame (cursor, sample));
        frames.push_back (sample);
    }
    return frames;
}

class VisualizationPublication : public ::testing::Test
{
protected:
    static constexpr int blockSize = 480;
    std::unique_ptr<IXENLimiterAudioProcessor> processor = makePreparedProcessor (48000.0, blockSize);

    // Processes one block of `input` and returns what came out.
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input)
    {
        juce::AudioBuffer<float> buffer (input);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        return buffer;
    }

    void drainEverything()
    {
        readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (processor->meterBuffer);
        readAll<SharedVisualization::SharedWaveformBuffer, SharedVisualization::WaveformFrame> (processor->waveformBuffer);
        readTimeline (processor->adaptTimelineBuffer);
        readAll<SharedVisualization::SharedFFTBuffer, SharedVisualization::StereoFrame> (processor->fftBuffer);
        processor->vectorscopeBuffer.skipToWrite (0);
        processor->polarSampleBuffer.skipToWrite (0);
        processor->polarLevelBuffer.skipToWrite (0);
    }
};
} // namespace

TEST_F (VisualizationPublication, ProcessedFramesCarryTheInputTheOutputAndTheLimitersGain)
{
    auto loud = makeSine (blockSize, 48000.0, 1000.0, 6.0f);   // +6 dBFS: the limiter must act
    loud.applyGain (1, 0, blockSize, 0.5f);                       // the right channel 6 dB lower

    process (loud);   // the first block warms up the chain
    drainEverything();
    const auto before = processor->visualizationFrameCounter.load();
    const auto out = process (loud);

    const auto meter = readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (processor->meterBuffer);
    const auto waveform = readAll<SharedVisualization::SharedWaveformBuffer, SharedVisualization::WaveformFrame> (processor->waveformBuffer);
    const auto timeline = readTimeline (processor->adaptTimelineBuffer);
    const auto spectrum = readAll<SharedVisualization::SharedFFTBuffer, SharedVisualization::StereoFrame> (processor->fftBuffer);

    ASSERT_EQ ((int) meter.size(), blockSize);
    ASSERT_EQ ((int) waveform.size(), blockSize);
    ASSERT_EQ ((int) timeline.size(), blockSize);
    ASSERT_EQ ((int) spectrum.size(), blockSize);
    EXPECT_EQ (processor->visualizationFrameCounter.load(), before + blockSize);

    auto minimumGain = 1.0f;
    for (int i = 0; i < blockSize; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (meter[(size_t) i].inputL, loud.getSample (0, i));
        EXPECT_EQ (meter[(size_t) i].inputR, loud.getSample (1, i));
        EXPECT_EQ (meter[(size_t) i].outputL, out.getSample (0, i));
        EXPECT_EQ (meter[(size_t) i].outputR, out.getSample (1, i));
        EXPECT_GT (meter[(size_t) i].gainL, 0.0f);
        EXPECT_LE (meter[(size_t) i].gainL, 1.0f);
        EXPECT_EQ (waveform[(size_t) i].gainR, meter[(size_t) i].gainR);
        EXPECT_EQ (waveform[(size_t) i].frameIndex, before + i);
        EXPECT_EQ (timeline[(size_t) i].frameIndex, (uint64_t) (before + i));
        EXPECT_EQ (timeline[(size_t) i].phase, 3.0f);
        EXPECT_EQ (spectrum[(size_t) i].left, out.getSample (0, i));
        EXPECT_EQ (spectrum[(size_t) i].right, out.getSample (1, i));
        minimumGain = std::min (minimumGain, meter[(size_t) i].gainL);
    }

    EXPECT_LT (minimumGain, 0.9f);
    EXPECT_EQ (processor->vectorscopeBuffer.numAvailable (0), blockSize);
    EXPECT_EQ (processor->polarSampleBuffer.numAvailable (0), blockSize);
    EXPECT_EQ (processor->polarLevelBuffer.numAvailable (0), blockSize);
}

TEST_F (VisualizationPublication, BypassedBlocksShowTheInputWithUnityGainAndLeaveTheStereoRingsStill)
{
    const auto sine = makeSine (blockSize, 48000.0, 1000.0, -6.0f);
    process (sine);
    setParameter (*processor, "bypass", 1.0f);
    process (sine);
    drainEverything();
    const auto stereoBefore = processor->vectorscopeBuffer.getWriteIndex();
    const auto before = processor->visualizationFrameCounter.load();

    process (sine);

    const auto meter = readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (processor->meterBuffer);
    const auto timeline = readTimeline (processor->adaptTimelineBuffer);
    ASSERT_EQ ((int) meter.size(), blockSize);
    ASSERT_EQ ((int) timeline.size(), blockSize);
    EXPECT_EQ (processor->visualizationFrameCounter.load(), before + blockSize);

    for (int i = 0; i < blockSize; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (meter[(size_t) i].inputL, sine.getSample (0, i));
        EXPECT_EQ (meter[(size_t) i].outputL, sine.getSample (0, i));
        EXPECT_EQ (meter[(size_t) i].outputR, sine.getSample (1, i));
        EXPECT_EQ (meter[(size_t) i].gainL, 1.0f);
        EXPECT_EQ (meter[(size_t) i].gainR, 1.0f);
        EXPECT_EQ (timeline[(size_t) i].phase, 3.0f);
        EXPECT_EQ (timeline[(size_t) i].frameIndex, (uint64_t) (before + i));
    }

    EXPECT_EQ (processor->vectorscopeBuffer.getWriteIndex(), stereoBefore);
    EXPECT_EQ (processor->fftBuffer.numAvailable (0), 0);
}

// A bypassed mono block shows its one channel on the left and silence on the right, with gains of 1;
// every frame reaches the meters and the waveform views with its place in the stream.
TEST_F (VisualizationPublication, BypassedMonoBlocksShowSilenceOnTheRight)
{
    setParameter (*processor, "bypass", 1.0f);
    juce::AudioBuffer<float> mono (1, blockSize);
    for (int i = 0; i < blockSize; ++i)
        mono.setSample (0, i, 0.001f * (float) (i + 1));
    process (mono);
    drainEverything();
    const auto before = processor->visualizationFrameCounter.load();

    process (mono);

    const auto meter = readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (processor->meterBuffer);
    const auto waveform = readAll<SharedVisualization::SharedWaveformBuffer, SharedVisualization::WaveformFrame> (processor->waveformBuffer);
    ASSERT_EQ ((int) meter.size(), blockSize);
    ASSERT_EQ ((int) waveform.size(), blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        SCOPED_TRACE (i);
        const auto& w = waveform[(size_t) i];
        EXPECT_EQ (w.frameIndex, before + i);
        EXPECT_EQ (meter[(size_t) i].inputL, w.inputL);
        EXPECT_EQ (w.inputL, 0.001f * (float) (i + 1));
        EXPECT_EQ (w.outputL, w.inputL);
        EXPECT_EQ (w.inputR, 0.0f);
        EXPECT_EQ (w.outputR, 0.0f);
        EXPECT_EQ (w.gainL, 1.0f);
        EXPECT_EQ (w.gainR, 1.0f);
    }
}
