#include "processor/visualisation/SharedVisualization.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace SharedVisualization;

TEST (SharedVisualizationRings, CursorsAreIndependentAndWrapAround)
{
    auto ring = std::make_unique<SharedVectorscopeBuffer>();
    for (int i = 0; i < SharedVectorscopeBuffer::capacity - 1; ++i)
        ring->push ({ (float) i, -(float) i });

    EXPECT_EQ (ring->numAvailable (0), SharedVectorscopeBuffer::capacity - 1);
    StereoFrame frame;
    ASSERT_TRUE (ring->tryRead (ring->readPosition (0), frame));
    EXPECT_EQ (frame.left, 0.0f);
    ring->advance (0);
    EXPECT_EQ (ring->numAvailable (0), SharedVectorscopeBuffer::capacity - 2);
    EXPECT_EQ (ring->numAvailable (1), SharedVectorscopeBuffer::capacity - 1);

    ring->push ({ 1.0f, 1.0f });
    ring->push ({ 2.0f, 2.0f }); // wraps: index 0 overwritten, writer never looks at readers
    EXPECT_EQ (ring->getWriteIndex(), 1);
    ring->skipToWrite (1);
    EXPECT_EQ (ring->numAvailable (1), 0);
}

TEST (SharedVisualizationRings, CursorForMapsUnknownConsumersToZero)
{
    EXPECT_EQ (SharedAdaptTimelineBuffer::cursorFor (3), 3);
    EXPECT_EQ (SharedAdaptTimelineBuffer::cursorFor (4), 0);
    EXPECT_EQ (SharedAdaptTimelineBuffer::cursorFor (-1), 0);
}

TEST (SharedVisualizationRings, DefaultAdaptSampleHasPhaseOther)
{
    auto ring = std::make_unique<SharedAdaptTimelineBuffer>();
    AdaptBlock entry;
    entry.first.phase = 0.0f;
    entry.frameCount = 7;
    ASSERT_TRUE (ring->tryRead (12345, entry));
    EXPECT_EQ (entry.first.phase, 3.0f);
    EXPECT_EQ (entry.first.frameIndex, 0u);
    EXPECT_EQ (entry.frameCount, 1u);
}

TEST (SharedVisualizationRings, ConcurrentReaderNeverSeesATornFrame)
{
    auto ring = std::make_unique<SharedMeterBuffer>();
    std::atomic<bool> done { false };
    std::atomic<int> good { 0 };

    // The writer keeps writing until the reader has read a good number of frames, however late a busy
    // machine lets the reader start.
    std::thread writer ([&]
    {
        for (int i = 0; i < 2'000'000 || good.load() < 1000; ++i)
        {
            const auto v = (float) (i % 1'000'000);
            ring->push ({ v, v, v, v, v, v });
        }
        done = true;
    });

    int torn = 0;
    MeterFrame f;
    while (! done)
    {
        if (ring->tryRead (17, f))
        {
            ++good;
            torn += (f.inputL != f.inputR || f.inputL != f.outputL || f.outputR != f.gainL || f.gainL != f.gainR);
        }
    }
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_GE (good.load(), 1000);
}

// While the writer is inside a block, exactly the slots it is rewriting read as torn (on the retry too),
// whether it has reached them yet or not; the rest of the ring, and the block once published, read whole.
TEST (SharedVisualizationRings, SlotsOfTheBlockBeingWrittenReadAsTornUntilItIsPublished)
{
    auto ring = std::make_unique<FrameRing>();
    constexpr int n = FrameRing::capacity;
    ring->write (n - 3, [] (int i, detail::MeterFields& slot) { slot.store ({ (float) i, 0, 0, 0, 0, 0 }); });

    std::vector<int> tornWhileWriting;
    MeterFrame frame;
    ring->write (8, [&] (int i, detail::MeterFields& slot)
    {
        if (i == 2)
            for (const auto probe : { n - 5, n - 4, n - 3, n - 2, n - 1, 0, 1, 4, 5, 6 })
                if (! ring->tryRead (probe, frame))
                    tornWhileWriting.push_back (probe);
        slot.store ({ (float) (n - 3 + i), 0, 0, 0, 0, 0 });
    });

    EXPECT_EQ (tornWhileWriting, (std::vector<int> { n - 3, n - 2, n - 1, 0, 1, 4 })) << "the block wraps past the end";

    for (const auto& [slot, expected] : std::vector<std::pair<int, int>> { { n - 4, n - 4 }, { n - 3, n - 3 }, { 0, n }, { 4, n + 4 }, { 5, 5 } })
    {
        WaveformFrame f;
        ASSERT_TRUE (ring->tryRead (slot, f)) << slot;
        EXPECT_EQ (f.inputL, (float) expected) << slot;
        EXPECT_EQ (f.frameIndex, expected) << "a frame reads with its place in the stream";
    }
    EXPECT_EQ (ring->getWriteIndex(), 5);
    EXPECT_EQ (ring->getFramesWritten(), n + 5);
}

