#include "processor/visualisation/IXENVisualizationEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

using namespace IXENVisualization;
using SharedVisualization::MeterFrame;
using SharedVisualization::SharedMeterBuffer;

namespace
{
float db (double linear) { return (float) (20.0 * std::log10 (linear)); }

struct Values
{
    float inPeakL, inPeakR, inRmsL, inRmsR, outPeakL, outPeakR, outRmsL, outRmsR, grPeakL, grPeakR, grAvgL, grAvgR;
};

Values read (const MeterSnapshot& s)
{
    return { s.inputPeakL, s.inputPeakR, s.inputRmsL, s.inputRmsR, s.outputPeakL, s.outputPeakR,
             s.outputRmsL, s.outputRmsR, s.gainReductionPeakL, s.gainReductionPeakR,
             s.gainReductionAverageL, s.gainReductionAverageR };
}

// Drives one metering thread by hand (never started): 2,048 frames pushed, one batch processed.
struct ManualMeter
{
    std::unique_ptr<SharedMeterBuffer> ring = std::make_unique<SharedMeterBuffer>();
    SnapshotBlock snapshots;
    MeteringProcessingThread meter { 6, snapshots };
    int64_t frame = 0;

    ManualMeter() { meter.setMeterBuffer (ring.get()); }

    void run (int batches, const std::function<MeterFrame (int64_t)>& signal)
    {
        for (int b = 0; b < batches; ++b)
        {
            for (int i = 0; i < MeteringProcessingThread::maxRecordsPerBatch; ++i)
                ring->push (signal (frame++));
            ASSERT_TRUE (meter.processBatch());
        }
    }

    Values values() const { return read (snapshots[0]); }

    // Rounds as the worker runs them, one batch of frames pushed before each; `reading` marks a read first.
    void rounds (int count, bool reading, const std::function<MeterFrame (int64_t)>& signal)
    {
        for (int r = 0; r < count; ++r)
        {
            for (int i = 0; i < MeteringProcessingThread::maxRecordsPerBatch; ++i)
                ring->push (signal (frame++));
            if (reading)
                snapshots[0].markRead();
            meter.runRound();
        }
    }
};

constexpr double twoPi = 6.283185307179586;
} // namespace

TEST (VisualizationEngine, WindowLengthIsThreeHundredMilliseconds)
{
    EXPECT_EQ (MeteringProcessingThread::windowLengthFor (48000.0), 14400);
    EXPECT_EQ (MeteringProcessingThread::windowLengthFor (96000.0), 28800);
    EXPECT_EQ (MeteringProcessingThread::windowLengthFor (0.0), 1);
    EXPECT_EQ (MeteringProcessingThread::windowLengthFor (std::numeric_limits<double>::quiet_NaN()), 14400);
}

// Known signals on every channel: a 1 kHz sine of amplitude 0.5, a full-scale constant, a constant 0.25,
// silence, a gain of 0.5 and unity gain. 20 batches fill the 14,400-sample window and settle the smoothers.
TEST (VisualizationEngine, ReadingsOfSynthesisedSignals)
{
    ManualMeter m;
    m.run (20, [] (int64_t n)
    {
        const auto sine = 0.5f * (float) std::sin (twoPi * 1000.0 * (double) n / 48000.0);
        return MeterFrame { sine, 1.0f, 0.25f, 0.0f, 0.5f, 1.0f };
    });

    const auto v = m.values();
    EXPECT_TRUE (m.snapshots[0].valid.load());
    EXPECT_FALSE (m.snapshots[1].valid.load());
    EXPECT_NEAR (v.inPeakL, db (0.5), 0.01);
    EXPECT_NEAR (v.inRmsL, db (0.5 / std::sqrt (2.0)), 0.01);
    EXPECT_NEAR (v.inPeakR, 0.0, 1.0e-4);
    EXPECT_NEAR (v.inRmsR, 0.0, 1.0e-4);
    EXPECT_NEAR (v.outPeakL, db (0.25), 1.0e-3);
    EXPECT_NEAR (v.outRmsL, db (0.25), 1.0e-3);
    EXPECT_EQ (v.outPeakR, -100.0f);
    EXPECT_EQ (v.outRmsR, -100.0f);
    EXPECT_NEAR (v.grPeakL, 6.0206, 1.0e-3);
    EXPECT_NEAR (v.grAvgL, 6.0206, 1.0e-3);
    EXPECT_NEAR (v.grPeakR, 0.0, 1.0e-6);
    EXPECT_NEAR (v.grAvgR, 0.0, 1.0e-4);
}

TEST (VisualizationEngine, PeaksRiseAtOnceAndFallOverThreeBatches)
{
    ManualMeter m;
    m.run (1, [] (int64_t) { return MeterFrame { 1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.25f }; });
    EXPECT_NEAR (m.values().inPeakL, 0.0f, 1.0e-4);
    EXPECT_NEAR (m.values().grPeakL, 12.04f, 0.01f);

    const auto silence = [] (int64_t) { return MeterFrame { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f }; };
    m.run (1, silence);
    EXPECT_NEAR (m.values().inPeakL, -100.0f / 3.0f, 0.01f);
    m.run (1, silence);
    EXPECT_GT (m.values().inPeakL, -100.0f);
    m.run (1, silence);
    EXPECT_EQ (m.values().inPeakL, -100.0f);
    EXPECT_NEAR (m.values().grPeakL, 0.0f, 1.0e-6f);
}

