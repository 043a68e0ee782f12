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