// A block longer than the ring keeps its newest frames, and the stream counts every frame.
TEST (SharedVisualizationRings, ABlockLongerThanTheRingKeepsItsNewestFrames)
{
    auto ring = std::make_unique<StereoRing>();
    constexpr int n = StereoRing::capacity;
    int written = 0;
    ring->write (100, [] (int i, detail::StereoFields& slot) { slot.set ((float) i, 0.0f); });
    ring->write (3 * n + 7, [&] (int i, detail::StereoFields& slot) { slot.set ((float) (100 + i), 1.0f); ++written; });

    EXPECT_EQ (written, n);
    EXPECT_EQ (ring->getFramesWritten(), 3 * n + 107);
    StereoFrame oldest, newest;
    ASSERT_TRUE (ring->tryRead (ring->getWriteIndex(), oldest));
    ASSERT_TRUE (ring->tryRead (ring->getWriteIndex() - 1, newest));
    EXPECT_EQ (oldest.left, (float) (3 * n + 107 - n));
    EXPECT_EQ (newest.left, (float) (3 * n + 106));
}

// The views of one ring: each group's cursors are its own, every group sees every frame.
TEST (SharedVisualizationRings, CursorGroupsOnOneRingReadTheSameFramesIndependently)
{
    auto stereo = std::make_unique<StereoRing>();
    SharedFFTBuffer fft (*stereo);
    SharedVectorscopeBuffer scope (*stereo);
    SharedPolarSampleBuffer polarSample (*stereo);
    SharedPolarLevelBuffer polarLevel (*stereo);

    stereo->write (10, [] (int i, detail::StereoFields& slot) { slot.set ((float) i, (float) -i); });
    scope.skipToWrite (0);
    stereo->write (5, [] (int i, detail::StereoFields& slot) { slot.set ((float) (10 + i), 0.0f); });

    EXPECT_EQ (fft.numAvailable (SharedFFTBuffer::spectrogramTile), 15);
    EXPECT_EQ (scope.numAvailable (0), 5);
    EXPECT_EQ (scope.numAvailable (1), 15);
    EXPECT_EQ (polarSample.numAvailable (2), 15);
    EXPECT_EQ (polarLevel.numAvailable (0), 15);

    for (int i = 0; i < 3; ++i)
    {
        StereoFrame a, b;
        ASSERT_TRUE (polarLevel.tryRead (polarLevel.readPosition (0), a));
        ASSERT_TRUE (fft.tryRead (fft.readPosition (4), b));
        EXPECT_EQ (a.left, (float) i);
        EXPECT_EQ (b.left, (float) i);
        polarLevel.advance (0);
        fft.advance (4);
    }
    EXPECT_EQ (polarLevel.numAvailable (0), 12);
    EXPECT_EQ (polarLevel.numAvailable (1), 15);
    EXPECT_EQ (polarSample.numAvailable (0), 15);
    EXPECT_EQ (fft.numAvailable (4), 12);
    EXPECT_EQ (fft.numAvailable (3), 15);
    EXPECT_EQ (scope.numAvailable (0), 5);

    // The meters and the waveform views share the frame ring the same way.
    auto frames = std::make_unique<FrameRing>();
    SharedWaveformBuffer waveform (*frames);
    SharedMeterBuffer meter (*frames);
    meter.push (MeterFrame { 1, 2, 3, 4, 5, 6 });
    meter.advance (7);
    EXPECT_EQ (waveform.numAvailable (0), 1);
    EXPECT_EQ (waveform.numAvailable (4), 1);
    EXPECT_EQ (meter.numAvailable (6), 1);
    EXPECT_EQ (meter.numAvailable (7), 0);
    WaveformFrame f;
    ASSERT_TRUE (waveform.tryRead (waveform.readPosition (2), f));
    EXPECT_EQ (f.gainR, 6.0f);
}