// A batch's peak is its loudest frame and its deepest gain reduction, wherever in the batch they lie and
// whatever comes after them.
TEST (VisualizationEngine, ABatchsPeaksAreItsLoudestFrameAndDeepestReduction)
{
    ManualMeter m;
    m.run (1, [] (int64_t n)
    {
        if (n == 700)
            return MeterFrame { -0.8f, 0.1f, 0.1f, 0.1f, 0.125f, 0.9f };
        if (n == 1500)
            return MeterFrame { 0.1f, 0.6f, -0.4f, 0.1f, 0.9f, 0.25f };
        return MeterFrame { 0.1f, 0.1f, 0.1f, 0.1f, 0.9f, 0.9f };
    });

    const auto v = m.values();
    EXPECT_NEAR (v.inPeakL, db (0.8), 1.0e-4);
    EXPECT_NEAR (v.inPeakR, db (0.6), 1.0e-4);
    EXPECT_NEAR (v.outPeakL, db (0.4), 1.0e-4);
    EXPECT_NEAR (v.outPeakR, db (0.1), 1.0e-4);
    EXPECT_NEAR (v.grPeakL, -db (0.125), 1.0e-4);
    EXPECT_NEAR (v.grPeakR, -db (0.25), 1.0e-4);
}

TEST (VisualizationEngine, SilenceWithUnityGainReadsFloorAndNoReduction)
{
    ManualMeter m;
    m.run (16, [] (int64_t) { return MeterFrame { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f }; });
    const auto v = m.values();
    for (auto level : { v.inPeakL, v.inPeakR, v.inRmsL, v.inRmsR, v.outPeakL, v.outPeakR, v.outRmsL, v.outRmsR })
        EXPECT_EQ (level, -100.0f);
    EXPECT_NEAR (v.grAvgL, 0.0f, 1.0e-4f);
    EXPECT_GE (v.grAvgL, -1.0e-5f);
}

