/*
 * Exercises a set of fixed-size lanes that carry captured frames from one writing thread to one
 * draining thread. The writer fills the lane it holds, publishes it and moves on to a free one;
 * the drain copies published lanes out and frees them. When no lane is free, write refuses the
 * frame. Most tests step through these states on a single thread, and the last one runs both sides
 * at once.
 */
#include "processor/shadow/AdaptiveEvalCaptureLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Lanes = AdaptiveEvalCaptureLanes;

// Spreads one number over several fields, so that a frame mixed from two writes shows up as a
// mismatch. Number 2345, for example, gives session 3, peak 2345 and an RMS of -2345. The numbers
// used here are small enough for a float to hold exactly.
AdaptiveEvalCaptureFrame frameNumber (int n)
{
    AdaptiveEvalCaptureFrame frame;
    frame.sessionId = (uint64_t) n / 1000 + 1;
    frame.evaluationIndex = n;
    frame.peak = (float) n;
    frame.rmsInputDb = (float) -n;
    return frame;
}

class AdaptiveEvalCaptureLanesTest : public ::testing::Test
{
protected:
    void writeFrames (int first, int count)
    {
        // The result of write is ignored, so a dropped frame goes unnoticed here; tests that care
        // about drops call write themselves.
        for (int n = first; n < first + count; ++n)
            lanes->write (frameNumber (n));
    }

    std::unique_ptr<Lanes> lanes = std::make_unique<Lanes>();
    std::vector<AdaptiveEvalCaptureFrame> collected;
};
} // namespace

TEST_F (AdaptiveEvalCaptureLanesTest, ANewShadowHoldsTheFirstLane)
{
    EXPECT_EQ (lanes->getHeldLane(), 0);
    EXPECT_EQ (lanes->getState (0), Lanes::held);
    for (int lane = 1; lane < Lanes::numLanes; ++lane)
        EXPECT_EQ (lanes->getState (lane), Lanes::free);
}

TEST_F (AdaptiveEvalCaptureLanesTest, TheSixtyFifthFramePublishesTheFirstLaneAndGoesIntoTheNext)
{
    writeFrames (0, Lanes::framesPerLane);
    EXPECT_EQ (lanes->getState (0), Lanes::held);
    EXPECT_EQ (lanes->drainInto (collected), 0) << "a lane still being written is not taken";

    // A full lane is published by the next write, which finds no room in it, and not by the write
    // that fills it.
    writeFrames (Lanes::framesPerLane, 1);
    EXPECT_EQ (lanes->getState (0), Lanes::published);
    EXPECT_EQ (lanes->getHeldLane(), 1);
    EXPECT_EQ (lanes->getFrameCount (1), 1);

    EXPECT_EQ (lanes->drainInto (collected), 1);
    ASSERT_EQ (collected.size(), (size_t) Lanes::framesPerLane);
    for (int n = 0; n < Lanes::framesPerLane; ++n)
        EXPECT_EQ (collected[(size_t) n].evaluationIndex, n);
    EXPECT_EQ (lanes->getState (0), Lanes::free);
    EXPECT_EQ (lanes->getFrameCount (0), 0);
}

TEST_F (AdaptiveEvalCaptureLanesTest, WithEveryLanePublishedFramesAreDroppedUntilTheWorkerFreesOne)
{
    writeFrames (0, Lanes::numLanes * Lanes::framesPerLane);   // four full lanes, the last still held
    // No further write comes to push the last full lane out, so it has to be released by hand.
    lanes->releaseHeld();
    for (int lane = 0; lane < Lanes::numLanes; ++lane)
        ASSERT_EQ (lanes->getState (lane), Lanes::published);

    EXPECT_FALSE (lanes->write (frameNumber (9999)));
    EXPECT_EQ (lanes->getHeldLane(), -1);

    EXPECT_EQ (lanes->drainInto (collected), Lanes::numLanes);
    // No claim is needed after the drain: with no lane held, write takes a free one itself.
    EXPECT_TRUE (lanes->write (frameNumber (10000)));
    EXPECT_EQ (lanes->getHeldLane(), 0);
    EXPECT_EQ (collected.size(), (size_t) (Lanes::numLanes * Lanes::framesPerLane));
}