// A timeline entry read frame by frame gives what one record per frame gave: the block's values, each
// frame's own index, and the block's events on its first frame only.
TEST (SharedVisualizationRings, ATimelineEntryReadsAsOneRecordPerFrame)
{
    for (const auto frames : { 1, 3, 480, 4096 })
    {
        SCOPED_TRACE (frames);
        auto ring = std::make_unique<SharedAdaptTimelineBuffer>();
        AdaptSample block;
        block.value2 = 0.25f;
        block.phase = 1.0f;
        block.frameIndex = 1000;
        block.laneReadouts[4] = -3.5f;
        block.eventCode = 6;
        block.decision = 2;
        block.evaluationCount = 9;
        block.active = 1;
        ring->pushBlock (block, frames);
        ring->pushBlock ({}, 0);   // an empty block leaves nothing
        AdaptSample next;
        next.frameIndex = 1000 + (uint64_t) frames;
        next.eventCode = 1;
        ring->pushBlock (next, 2);

        EXPECT_EQ (ring->numAvailable (1), 2);
        std::vector<AdaptSample> records;
        AdaptSample record;
        while (ring->takeFrame (1, record))
            records.push_back (record);

        ASSERT_EQ ((int) records.size(), frames + 2);
        EXPECT_EQ (ring->numAvailable (1), 0);
        EXPECT_EQ (ring->numAvailable (0), 2) << "other cursors are left where they were";
        for (int i = 0; i < frames + 2; ++i)
        {
            const auto& r = records[(size_t) i];
            const auto fromFirst = i < frames;
            EXPECT_EQ (r.frameIndex, 1000u + (uint64_t) i);
            EXPECT_EQ (r.eventCode, i == 0 ? 6 : (i == frames ? 1 : 0));
            EXPECT_EQ (r.value2, fromFirst ? 0.25f : 0.0f);
            EXPECT_EQ (r.phase, fromFirst ? 1.0f : 3.0f);
            EXPECT_EQ (r.laneReadouts[4], fromFirst ? -3.5f : 0.0f);
            EXPECT_EQ (r.decision, fromFirst ? 2 : 0);
            EXPECT_EQ (r.evaluationCount, fromFirst ? 9u : 0u);
            EXPECT_EQ (r.active, fromFirst ? 1 : 0);
        }
    }
}

