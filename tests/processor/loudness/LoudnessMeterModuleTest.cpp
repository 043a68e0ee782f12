#include "LoudnessTestSignals.h"

#include "processor/loudness/LoudnessMeterModule.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace loudness_test;
using brisolan::test::pumpUntil;
using namespace std::chrono_literals;

namespace
{
void expectResetValues (const LoudnessMeterModule::Readings& r)
{
    EXPECT_EQ (r.momentary, -60.0f);
    EXPECT_EQ (r.shortTerm, -60.0f);
    EXPECT_EQ (r.integrated, -60.0f);
    EXPECT_EQ (r.range, 0.0f);
    EXPECT_EQ (r.truePeakL, -100.0f);
    EXPECT_EQ (r.truePeakR, -100.0f);
}
} // namespace

class LoudnessMeterModuleTest : public ::testing::Test
{
protected:
    // Pushes as fast as the ring takes the blocks, then waits until the worker has taken every whole batch.
    // It publishes a batch before it takes the next, so only the batch it took last may still be in flight:
    // the loudness readings then lack at most the 100 ms step that batch completes, and a test that needs
    // the batch itself releases the meter, which lets the worker finish it.
    void pushAll (const std::vector<float>& signal, int blockSize = 512)
    {
        for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
        {
            const auto n = (int) std::min ((size_t) blockSize, signal.size() - start);
            ASSERT_TRUE (pumpUntil ([&] { return meter.getRingCapacity() - 1 - meter.getQueuedSamples() >= 2 * n; }));
            meter.pushSamples (signal.data() + start, signal.data() + start, n);
        }
        ASSERT_TRUE (pumpUntil ([&] { return meter.getQueuedSamples() < 2 * LoudnessMeterModule::batchFrames; }));
    }

    LoudnessMeterModule meter;
};

TEST_F (LoudnessMeterModuleTest, PublishesResetValuesUntilMeasuring)
{
    expectResetValues (meter.getReadings());
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    EXPECT_TRUE (meter.isWorkerRunning());
    expectResetValues (meter.getReadings());
}

TEST_F (LoudnessMeterModuleTest, MeasuresAToneOnItsWorker)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (tone (48000.0, { { 5.0, -23.0 } }));
    const auto r = meter.getReadings();
    EXPECT_NEAR (r.momentary, -23.0f, 0.1f);
    EXPECT_NEAR (r.shortTerm, -23.0f, 0.1f);
    EXPECT_NEAR (r.integrated, -23.0f, 0.1f);
    EXPECT_NEAR (r.range, 0.0f, 0.1f);
    EXPECT_NEAR (r.truePeakL, -23.0f, 0.1f);
    EXPECT_EQ (r.truePeakL, r.truePeakR);
    EXPECT_EQ (meter.getDroppedBlocks(), 0u);
}

// A meter that is off holds no ring: its first push asks the worker for the ring and is not measured, and
// once the ring is there the meter measures as one prepared with it. The pushes that found no ring are no
// dropped blocks (the diagnostics show that count as the worker falling behind); a full ring still counts.
TEST_F (LoudnessMeterModuleTest, AMeterPreparedOffTakesItsRingOnItsFirstPushAndCountsNoDrop)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512, false));
    const std::vector<float> block (512, 0.25f);
    meter.pushSamples (block.data(), block.data(), 512);
    EXPECT_EQ (meter.getQueuedSamples(), 0);
    EXPECT_EQ (meter.getDroppedBlocks(), 0u);

    ASSERT_TRUE (pumpUntil ([&]
    {
        meter.pushSamples (block.data(), block.data(), 512);
        return meter.getQueuedSamples() > 0;
    })) << "the worker never took the ring";
    EXPECT_EQ (meter.getDroppedBlocks(), 0u) << "a push before the ring was there counted as dropped";

    meter.reset();
    ASSERT_TRUE (pumpUntil ([&] { return ! meter.isResetPending(); }));
    pushAll (tone (48000.0, { { 5.0, -23.0 } }));
    const auto r = meter.getReadings();
    EXPECT_NEAR (r.integrated, -23.0f, 0.1f);
    EXPECT_NEAR (r.truePeakL, -23.0f, 0.1f);
    EXPECT_EQ (meter.getDroppedBlocks(), 0u) << "nothing dropped once the ring is there";

    const auto tooLong = meter.getRingCapacity() / 2 + 1;
    const std::vector<float> overflow ((size_t) tooLong, 0.25f);
    meter.pushSamples (overflow.data(), overflow.data(), tooLong);
    EXPECT_EQ (meter.getDroppedBlocks(), 1u) << "a block the ring cannot hold is a real drop";
}