TEST_F (AdaptiveEvalCaptureLanesTest, ReleasePublishesOnlyALaneWithFrames)
{
    lanes->releaseHeld();
    EXPECT_EQ (lanes->getState (0), Lanes::free) << "an empty lane goes back free";

    lanes->claim();
    writeFrames (0, 3);
    lanes->releaseHeld();
    EXPECT_EQ (lanes->getState (0), Lanes::published);
    EXPECT_EQ (lanes->getHeldLane(), -1);
}

TEST_F (AdaptiveEvalCaptureLanesTest, ANewSessionReusesTheHeldLaneEmptied)
{
    writeFrames (0, 10);
    // Claiming while a lane is held drops its ten frames without publishing them, so a new session
    // doesn't begin with frames of the old one.
    lanes->claim();
    EXPECT_EQ (lanes->getHeldLane(), 0);
    EXPECT_EQ (lanes->getFrameCount (0), 0);
}

TEST_F (AdaptiveEvalCaptureLanesTest, DiscardFreesPublishedLanesWithoutReadingThem)
{
    writeFrames (0, Lanes::framesPerLane + 5);
    EXPECT_EQ (lanes->discardPublished(), 1);
    EXPECT_EQ (lanes->getState (0), Lanes::free);
    EXPECT_EQ (lanes->getState (1), Lanes::held) << "the lane being written is left alone";
    EXPECT_EQ (lanes->drainInto (collected), 0);
}

// The shadow writes sessions on one thread while the worker drains on another: every frame the shadow
// managed to write arrives exactly once and whole, and a dropped frame is the only loss. (Lanes are taken in
// index order, so frames of two lanes published between two passes may arrive out of order.)
TEST_F (AdaptiveEvalCaptureLanesTest, AConcurrentWorkerReceivesEveryWrittenFrameOnce)
{
    constexpr int sessions = 200;
    std::atomic<bool> writerDone { false };
    std::vector<int> written;
    // The sessions add up to fewer than 20,000 frames, so recording a number doesn't reallocate
    // while the threads race.
    written.reserve (sessions * 100);

    std::thread writer ([&]
    {
        int n = 0;
        for (int session = 0; session < sessions; ++session)
        {
            lanes->claim();
            // Gives lengths from 1 to 150 in a scattered order: 1 for session 0, 38 for session 1
            // and 149 for session 4.
            const auto frames = 1 + (session * 37) % 150;   // some sessions span several lanes
            // The number advances even when a frame is refused, so drops leave gaps in the
            // sequence and no number is used twice.
            for (int i = 0; i < frames; ++i, ++n)
                if (lanes->write (frameNumber (n)))
                    written.push_back (n);
            lanes->releaseHeld();
            if (session % 16 == 0)
                std::this_thread::yield();
        }
        writerDone.store (true);
    });

    std::thread worker ([&]
    {
        while (! writerDone.load())
            lanes->drainInto (collected);
        // The last lane is released before writerDone is set, so this final pass finds whatever
        // was published after the last pass in the loop.
        lanes->drainInto (collected);
    });

    writer.join();
    worker.join();

    ASSERT_EQ (collected.size(), written.size());
    std::vector<int> received;
    for (const auto& frame : collected)
    {
        ASSERT_EQ (frame.peak, (float) frame.evaluationIndex);
        ASSERT_EQ (frame.rmsInputDb, (float) -frame.evaluationIndex);
        received.push_back (frame.evaluationIndex);
    }
    // The accepted numbers were recorded in ascending order, so sorting the received ones is
    // enough to compare both lists; a lost or repeated frame would break the match.
    std::sort (received.begin(), received.end());
    EXPECT_EQ (received, written);
}
