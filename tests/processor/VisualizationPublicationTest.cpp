#include "chain/ChainTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <thread>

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
    VisualizationPublication() { processor->provideViewRings(); }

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

// The frame and timeline rings get their slots with the first view that reads them. Until then the audio
// thread writes neither; what the host hears, and what the stereo views read, never depends on it.
class VisualizationBeforeAnyView : public ::testing::Test
{
protected:
    static constexpr int blockSize = 480;
    std::unique_ptr<IXENLimiterAudioProcessor> withViews = makePreparedProcessor (48000.0, blockSize);
    std::unique_ptr<IXENLimiterAudioProcessor> late = makePreparedProcessor (48000.0, blockSize);

    VisualizationBeforeAnyView() { withViews->provideViewRings(); }

    // Block `index` of a loud programme that keeps the limiter working, through both processors.
    void processBoth (int index)
    {
        auto input = makeSine (blockSize, 48000.0, 700.0 + 37.0 * index, 3.0f + (float) (index % 5));
        juce::AudioBuffer<float> a (input), b (input);
        juce::MidiBuffer midi;
        withViews->processBlock (a, midi);
        late->processBlock (b, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (std::bit_cast<uint32_t> (a.getSample (c, i)), std::bit_cast<uint32_t> (b.getSample (c, i)))
                    << "block " << index << ", channel " << c << ", sample " << i;
    }

    // The cursors the tests read: meter 0, waveform 1, timeline 3.
    static void skipToWrite (IXENLimiterAudioProcessor& p)
    {
        p.meterBuffer.skipToWrite (0);
        p.waveformBuffer.skipToWrite (1);
        p.adaptTimelineBuffer.skipToWrite (3);
    }
};

TEST_F (VisualizationBeforeAnyView, NothingReachesTheFrameRingsYetTheOutputAndTheStereoRingsAreTheSame)
{
    for (int index = 0; index < 12; ++index)
        processBoth (index);

    EXPECT_EQ (late->visualizationFrameCounter.load(), withViews->visualizationFrameCounter.load());
    for (int c = 0; c < SharedVisualization::SharedMeterBuffer::numCursors; ++c)
        EXPECT_EQ (late->meterBuffer.numAvailable (c), 0) << c;
    for (int c = 0; c < SharedVisualization::SharedWaveformBuffer::numCursors; ++c)
        EXPECT_EQ (late->waveformBuffer.numAvailable (c), 0) << c;
    SharedVisualization::AdaptSample sample;
    EXPECT_FALSE (late->adaptTimelineBuffer.takeFrame (0, sample));

    // A reader that asks for frames from before its view existed finds none, and no slot to read.
    late->meterBuffer.keepNewest (0, 64);
    SharedVisualization::MeterFrame frame;
    EXPECT_FALSE (late->meterBuffer.tryRead (late->meterBuffer.readPosition (0), frame));

    const auto spectrum = readAll<SharedVisualization::SharedFFTBuffer, SharedVisualization::StereoFrame> (late->fftBuffer);
    const auto reference = readAll<SharedVisualization::SharedFFTBuffer, SharedVisualization::StereoFrame> (withViews->fftBuffer);
    ASSERT_EQ (spectrum.size(), reference.size());
    ASSERT_FALSE (spectrum.empty());
    for (size_t i = 0; i < spectrum.size(); ++i)
        ASSERT_TRUE (spectrum[i].left == reference[i].left && spectrum[i].right == reference[i].right) << i;
}

// A view opened after a while reads, from the next block on, what it would have read had the rings had
// their slots from the start; the output goes on bit for bit the same across the opening.
TEST_F (VisualizationBeforeAnyView, AViewOpenedLateReadsFromTheNextBlockWhatItWouldHaveReadAllAlong)
{
    for (int index = 0; index < 7; ++index)
        processBoth (index);

    late->provideViewRings();
    skipToWrite (*withViews);
    skipToWrite (*late);
    const auto firstFrame = (uint64_t) late->visualizationFrameCounter.load();

    for (int index = 7; index < 10; ++index)
        processBoth (index);

    const auto meter = readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (late->meterBuffer);
    const auto meterReference = readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (withViews->meterBuffer);
    const auto waveform = readAll<SharedVisualization::SharedWaveformBuffer, SharedVisualization::WaveformFrame> (late->waveformBuffer, 1);
    const auto timeline = readTimeline (late->adaptTimelineBuffer, 3);
    const auto timelineReference = readTimeline (withViews->adaptTimelineBuffer, 3);

    ASSERT_EQ ((int) meter.size(), 3 * blockSize);
    ASSERT_EQ (meter.size(), meterReference.size());
    ASSERT_EQ (waveform.size(), meter.size());
    ASSERT_EQ (timeline.size(), timelineReference.size());
    ASSERT_EQ (timeline.size(), meter.size());

    for (size_t i = 0; i < meter.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& m = meter[i];
        const auto& r = meterReference[i];
        ASSERT_TRUE (m.inputL == r.inputL && m.inputR == r.inputR && m.outputL == r.outputL && m.outputR == r.outputR
                     && m.gainL == r.gainL && m.gainR == r.gainR);
        ASSERT_TRUE (waveform[i].inputL == m.inputL && waveform[i].outputR == m.outputR && waveform[i].gainL == m.gainL);
        ASSERT_EQ (timeline[i].frameIndex, firstFrame + i);
        ASSERT_EQ (timeline[i].frameIndex, timelineReference[i].frameIndex);
        ASSERT_EQ (timeline[i].phase, timelineReference[i].phase);
        ASSERT_EQ (timeline[i].eventCode, timelineReference[i].eventCode);
    }
}

// Every later view (the editor closed and opened again, a window, a tile) finds the same slots: what waits
// for a cursor is still there.
TEST_F (VisualizationBeforeAnyView, LaterViewsKeepTheSlotsAndWhatWaitsInThem)
{
    late->provideViewRings();
    processBoth (0);
    const auto before = readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (late->meterBuffer, 2);

    late->provideViewRings();
    late->provideViewRings();

    const auto after = readAll<SharedVisualization::SharedMeterBuffer, SharedVisualization::MeterFrame> (late->meterBuffer, 3);
    ASSERT_EQ ((int) before.size(), blockSize);
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_TRUE (after[i].outputL == before[i].outputL && after[i].gainR == before[i].gainR) << i;
    EXPECT_EQ (late->adaptTimelineBuffer.numAvailable (1), 1);
}

// A view opens while the audio thread runs its blocks: from the first block that finds the slots, every
// frame a view reads is one whole frame of the input, at its place in the stream.
TEST_F (VisualizationBeforeAnyView, AViewOpenedWhileTheAudioRunsReadsWholeFramesInTheirPlaces)
{
    constexpr int blocksBeforeTheView = 20, blocks = 400;
    // Left and right of frame n: a value no two nearby frames share, and its negation.
    const auto sampleOf = [] (int64_t n) { return 1.0e-4f * (float) (1 + n % 4093); };
    std::atomic<int> blocksDone { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int64_t frame = 0;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i, ++frame)
            {
                block.setSample (0, i, sampleOf (frame));
                block.setSample (1, i, -sampleOf (frame));
            }
            late->processBlock (block, midi);
            blocksDone.store (b + 1);
            // Past its first blocks the audio waits for the view, so that it writes to it however the
            // threads are scheduled.
            while (b + 1 >= blocksBeforeTheView && ! late->waveformBuffer.getRing().hasSlots())
                std::this_thread::yield();
        }
    });

    while (blocksDone.load() < blocksBeforeTheView)
        std::this_thread::yield();
    late->provideViewRings();

    int whole = 0, wrong = 0;
    const auto drain = [&]
    {
        auto& ring = late->waveformBuffer;
        while (ring.numAvailable (1) > 0)
        {
            SharedVisualization::WaveformFrame f;
            if (ring.tryRead (ring.readPosition (1), f))
            {
                ++whole;
                const auto expected = sampleOf (f.frameIndex + (int64_t) blocksBeforeTheView * blockSize);
                wrong += f.inputL != expected || f.inputR != -expected;
            }
            ring.advance (1);
        }
    };
    while (blocksDone.load() < blocks)
        drain();
    audio.join();
    drain();

    EXPECT_GT (whole, 0);
    EXPECT_EQ (wrong, 0);
    EXPECT_EQ (late->visualizationFrameCounter.load(), (int64_t) blocks * blockSize);
}