// Every field of a timeline entry comes back as written, however the ring packs them: distinct values,
// signs, the largest counts and the bytes' top bits.
TEST (SharedVisualizationRings, ATimelineEntryKeepsEveryField)
{
    AdaptSample distinct;
    distinct.value1 = -1.5f;
    distinct.value2 = 2.25f;
    distinct.value3 = -0.0f;
    distinct.phase = 2.0f;
    distinct.frameIndex = 0x123456789abcull;
    for (size_t i = 0; i < distinct.laneReadouts.size(); ++i)
        distinct.laneReadouts[i] = (float) i * -0.5f - 1.0f;
    distinct.eventCode = -3;
    distinct.decision = 2147483647;
    distinct.terminationReason = -2147483647 - 1;
    distinct.timelineSource = 4;
    distinct.analysisActive = 1;
    distinct.laneBWarming = 0x80;
    distinct.laneBRamping = 0xff;
    distinct.evaluationCount = 0xfffffffeu;
    distinct.active = 0x7f;

    AdaptSample flagsOnly;
    flagsOnly.laneBRamping = 1;
    flagsOnly.frameIndex = ~0ull;

    for (const auto& [sample, frames] : { std::pair { distinct, 4096 }, std::pair { flagsOnly, 1 }, std::pair { AdaptSample {}, 7 } })
    {
        auto ring = std::make_unique<SharedAdaptTimelineBuffer>();
        ring->pushBlock (sample, frames);

        AdaptBlock read;
        ASSERT_TRUE (ring->tryRead (0, read));
        const auto& r = read.first;
        EXPECT_EQ (read.frameCount, (uint32_t) frames);
        EXPECT_EQ (std::bit_cast<uint32_t> (r.value1), std::bit_cast<uint32_t> (sample.value1));
        EXPECT_EQ (std::bit_cast<uint32_t> (r.value2), std::bit_cast<uint32_t> (sample.value2));
        EXPECT_EQ (std::bit_cast<uint32_t> (r.value3), std::bit_cast<uint32_t> (sample.value3));
        EXPECT_EQ (r.phase, sample.phase);
        EXPECT_EQ (r.frameIndex, sample.frameIndex);
        EXPECT_EQ (r.laneReadouts, sample.laneReadouts);
        EXPECT_EQ (r.eventCode, sample.eventCode);
        EXPECT_EQ (r.decision, sample.decision);
        EXPECT_EQ (r.terminationReason, sample.terminationReason);
        EXPECT_EQ (r.timelineSource, sample.timelineSource);
        EXPECT_EQ (r.analysisActive, sample.analysisActive);
        EXPECT_EQ (r.laneBWarming, sample.laneBWarming);
        EXPECT_EQ (r.laneBRamping, sample.laneBRamping);
        EXPECT_EQ (r.evaluationCount, sample.evaluationCount);
        EXPECT_EQ (r.active, sample.active);
    }

    // The index given apart from the record wins over the record's.
    auto ring = std::make_unique<SharedAdaptTimelineBuffer>();
    ring->pushBlock (distinct, 99, 3);
    AdaptBlock read;
    ASSERT_TRUE (ring->tryRead (0, read));
    EXPECT_EQ (read.first.frameIndex, 99u);
    EXPECT_EQ (read.first.evaluationCount, distinct.evaluationCount);
}

TEST (SharedVisualizationRings, ATimelineCursorSkipsToWriteFromInsideAnEntry)
{
    auto ring = std::make_unique<SharedAdaptTimelineBuffer>();
    AdaptSample sample;
    ring->pushBlock (sample, 10);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE (ring->takeFrame (3, sample));
    EXPECT_EQ (ring->readOffset (3), 4u);
    EXPECT_EQ (ring->numAvailable (3), 1);

    ring->skipToWrite (3);
    EXPECT_EQ (ring->numAvailable (3), 0);
    EXPECT_FALSE (ring->takeFrame (3, sample));

    sample.frameIndex = 10;
    ring->pushBlock (sample, 2);
    ASSERT_TRUE (ring->takeFrame (3, sample));
    EXPECT_EQ (sample.frameIndex, 10u) << "the next entry is read from its first frame";
}

// The writer laps a timeline reader: the entry under the cursor is torn while it is being rewritten; the
// reader gets no record and its cursor moves on to the next entry.
TEST (SharedVisualizationRings, ATornTimelineEntryGivesNoRecordAndMovesOn)
{
    auto ring = std::make_unique<SharedAdaptTimelineBuffer>();
    AdaptSample sample;
    ring->pushBlock (sample, 3);
    sample.frameIndex = 3;
    ring->pushBlock (sample, 3);

    // Cursor 2 stays on entry 0 while the writer comes round to the slot before it.
    for (int i = 2; i < SharedAdaptTimelineBuffer::capacity - 1; ++i)
        ring->pushBlock ({}, 1);

    AdaptSample record;
    ASSERT_TRUE (ring->takeFrame (2, record));   // entry 0 is still whole: the writer has not come round yet
    EXPECT_EQ (ring->readOffset (2), 1u);

    bool tookInside = true;
    ring->getRing().write (2, [&] (int i, detail::AdaptFields& slot)   // the last slot, then entry 0's
    {
        if (i == 0)
        {
            record.frameIndex = 77;
            tookInside = ring->takeFrame (2, record);
        }
        slot.clear();
    });

    EXPECT_FALSE (tookInside);
    EXPECT_EQ (record.frameIndex, 77u) << "nothing is handed out";
    EXPECT_EQ (ring->readPosition (2), 1);
    EXPECT_EQ (ring->readOffset (2), 0u);
    EXPECT_EQ (ring->numAvailable (2), 0) << "now a whole lap behind, which reads as nothing waiting";
}