TEST_F (LoudnessMeterModuleTest, FirstBatchPublishesMinus100BeforeAWindowIsFull)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (tone (48000.0, { { 0.2, -23.0 } }));
    const auto r = meter.getReadings();
    EXPECT_EQ (r.momentary, -100.0f);
    EXPECT_EQ (r.shortTerm, -100.0f);
    EXPECT_EQ (r.integrated, -100.0f);
    EXPECT_EQ (r.range, 0.0f);
}

TEST_F (LoudnessMeterModuleTest, DigitalSilencePublishesMinusInfinityTruePeak)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (std::vector<float> (48000, 0.0f));
    const auto r = meter.getReadings();
    EXPECT_EQ (r.momentary, -100.0f);
    EXPECT_EQ (r.integrated, -100.0f);
    EXPECT_EQ (r.truePeakL, -std::numeric_limits<float>::infinity());
}

TEST_F (LoudnessMeterModuleTest, ResetFromAnotherThreadRestartsTheMeasurement)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (tone (48000.0, { { 4.0, -13.0 } }));
    ASSERT_NEAR (meter.getReadings().integrated, -13.0f, 0.1f);

    std::thread ([this] { meter.reset(); }).join();
    expectResetValues (meter.getReadings());
    ASSERT_TRUE (pumpUntil ([this] { return ! meter.isResetPending(); }));

    pushAll (tone (48000.0, { { 4.0, -33.0 } }));
    const auto r = meter.getReadings();
    EXPECT_NEAR (r.integrated, -33.0f, 0.1f);
    EXPECT_NEAR (r.shortTerm, -33.0f, 0.1f);
    EXPECT_NEAR (r.truePeakL, -33.0f, 0.1f);
}

TEST_F (LoudnessMeterModuleTest, ResetRequestDiscardsWhatIsQueued)
{
    meter.pushSamples (tone (48000.0, { { 0.5, -3.0 } }).data(), nullptr, 24000);   // no worker yet
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    EXPECT_EQ (meter.getQueuedSamples(), 0);

    // Less than a batch of loud audio waits in the ring; the reset must throw it away.
    const auto loud = tone (48000.0, { { 0.01, -3.0 } });
    meter.pushSamples (loud.data(), loud.data(), (int) loud.size());
    meter.reset();
    ASSERT_TRUE (pumpUntil ([this] { return ! meter.isResetPending(); }));
    EXPECT_EQ (meter.getQueuedSamples(), 0);

    pushAll (tone (48000.0, { { 1.0, -30.0 } }));
    EXPECT_NEAR (meter.getReadings().integrated, -30.0f, 0.1f);
}

TEST_F (LoudnessMeterModuleTest, RateChangeRequestFromTheAudioThreadDoesNotRestartTheWorker)
{
    ASSERT_TRUE (meter.prepare (44100.0, 512));
    pushAll (tone (44100.0, { { 1.0, -23.0 } }));

    meter.requestReset (96000.0);
    ASSERT_TRUE (pumpUntil ([this] { return ! meter.isResetPending(); }));
    EXPECT_EQ (meter.getSampleRate(), 96000.0);
    pushAll (tone (96000.0, { { 4.0, -23.0 } }));
    const auto r = meter.getReadings();
    EXPECT_NEAR (r.integrated, -23.0f, 0.1f);
    EXPECT_NEAR (r.shortTerm, -23.0f, 0.1f);
}

TEST_F (LoudnessMeterModuleTest, RingTakesABlockWholeOrCountsItDropped)
{
    // Not prepared: nothing drains the ring, which holds 47,999 frames. A longer block is dropped whole, and
    // so is one that no longer fits behind what is queued: the meter never measures a block spliced short.
    const std::vector<float> block (48000, 0.25f);
    meter.pushSamples (block.data(), block.data(), 48000);
    EXPECT_EQ (meter.getQueuedSamples(), 0);
    EXPECT_EQ (meter.getDroppedBlocks(), 1u);

    meter.pushSamples (block.data(), block.data(), 40000);
    EXPECT_EQ (meter.getQueuedSamples(), 80000);
    meter.pushSamples (block.data(), block.data(), 8000);
    EXPECT_EQ (meter.getQueuedSamples(), 80000);
    EXPECT_EQ (meter.getDroppedBlocks(), 2u);

    meter.pushSamples (block.data(), block.data(), 7999);
    EXPECT_EQ (meter.getQueuedSamples(), 95998);
    meter.pushSamples (block.data(), block.data(), 1);
    EXPECT_EQ (meter.getQueuedSamples(), 95998);
    EXPECT_EQ (meter.getDroppedBlocks(), 3u);

    meter.pushSamples (nullptr, block.data(), 10);
    meter.pushSamples (block.data(), block.data(), 0);
    EXPECT_EQ (meter.getDroppedBlocks(), 3u);
}