// One bad sample must not poison the sliding sums for as long as the thread runs.
TEST (VisualizationEngine, NonFiniteSamplesNeverEnterTheWindows)
{
    ManualMeter m;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    m.run (1, [&] (int64_t n)
    {
        if (n == 100)
            return MeterFrame { nan, inf, -inf, nan, nan, inf };
        return MeterFrame { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    });
    m.run (20, [] (int64_t) { return MeterFrame { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }; });

    const auto v = m.values();
    for (auto level : { v.inPeakL, v.inPeakR, v.inRmsL, v.inRmsR, v.outPeakL, v.outPeakR, v.outRmsL, v.outRmsR })
        EXPECT_NEAR (level, db (0.5), 1.0e-3);
    EXPECT_NEAR (v.grAvgL, 6.0206f, 1.0e-3f);
    EXPECT_NEAR (v.grAvgR, 6.0206f, 1.0e-3f);
}

TEST (VisualizationEngine, EmptyOrMissingRingPublishesNothing)
{
    SnapshotBlock snapshots;
    MeteringProcessingThread meter { 7, snapshots };
    EXPECT_FALSE (meter.processBatch());
    auto ring = std::make_unique<SharedMeterBuffer>();
    meter.setMeterBuffer (ring.get());
    EXPECT_FALSE (meter.processBatch());
    EXPECT_FALSE (snapshots[1].valid.load());
    ring->push ({ 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_TRUE (meter.processBatch());
    EXPECT_TRUE (snapshots[1].valid.load());      // thread 7 publishes snapshot 1
    EXPECT_EQ (ring->numAvailable (7), 0);
    EXPECT_EQ (ring->numAvailable (6), 1);        // the other thread's cursor is untouched
}

// A ring whose slots have not come yet (no view reads the meters) gives the thread nothing to do: it builds
// no windows until the first frames, and then measures them as any thread does.
TEST (VisualizationEngine, AThreadBuildsItsWindowsWithTheFirstFrames)
{
    SharedVisualization::FrameRing frames { SharedVisualization::detail::WithoutSlots {} };
    SharedMeterBuffer ring (frames);
    SnapshotBlock snapshots;
    MeteringProcessingThread meter { 6, snapshots };
    meter.setMeterBuffer (&ring);
    meter.setSampleRate (48000.0);

    for (int i = 0; i < 100; ++i)
        ring.push ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
    EXPECT_FALSE (meter.processBatch());
    EXPECT_EQ (meter.getWindowLength(), 0);

    frames.provideSlots();
    for (int i = 0; i < MeteringProcessingThread::maxRecordsPerBatch; ++i)
        ring.push ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
    ASSERT_TRUE (meter.processBatch());
    EXPECT_EQ (meter.getWindowLength(), 14400);
    EXPECT_NEAR (snapshots[0].inputPeakL.load(), db (0.5), 1.0e-4f);
    EXPECT_NEAR (snapshots[0].gainReductionPeakL.load(), -db (0.5), 1.0e-4f);
}

// The real threads: both snapshots settle on the signal the ring carries, a later start keeps the
// first window length, and destruction stops the sleeping workers: a worker that ignored the stop would
// hold the destruction for the whole stop time-out.
TEST (VisualizationEngine, ThreadsPublishBothSnapshotsAndStopWithTheEngine)
{
    auto ring = std::make_unique<SharedMeterBuffer>();
    auto engine = std::make_unique<IXENVisualizationEngine>();
    engine->start (*ring, 48000.0);
    engine->start (*ring, 96000.0);
    EXPECT_TRUE (engine->isRunning());

    std::atomic<bool> stop { false };
    std::thread writer ([&]
    {
        while (! stop)
        {
            for (int i = 0; i < 480; ++i)
                ring->push ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    auto settled = [&]
    {
        for (int i = 0; i < 2; ++i)
        {
            const auto& s = engine->getSnapshot (i);
            s.markRead();
            if (! s.valid || std::abs (s.outputRmsR.load() - db (0.5)) > 0.01f
                || std::abs (s.gainReductionAverageL.load() - 6.0206f) > 0.01f)
                return false;
        }
        return true;
    };
    while (! settled() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    stop = true;
    writer.join();
    EXPECT_TRUE (settled()) << "the snapshots never settled on the ring's signal";
    EXPECT_EQ (engine->getThread (0)->getWindowLength(), 14400);
    EXPECT_EQ (engine->getThread (1)->getWindowLength(), 14400);

    const auto before = std::chrono::steady_clock::now();
    engine.reset();
    // A safety net on real threads: a thread that does not stop by itself is waited for until the time-out.
    EXPECT_LT (std::chrono::steady_clock::now() - before, std::chrono::milliseconds (MeteringProcessingThread::stopTimeoutMs));
}

// Nobody reading: the thread rests (the snapshot not valid, the frames left waiting). The next read
// measures the newest 300 ms whole: the same figures as a thread that was read all along, with no ramp
// up from silence.
TEST (VisualizationEngine, AnUnreadSnapshotRestsAndTheNextReadShowsTheWindowAsItIs)
{
    const auto signal = [] (int64_t n)
    {
        const auto sine = 0.5f * (float) std::sin (twoPi * 1000.0 * (double) n / 48000.0);
        return MeterFrame { sine, 1.0f, 0.25f * sine, 0.0f, 0.5f, 1.0f };
    };
    ManualMeter read, unread;
    read.rounds (MeteringProcessingThread::unreadRoundsBeforeRest + 20, true, signal);
    unread.rounds (MeteringProcessingThread::unreadRoundsBeforeRest, false, signal);
    EXPECT_TRUE (unread.snapshots[0].resting.load());
    EXPECT_FALSE (unread.snapshots[0].valid.load());
    EXPECT_TRUE (read.snapshots[0].valid.load());

    unread.rounds (20, false, signal);
    EXPECT_EQ (unread.ring->numAvailable (6), 20 * MeteringProcessingThread::maxRecordsPerBatch);

    unread.snapshots[0].markRead();
    EXPECT_EQ (unread.meter.runRound(), MeteringProcessingThread::idlePollMs);   // caught up: nothing left
    EXPECT_FALSE (unread.snapshots[0].resting.load());
    ASSERT_TRUE (unread.snapshots[0].valid.load());
    EXPECT_EQ (unread.ring->numAvailable (6), 0);

    const auto a = read.values(), b = unread.values();
    for (auto [x, y] : { std::pair { a.inPeakL, b.inPeakL }, { a.inRmsL, b.inRmsL }, { a.inRmsR, b.inRmsR },
                         { a.outPeakL, b.outPeakL }, { a.outRmsL, b.outRmsL }, { a.outRmsR, b.outRmsR },
                         { a.grPeakL, b.grPeakL }, { a.grAvgL, b.grAvgL }, { a.grAvgR, b.grAvgR } })
        EXPECT_NEAR (x, y, 0.01f);
}

// A read marked while the thread rests wakes it, whatever its poll.
TEST (VisualizationEngine, AReadWakesARestingThread)
{
    auto ring = std::make_unique<SharedMeterBuffer>();
    auto engine = std::make_unique<IXENVisualizationEngine>();
    engine->start (*ring, 48000.0);
    const auto& snapshot = engine->getSnapshot (0);
    const auto& other = engine->getSnapshot (1);

    // Both threads rest first: each goes to rest after its own unread rounds, which a busy machine spreads apart.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (! (snapshot.resting.load() && other.resting.load()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ASSERT_TRUE (snapshot.resting.load());
    ASSERT_TRUE (other.resting.load());

    for (int i = 0; i < 4800; ++i)
        ring->push ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
    snapshot.markRead();
    while (! snapshot.valid.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_TRUE (snapshot.valid.load());
    EXPECT_NEAR (snapshot.outputPeakL.load(), db (0.5), 0.01);
    EXPECT_FALSE (other.valid.load());
}