// A writer of whole blocks of every size against a reader of any slot: a frame read whole is always one
// frame (every field the same), and its place in the stream is the one it was written at.
TEST (SharedVisualizationRings, ConcurrentBlockWriterNeverHandsOutATornOrMisplacedFrame)
{
    auto ring = std::make_unique<FrameRing>();
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        int64_t position = 0;
        for (int block = 0; position < 6'000'000; ++block)
        {
            const auto count = 1 + (block * 37) % 3000;
            ring->write (count, [position] (int i, detail::MeterFields& slot)
            {
                const auto v = (float) (position + i);
                slot.set (v, v, v, v, v, v);
            });
            position += count;
        }
        done = true;
    });

    int torn = 0, misplaced = 0, good = 0;
    WaveformFrame f;
    for (int probe = 0; ! done; probe = (probe + 4099) % FrameRing::capacity)
    {
        if (ring->tryRead (probe, f))
        {
            ++good;
            torn += (f.inputL != f.inputR || f.inputL != f.outputL || f.outputR != f.gainL || f.gainL != f.gainR || f.inputL != f.gainR);
            misplaced += f.frameIndex >= 0 && f.inputL != (float) f.frameIndex;
        }
    }
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (misplaced, 0);
    EXPECT_GT (good, 0);
}
TEST (SharedVisualizationRings, BacklogNeverExceedsCapacityMinusOneAndOverrunReadsNewerFrames)
{
    auto ring = std::make_unique<SharedPolarLevelBuffer>();
    const auto n = SharedPolarLevelBuffer::capacity;

    for (int i = 0; i < n + 10; ++i)
        ring->push ({ (float) i, 0.0f });

    // Lag of N + 10 reads as 10: the consumer does not notice it was lapped.
    EXPECT_EQ (ring->numAvailable (0), 10);
    StereoFrame frame;
    ASSERT_TRUE (ring->tryRead (ring->readPosition (0), frame));
    EXPECT_EQ (frame.left, (float) n);

    ring->skipToWrite (1);
    for (int i = 0; i < n - 1; ++i)
        ring->push ({});
    EXPECT_EQ (ring->numAvailable (1), n - 1);
    ring->push ({});
    EXPECT_EQ (ring->numAvailable (1), 0); // exactly N behind reads as empty
}

// Two consumers on their own cursors drain while the writer runs; the writer is paced by the test so
// that neither consumer is lapped, so each must receive every frame once, whole and in order.
TEST (SharedVisualizationRings, ConcurrentConsumersOnOwnCursorsReceiveEveryFrameInOrder)
{
    auto ring = std::make_unique<SharedMeterBuffer>();
    constexpr int total = 400'000;
    std::array<std::atomic<int>, 2> received {};
    std::array<int, 2> errors {};

    auto consume = [&] (int cursor)
    {
        int expected = 0;
        while (expected < total)
        {
            const auto available = ring->numAvailable (cursor);
            for (int i = 0; i < std::min (available, 2048); ++i)
            {
                MeterFrame f;
                if (! ring->tryRead (ring->readPosition (cursor), f))
                    break;
                ring->advance (cursor);
                const auto v = (float) expected;
                errors[(size_t) cursor - 6] += (f.inputL != v || f.gainR != v || f.outputL != v);
                received[(size_t) cursor - 6] = ++expected;
            }
            std::this_thread::yield();
        }
    };

    std::thread readerA (consume, 6), readerB (consume, 7);
    std::thread writer ([&]
    {
        for (int i = 0; i < total; ++i)
        {
            while (i - std::min (received[0].load(), received[1].load()) > SharedMeterBuffer::capacity / 2)
                std::this_thread::yield();
            const auto v = (float) i;
            ring->push ({ v, v, v, v, v, v });
        }
    });

    writer.join();
    readerA.join();
    readerB.join();
    EXPECT_EQ (received[0].load(), total);
    EXPECT_EQ (received[1].load(), total);
    EXPECT_EQ (errors[0], 0);
    EXPECT_EQ (errors[1], 0);
    EXPECT_EQ (ring->numAvailable (0), total % SharedMeterBuffer::capacity); // an idle cursor is left behind
}