// Programme loudness steps that a frozen or partly fed meter would misread.
std::vector<float> steppedProgramme() { return tone (48000.0, { { 4.0, -30.0 }, { 6.0, -18.0 }, { 3.0, -26.0 } }); }

TEST_F (LoudnessMeterModuleTest, HostBlocksOfAnySizeReadTheSameLoudness)
{
    const auto programme = steppedProgramme();
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (programme, 512);
    const auto inShortBlocks = meter.getReadings();

    // A ring sized by the announced block takes a 65,536-frame block whole.
    ASSERT_TRUE (meter.prepare (48000.0, 65536));
    EXPECT_GE (meter.getRingCapacity(), 2 * (2 * 65536 + LoudnessMeterModule::batchFrames));
    pushAll (programme, 65536);
    const auto inLongBlocks = meter.getReadings();

    EXPECT_EQ (meter.getDroppedBlocks(), 0u);
    EXPECT_NEAR (inShortBlocks.integrated, -20.6f, 0.5f);
    EXPECT_NEAR (inLongBlocks.integrated, inShortBlocks.integrated, 1.0e-3f);
    EXPECT_NEAR (inLongBlocks.range, inShortBlocks.range, 1.0e-3f);
    EXPECT_NEAR (inLongBlocks.shortTerm, inShortBlocks.shortTerm, 1.0e-3f);
}

TEST_F (LoudnessMeterModuleTest, NonFiniteBurstDoesNotStopTheMeasurement)
{
    const auto clean = steppedProgramme();
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (clean);
    const auto expected = meter.getReadings();

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        auto burst = clean;
        std::fill (burst.begin() + 5 * 48000, burst.begin() + 5 * 48000 + 300, bad);
        ASSERT_TRUE (meter.prepare (48000.0, 512));
        pushAll (burst);
        const auto r = meter.getReadings();
        EXPECT_NEAR (r.integrated, expected.integrated, 0.1f) << bad;
        EXPECT_NEAR (r.momentary, expected.momentary, 0.1f) << bad;
        EXPECT_NEAR (r.truePeakL, expected.truePeakL, 0.1f) << bad;
    }
}

// A batch with an inter-sample over among many quiet ones, all measured before anyone reads: the take
// holds the over, whichever batch came last.
TEST_F (LoudnessMeterModuleTest, TakesTheHighestTruePeakSinceThePreviousTake)
{
    auto signal = tone (48000.0, { { 4.0, -40.0 } });   // twice the ring: the over is never in the last round
    const auto over = sine (8, 0.25, 1.4, juce::MathConstants<double>::pi / 4.0);   // samples 0.99, true peak above 1
    std::copy (over.begin(), over.end(), signal.begin() + 30 * 512 + 200);
    const auto expected = (float) measure (48000.0, signal).truePeakMax;
    ASSERT_GT (expected, 1.0f);

    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (signal);
    EXPECT_NEAR (meter.takeTruePeak(), expected, 0.01f);
    EXPECT_LT (meter.getReadings().truePeakL, -30.0f);   // the last round's peak

    pushAll (tone (48000.0, { { 0.1, -20.0 } }));
    EXPECT_NEAR (meter.takeTruePeak(), -20.0f, 0.1f) << "the over went with the previous take";

    // The release lets the worker finish the batch it took last; after that nothing new can come.
    meter.release();
    meter.takeTruePeak();
    EXPECT_TRUE (std::isnan (meter.takeTruePeak()));

    // A reset drops what is held.
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (signal);
    meter.reset();
    ASSERT_TRUE (pumpUntil ([this] { return ! meter.isResetPending(); }));
    EXPECT_TRUE (std::isnan (meter.takeTruePeak()));
}

