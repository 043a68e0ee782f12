#include "processor/visualisation/SharedVisualization.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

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
    AdaptSample sample;
    sample.phase = 0.0f;
    ASSERT_TRUE (ring->tryRead (12345, sample));
    EXPECT_EQ (sample.phase, 3.0f);
    EXPECT_EQ (sample.frameIndex, 0u);
}

TEST (SharedVisualizationRings, ConcurrentReaderNeverSeesATornFrame)
{
    auto ring = std::make_unique<SharedMeterBuffer>();
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        for (int i = 0; i < 2'000'000; ++i)
        {
            const auto v = (float) i;
            ring->push ({ v, v, v, v, v, v });
        }
        done = true;
    });

    int torn = 0, good = 0;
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
    EXPECT_GT (good, 0);
}

TEST (SharedVisualizationRings, SlotSequenceIsEvenAfterEveryWriteAndOddMeansBusy)
{
    MeterSlot slot;
    EXPECT_EQ (slot.sequence.load(), 0u);
    for (int i = 1; i <= 3; ++i)
    {
        slot.write ({ 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f });
        EXPECT_EQ (slot.sequence.load(), 2u * (unsigned) i);
    }

    MeterFrame frame;
    EXPECT_TRUE (slot.tryRead (frame));
    EXPECT_EQ (frame.gainR, 6.0f);

    slot.sequence.store (7u); // the writer is inside the slot on both attempts
    EXPECT_FALSE (slot.tryRead (frame));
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