// Whole channels written in runs of slots read back frame by frame as the same samples, bit for bit, in
// blocks of every length around the four-frame steps and across the ring's end.
TEST (SharedVisualizationRings, RunsOfWholeChannelsReadBackFrameByFrame)
{
    struct Case { int lead, length; bool gains; };
    const Case cases[] = { { 0, 1, true }, { 0, 3, false }, { 5, 4, true }, { 9, 5, false }, { 4090, 13, true },
                           { 4093, 8, false }, { 8190, 7, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "lead " << c.lead << ", length " << c.length << ", gains " << c.gains);
        auto frames = std::make_unique<detail::Ring<detail::MeterFields, 4096, 1>>();
        auto stereo = std::make_unique<detail::Ring<detail::StereoFields, 8192, 1>>();
        frames->write (c.lead, [] (int, detail::MeterFields& slot) { slot.set (9, 9, 9, 9, 9, 9); });
        stereo->write (c.lead, [] (int, detail::StereoFields& slot) { slot.set (9, 9); });

        std::array<std::vector<float>, 6> channels;
        for (size_t k = 0; k < channels.size(); ++k)
            for (int i = 0; i < c.length; ++i)
                channels[k].push_back (i == 2 && k == 3 ? -0.0f : (float) (k + 1) * 0.25f + (float) i);
        const auto& [iL, iR, oL, oR, gL, gR] = channels;

        frames->writeRuns (c.length, [&] (int first, detail::MeterFields* slots, int length)
        {
            detail::MeterFields::storeRun (slots, length, iL.data() + first, iR.data() + first, oL.data() + first,
                                           oR.data() + first, c.gains ? gL.data() + first : nullptr,
                                           c.gains ? gR.data() + first : nullptr);
        });
        stereo->writeRuns (c.length, [&] (int first, detail::StereoFields* slots, int length)
        {
            detail::StereoFields::storeRun (slots, length, oL.data() + first, oR.data() + first);
        });

        for (int i = 0; i < c.length; ++i)
        {
            MeterFrame frame;
            StereoFrame pair;
            ASSERT_TRUE (frames->tryRead (c.lead + i, frame));
            ASSERT_TRUE (stereo->tryRead (c.lead + i, pair));
            const auto i_ = (size_t) i;
            const std::array<float, 6> expected { iL[i_], iR[i_], oL[i_], oR[i_], c.gains ? gL[i_] : 1.0f, c.gains ? gR[i_] : 1.0f };
            const std::array<float, 6> read { frame.inputL, frame.inputR, frame.outputL, frame.outputR, frame.gainL, frame.gainR };
            for (size_t k = 0; k < 6; ++k)
                EXPECT_EQ (std::bit_cast<uint32_t> (read[k]), std::bit_cast<uint32_t> (expected[k])) << "frame " << i << ", field " << k;
            EXPECT_EQ (std::bit_cast<uint32_t> (pair.left), std::bit_cast<uint32_t> (oL[i_]));
            EXPECT_EQ (std::bit_cast<uint32_t> (pair.right), std::bit_cast<uint32_t> (oR[i_]));
        }
        EXPECT_EQ (frames->getFramesWritten(), c.lead + c.length);
    }
}