TEST_F (LoudnessMeterModuleTest, MonoBufferIsMeasuredAsTwoIdenticalChannels)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    const auto signal = tone (48000.0, { { 4.0, -20.0 } });
    juce::AudioBuffer<float> mono (1, 512), none (0, 512);
    for (size_t start = 0; start + 512 <= signal.size(); start += 512)
    {
        mono.copyFrom (0, 0, signal.data() + start, 512);
        ASSERT_TRUE (pumpUntil ([this] { return meter.getQueuedSamples() < 90000; }));
        meter.pushBuffer (mono);
        meter.pushBuffer (none);
    }
    ASSERT_TRUE (pumpUntil ([this] { return meter.getQueuedSamples() < 1024; }));
    EXPECT_NEAR (meter.getReadings().integrated, -20.0f, 0.1f);
}

TEST_F (LoudnessMeterModuleTest, ReleaseStopsTheWorkerAndKeepsTheReadings)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    pushAll (tone (48000.0, { { 1.0, -23.0 } }));
    const auto before = meter.getReadings();
    meter.release();
    EXPECT_FALSE (meter.isWorkerRunning());
    EXPECT_EQ (meter.getReadings().integrated, before.integrated);

    // A second prepare without a release between starts afresh as well.
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    ASSERT_TRUE (meter.prepare (48000.0, 256));
    expectResetValues (meter.getReadings());
    pushAll (tone (48000.0, { { 1.0, -30.0 } }));
    EXPECT_NEAR (meter.getReadings().integrated, -30.0f, 0.1f);
}

// High rates: the worker takes every complete batch waiting when it wakes, so it keeps up wherever its
// computation can, where one batch per round would fall behind the audio. One push publishes its audio at
// once: a worker that takes all that waits takes it in one go, however late it wakes.
class LoudnessMeterModuleRates : public ::testing::TestWithParam<double> {};

TEST_P (LoudnessMeterModuleRates, TheWorkerTakesEveryBatchWaitingInOneGo)
{
    const auto rate = GetParam();
    const auto frames = (size_t) (1.5 * rate) / LoudnessMeterModule::batchFrames * LoudnessMeterModule::batchFrames;
    auto signal = tone (rate, { { 1.5, -23.0 } });
    signal.resize (frames);

    LoudnessMeterModule meter;
    ASSERT_TRUE (meter.prepare (rate, 512));
    meter.pushSamples (signal.data(), signal.data(), (int) frames);
    ASSERT_TRUE (pumpUntil ([&] { return meter.getQueuedSamples() < 2 * LoudnessMeterModule::batchFrames; }));

    EXPECT_EQ (meter.getBatchTakes(), 1u) << "the worker took the waiting batches over several rounds";
    EXPECT_EQ (meter.getDroppedBlocks(), 0u);
    EXPECT_NEAR (meter.getReadings().integrated, -23.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P (HighRates, LoudnessMeterModuleRates, ::testing::Values (192000.0, 384000.0),
                          [] (const auto& p) { return std::to_string ((int) p.param); });

// A batch the worker was computing when the reset came must not show after it. The feeder keeps the
// worker busy with a backlog of loud audio and stops just before the reset, so nothing after the reset
// may read loud: the reset discards the backlog and no new audio arrives.
TEST_F (LoudnessMeterModuleTest, AResetIsNeverOverwrittenByABatchComputedBeforeIt)
{
    ASSERT_TRUE (meter.prepare (48000.0, 512));
    const auto loud = tone (48000.0, { { 1.0, -13.0 } });

    for (int round = 0; round < 30; ++round)
    {
        std::atomic<bool> feeding { true };
        std::thread feeder ([&]
        {
            for (size_t pos = 0; feeding.load(); pos = (pos + 512) % (loud.size() - 512))
                if (meter.getRingCapacity() - 1 - meter.getQueuedSamples() >= 1024)
                    meter.pushSamples (loud.data() + pos, loud.data() + pos, 512);
                else
                    std::this_thread::yield();
        });
        ASSERT_TRUE (pumpUntil ([this] { return meter.getReadings().momentary > -20.0f; }));
        feeding = false;
        feeder.join();

        meter.reset();
        const auto lookUntil = std::chrono::steady_clock::now() + 3ms;
        auto loudestAfterReset = -1000.0f;
        while (std::chrono::steady_clock::now() < lookUntil)
        {
            const auto r = meter.getReadings();
            loudestAfterReset = std::max ({ loudestAfterReset, r.momentary, r.integrated, r.truePeakL });
        }
        EXPECT_LE (loudestAfterReset, -60.0f) << round;
    }
}