// A ring built without its slots takes no frames and hands out none, however a reader moves its cursor;
// once it has them it works as any ring, and asking again keeps what they hold.
TEST (SharedVisualizationRings, ARingWithoutSlotsTakesNoFramesUntilItHasThem)
{
    auto frames = std::make_unique<FrameRing> (detail::WithoutSlots {});
    SharedMeterBuffer meter (*frames);
    SharedAdaptTimelineBuffer timeline (detail::WithoutSlots {});
    const auto writeFrames = [&] (int count, float value)
    {
        frames->write (count, [value] (int i, detail::MeterFields& slot)
        {
            const auto v = value + (float) i;
            slot.set (v, v, v, v, v, v);
        });
    };

    EXPECT_FALSE (frames->hasSlots());
    writeFrames (100, 0.0f);
    frames->prefetchNext (100);
    AdaptSample entry;
    entry.frameIndex = 40;
    timeline.pushBlock (entry, 100);

    EXPECT_EQ (frames->getFramesWritten(), 0);
    EXPECT_EQ (meter.numAvailable (0), 0);
    EXPECT_EQ (timeline.numAvailable (0), 0);
    meter.keepNewest (0, 10);
    MeterFrame frame;
    EXPECT_FALSE (meter.tryRead (meter.readPosition (0), frame));
    AdaptBlock block;
    EXPECT_FALSE (timeline.tryRead (5, block));
    meter.skipToWrite (0);

    frames->provideSlots();
    timeline.provideSlots();
    ASSERT_TRUE (frames->hasSlots());
    ASSERT_TRUE (timeline.tryRead (5, block)) << "a slot never written reads as the default entry";
    EXPECT_EQ (block.first.phase, 3.0f);

    writeFrames (3, 7.0f);
    entry.frameIndex = 140;
    timeline.pushBlock (entry, 3);
    frames->provideSlots();
    timeline.provideSlots();

    ASSERT_EQ (meter.numAvailable (0), 3);
    for (int i = 0; i < 3; ++i)
    {
        WaveformFrame f;
        ASSERT_TRUE (frames->tryRead (meter.readPosition (0), f));
        EXPECT_EQ (f.inputL, 7.0f + (float) i);
        EXPECT_EQ (f.gainR, 7.0f + (float) i);
        EXPECT_EQ (f.frameIndex, i) << "the stream starts with the slots";
        meter.advance (0);
    }
    for (uint64_t i = 0; i < 3; ++i)
    {
        AdaptSample sample;
        ASSERT_TRUE (timeline.takeFrame (0, sample));
        EXPECT_EQ (sample.frameIndex, 140 + i);
    }
    EXPECT_EQ (timeline.numAvailable (0), 0);
}

// The slots come while a writer runs blocks: every frame a reader gets is whole and sits at its place, the
// frames written before the slots came being no part of the stream.
TEST (SharedVisualizationRings, SlotsThatComeWhileTheWriterRunsHandOutOnlyWholeFramesInTheirPlaces)
{
    auto ring = std::make_unique<FrameRing> (detail::WithoutSlots {});
    std::atomic<int64_t> written { 0 };
    std::atomic<bool> done { false };

    // Past its first 200,000 frames the writer waits for the slots, so that it writes into them however the
    // threads are scheduled.
    constexpr int64_t framesBeforeTheSlots = 200'000;
    std::thread writer ([&]
    {
        int64_t position = 0;
        for (int block = 0; position < 3'000'000; ++block)
        {
            const auto count = 1 + (block * 37) % 1500;
            ring->write (count, [position] (int i, detail::MeterFields& slot)
            {
                const auto v = (float) (position + i);
                slot.set (v, v, v, v, v, v);
            });
            position += count;
            written.store (position);
            while (position >= framesBeforeTheSlots && ! ring->hasSlots())
                std::this_thread::yield();
        }
        done = true;
    });

    while (written.load() < framesBeforeTheSlots)
        std::this_thread::yield();
    const auto writtenBefore = written.load();
    ring->provideSlots();

    int torn = 0, misplaced = 0, good = 0;
    const auto probe = [&] (int slot)
    {
        WaveformFrame f;
        if (! ring->tryRead (slot, f) || f.frameIndex < 0)
            return;
        ++good;
        torn += (f.inputL != f.inputR || f.inputL != f.outputL || f.outputR != f.gainL || f.gainL != f.gainR);
        // The writer's count less the frame's place: the frames it wrote before the slots.
        misplaced += f.inputL - (float) f.frameIndex != (float) writtenBefore;
    };

    for (int slot = 0; ! done; slot = (slot + 4099) % FrameRing::capacity)
        probe (slot);
    writer.join();
    for (int slot = 0; slot < FrameRing::capacity; slot += 61)
        probe (slot);
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (misplaced, 0);
    EXPECT_GT (good, 0);
}
