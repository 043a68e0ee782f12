/*
 * Checks the latency reported to the host and the dry path that has to match it. The latency tests
 * follow the look-ahead parameters through preparation, audio blocks and the message thread's
 * work. The ring tests compare delayed blocks with a plain sample-by-sample model, and the bypass
 * tests then expect the processor's dry output to be the input delayed by exactly the reported
 * latency, with a hold and a linear fade on the way back. The last groups cover block peaks,
 * non-finite input and load figures, including a clear from another thread.
 */
#include "ChainTestSupport.h"

#include "processor/chain/BypassCrossfade.h"
#include "processor/chain/BypassLatencyRing.h"
#include "processor/chain/ChainLoadStatistics.h"
#include "processor/chain/ChainMath.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

using namespace chaintest;

//==============================================================================
struct LatencyCase
{
    // family is the value given to typeLimiter1Slot1 and lookaheadId the look-ahead parameter that
    // belongs to that family. expected is in samples at the given rate.
    const char* name;
    double rate;
    int family;
    const char* lookaheadId;
    float lookaheadMs;
    int expected;
};

class ReportedLatency : public ::testing::TestWithParam<LatencyCase> {};

TEST_P (ReportedLatency, IsTheStageOneLookaheadCappedAtFifteenMilliseconds)
{
    const auto& c = GetParam();
    IXENLimiterAudioProcessor processor;
    // The parameters are set before prepareToPlay(), so the latency can be read straight after it
    // without running any message-thread work.
    processor.getUpdateManager().updateParameter ("typeLimiter1Slot1", (float) c.family);
    processor.getUpdateManager().updateParameter (c.lookaheadId, c.lookaheadMs);
    processor.setRateAndBufferSizeDetails (c.rate, 512);
    processor.prepareToPlay (c.rate, 512);

    EXPECT_EQ (processor.getLatencySamples(), c.expected);
    EXPECT_EQ (processor.getReportedLatencySamples(), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Table, ReportedLatency, ::testing::Values (
    LatencyCase { "ixen_default_44k", 44100.0, 0, "lookaheadLimiter1Slot1", 0.68f, 30 },
    LatencyCase { "ixen_default_48k", 48000.0, 0, "lookaheadLimiter1Slot1", 0.68f, 33 },
    LatencyCase { "ixen_default_96k", 96000.0, 0, "lookaheadLimiter1Slot1", 0.68f, 65 },
    LatencyCase { "ixen_longest_44k", 44100.0, 0, "lookaheadLimiter1Slot1", 15.0f, 662 },
    LatencyCase { "ixen_longest_48k", 48000.0, 0, "lookaheadLimiter1Slot1", 15.0f, 720 },
    LatencyCase { "ixen_shortest", 48000.0, 0, "lookaheadLimiter1Slot1", 0.001f, 1 },
    LatencyCase { "simple_default_44k", 44100.0, 1, "lookaheadSimpleLimiter1Slot1", 0.3f, 13 },
    LatencyCase { "standard_default_96k", 96000.0, 2, "standardLookaheadL1S1", 1.2f, 115 },
    LatencyCase { "enhanced_default_48k", 48000.0, 3, "enhancedLookaheadL1S1", 0.62f, 30 },
    LatencyCase { "unknown_family_counts_as_ixen", 48000.0, 7, "lookaheadLimiter1Slot1", 1.0f, 48 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Every move of the look-ahead, back to an earlier value too, reaches the host, and only from the message thread.
TEST (ReportedLatency, AChangedLookaheadReachesTheHostFromTheMessageThread)
{
    auto processor = makePreparedProcessor (48000.0, 512);
    ASSERT_EQ (processor->getLatencySamples(), 33);
    // Read back from the live parameters, so the second step returns to exactly the value the
    // processor started with.
    const auto defaultLookaheadMs = processor->getUpdateManager().getLiveSnapshot().lookaheadLimiter1Slot1.load();

    struct Step
    {
        float lookaheadMs;
        int latency;
    };

    // The latency the host was last told. It lags one step behind the target until the pending
    // work has run.
    int reported = 33;
    for (const auto step : { Step { 2.0f, 96 }, Step { defaultLookaheadMs, 33 }, Step { 2.0f, 96 }, Step { 1.0f, 48 } })
    {
        SCOPED_TRACE (step.lookaheadMs);
        setParameter (*processor, "lookaheadLimiter1Slot1", step.lookaheadMs);
        auto buffer = makeSine (512, 48000.0, 440.0, -20.0f);
        // The audio blocks are what bring the new look-ahead into the target latency. The host's
        // figure must stay at the previous one meanwhile.
        processInBlocks (*processor, buffer, 64);
        EXPECT_EQ (processor->getTargetLatencySamples(), step.latency);
        EXPECT_EQ (processor->getLatencySamples(), reported);   // never from the audio thread

        // Does the message thread's share, after which the host's figure must equal the target.
        processor->runPendingChainWork();
        EXPECT_EQ (processor->getLatencySamples(), step.latency);
        reported = step.latency;
    }
}

TEST (ReportedLatency, ANoRateBypassRingSkipsItsLookaheadRoom)
{
    // The 662 is the longest look-ahead of 15 ms at 44100, as in the latency table. The total is
    // 66747 samples. At rate 0 that part vanishes and 66085 remain.
    EXPECT_EQ (BypassLatencyRing::lengthFor (44100.0, 512), 512 + 65572 + 662 + 1);
    EXPECT_EQ (BypassLatencyRing::lengthFor (0.0, 512), 512 + 65572 + 1);
}

//==============================================================================
TEST (BypassLatencyRing, WithoutDelayTheOutputIsTheInput)
{
    BypassLatencyRing ring;
    ring.prepare (2, 48000.0, 256);
    const auto input = makeSine (256, 48000.0, 440.0, -3.0f);
    ring.feed (input, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (ring.getDelayed().getSample (1, i), input.getSample (1, i));
}

TEST (BypassLatencyRing, ALatencyLongerThanTheRingIsClamped)
{
    BypassLatencyRing ring;
    // The smallest set-up: one channel, no look-ahead room and blocks of one sample.
    ring.prepare (1, 0.0, 1);
    juce::AudioBuffer<float> one (1, 1);
    one.setSample (0, 0, 1.0f);
    ring.feed (one, 1 << 30);
    // The clamped read lands on a cell still zero from preparation. A read without delay would
    // return the 1.0 just written, and an unclamped one would leave the ring.
    EXPECT_EQ (ring.getDelayed().getSample (0, 0), 0.0f);
}

// Every delay, near and past the longest one a block can be copied whole at, gives what a ring written and
// read one sample at a time gives, across the ring's end; so do blocks read back after blocks only written,
// which have no delayed block of their own.
TEST (BypassLatencyRing, DelayedBlocksMatchASampleBySampleRingAcrossTheWrap)
{
    // The ring's length is not a multiple of this, so the wrap falls inside a block and at a
    // different place on the second turn.
    constexpr int block = 1000;
    BypassLatencyRing ring;
    ring.prepare (2, 0.0, block);
    const auto length = ring.getLength();

    // With 0 each block is read back, with 3 some are only written. The delays sit on both sides
    // of length - block and go up to length - 1, the oldest sample the ring can hold.
    for (const auto writeOnlyEvery : { 0, 3 })
    for (const auto delay : { 0, 1, 733, length - block - 1, length - block, length - block + 1, length - 2, length - 1 })
    {
        SCOPED_TRACE (delay);
        SCOPED_TRACE (writeOnlyEvery);
        // Preparing again clears the ring, so each combination starts from silence like the
        // reference does.
        ring.prepare (2, 0.0, block);
        std::vector<float> reference ((size_t) length, 0.0f);
        int referenceWrite = 0;
        int stream = 0;

        // Enough blocks for two full turns of the ring and a little more, so samples from an
        // earlier turn would show up if they were read by mistake.
        for (int b = 0; b < 2 * length / block + 3; ++b)
        {
            juce::AudioBuffer<float> input (2, block);
            for (int i = 0; i < block; ++i)
            {
                // A rising count makes each sample unique and, starting at 1, different from the
                // cleared ring. The values stay far below the point where a float stops holding
                // whole numbers exactly. The second channel is negated so that mixed-up channels
                // are noticed.
                input.setSample (0, i, (float) (stream + i + 1));
                input.setSample (1, i, -(float) (stream + i + 1));
            }

            // With 3, blocks 1, 4, 7 and so on are written only. The first half of the condition
            // also keeps the modulo from dividing by zero.
            const auto readBack = writeOnlyEvery == 0 || b % writeOnlyEvery != 1;
            ring.feed (input, delay, readBack);
            ASSERT_EQ (ring.hasDelayedBlock (block), readBack) << "block " << b;

            for (int i = 0; i < block; ++i)
            {
                reference[(size_t) referenceWrite] = input.getSample (0, i);
                // The sample is stored before it is read, so a delay of 0 returns the sample
                // itself. Adding length keeps the index from going negative: at write position 0 a
                // delay of 1 reads index length - 1.
                const auto expected = reference[(size_t) ((referenceWrite - delay + length) % length)];
                referenceWrite = (referenceWrite + 1) % length;

                // Skipped only after the reference has been written and moved on, so the model
                // stays in step with the ring through write-only blocks.
                if (! readBack)
                    continue;

                ASSERT_EQ (ring.getDelayed().getSample (0, i), expected) << "block " << b << " sample " << i;
                ASSERT_EQ (ring.getDelayed().getSample (1, i), -expected) << "block " << b << " sample " << i;
            }

            stream += block;
        }
    }
}

//==============================================================================
class BypassTest : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int block = 512;

    void SetUp() override
    {
        processor = makePreparedProcessor (rate, block);
        // Prepared exactly like the first, so a test can run it without bypass and use its output
        // as the processed signal.
        reference = makePreparedProcessor (rate, block);
        latency = processor->getReportedLatencySamples();
    }

    float delayedInput (const juce::AudioBuffer<float>& input, int channel, int i) const
    {
        // The ring starts silent, so the first latency samples are zeros. At a latency of 33,
        // output sample 33 is input sample 0.
        return i >= latency ? input.getSample (channel, i - latency) : 0.0f;
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor, reference;
    int latency = 0;
};

TEST_F (BypassTest, BypassGivesTheInputDelayedByTheReportedLatency)
{
    setParameter (*processor, "bypass", 1.0f);
    setParameter (*processor, "drive", 12.0f);   // would change the signal if anything but the dry path ran
    const auto input = makeNoiseBursts (block * 20, rate, 6.0f);
    auto output = input;
    processInBlocks (*processor, output, block);

    // Exact equality, since the dry path must hand samples through without any arithmetic that
    // changes them.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), delayedInput (input, c, i)) << "channel " << c << " sample " << i;
}

TEST_F (BypassTest, HostBypassKeepsTheSameRingRunning)
{
    const auto input = makeSine (block * 10, rate, 250.0, -12.0f);
    auto output = input;
    juce::MidiBuffer midi;

    for (int b = 0; b < 10; ++b)
    {
        // Refers to the output's own memory, so each call works in place on its stretch of the
        // signal.
        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), 2, b * block, block);
        if (b < 5)
            processor->processBlock (piece, midi);
        else
            processor->processBlockBypassed (piece, midi);
    }

    // The first samples of block 5 are input from block 4, which went through processBlock(). They
    // are right only if normal processing feeds the same ring as the host's bypass.
    for (int i = 5 * block; i < output.getNumSamples(); ++i)
        ASSERT_EQ (output.getSample (0, i), delayedInput (input, 0, i)) << "sample " << i;
}

TEST_F (BypassTest, SwitchingBypassOffHoldsTheDryThenFadesLinearlyIntoTheProcessed)
{
    // Quiet enough that the chain is idle: the processed signal of a processor that never bypassed is the
    // reference for the fade.
    const auto input = makeSine (block * 12, rate, 330.0, -20.0f);
    auto output = input;
    auto processed = input;
    // Blocks 0 to 2 are bypassed and the switch takes effect from sample 3 * 512 = 1536.
    const int offBlock = 3;

    processInBlocks (*processor, output, block, [&] (int index) { setParameter (*processor, "bypass", index < offBlock ? 1.0f : 0.0f); });
    processInBlocks (*reference, processed, block);

    // At 48000 samples a second the hold is 20 ms and the fade 50 ms.
    const auto hold = 960, fade = 2400, start = offBlock * block;
    ASSERT_EQ (BypassCrossfade::holdLengthFor (rate), hold);
    ASSERT_EQ (BypassCrossfade::fadeLengthFor (rate), fade);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            // Position relative to the switch. The first faded sample, k = 960, has weight 1 /
            // 2400, and the last, k = 3359, has weight 1 and is fully processed, so the fade joins
            // the processed signal without a step.
            const auto k = i - start;
            const auto dry = delayedInput (input, c, i);
            float expected;

            if (k < 0 || k < hold)
                expected = dry;
            else if (k < hold + fade)
                expected = std::lerp (dry, processed.getSample (c, i), (float) (k - hold + 1) / (float) fade);
            else
                expected = processed.getSample (c, i);

            ASSERT_EQ (output.getSample (c, i), expected) << "channel " << c << " sample " << i << " (" << k << " after the switch)";
        }

    // The block structure: the fade starts at sample 448 of the second block after the switch and ends
    // inside the seventh.
    EXPECT_EQ ((start + hold) % block, 448);
    // The last faded sample is 3359 samples after the switch, and 3359 / 512 is 6 in whole blocks,
    // the seventh block counted from 0.
    EXPECT_EQ ((hold + fade - 1) / block, 6);
}

TEST_F (BypassTest, SwitchingBypassOnDuringTheFadeCancelsItAndOffAgainRestartsTheHold)
{
    const auto input = makeSine (block * 12, rate, 330.0, -20.0f);
    auto output = input;
    // Bypass is off for blocks 1 to 3, which is 1536 samples: the hold of 960 and then 576 samples
    // of fade. Block 4 therefore switches it on again in mid-fade.
    const std::array<float, 12> bypassPerBlock { 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 };
    processInBlocks (*processor, output, block, [&] (int index) { setParameter (*processor, "bypass", bypassPerBlock[(size_t) index]); });

    // Block 4 is bypassed again: dry. Block 5 starts a new hold of 960 samples: dry up to sample 5 * 512 + 959.
    for (int i = 4 * block; i < 5 * block + 960; ++i)
        ASSERT_EQ (output.getSample (0, i), delayedInput (input, 0, i)) << "sample " << i;
    // 1500 samples after the second switch the new fade has run for 540 samples, so the processed
    // signal must already be mixed in.
    EXPECT_NE (output.getSample (0, 5 * block + 1500), delayedInput (input, 0, 5 * block + 1500));
}

//==============================================================================
TEST (BlockStatistics, CountsClipsOncePerBlockAndLatchesASilenceThatFollowsAudibleInput)
{
    auto processor = makePreparedProcessor (48000.0, 512);
    // Opens the diagnostics, as in the load statistics test further down.
    setParameter (*processor, "nav4_button", 1.0f);
    setParameter (*processor, "output", 12.0f);   // everything over 0 dBFS after the limiter
    auto loud = makeSine (512 * 3, 48000.0, 1000.0, 0.0f);
    processInBlocks (*processor, loud, 512);

    const auto& stats = processor->getBlockStatistics();
    // Many samples in each block go over full scale, but the count rises by one for each of the
    // three blocks.
    EXPECT_EQ (stats.clipCount.load(), 3u);
    EXPECT_TRUE (stats.glitchDetected.load());
    EXPECT_EQ (stats.processedBlockCount.load(), 3u);

    setParameter (*processor, "output", -100.0f);   // output gain 0: silence while the input is audible
    auto more = makeSine (512 * 3, 48000.0, 1000.0, 0.0f);
    processInBlocks (*processor, more, 512);

    EXPECT_TRUE (stats.silenceWithInputLatched.load());
    // Three loud blocks went before, so the first silent one is number 4, counted from 1. All
    // three silent blocks form one run and so one dropout.
    EXPECT_EQ (stats.silenceEventBlockIndex.load(), 4u);
    EXPECT_EQ (stats.consecutiveSilentBlocks.load(), 3u);
    EXPECT_EQ (stats.dropoutCount.load(), 1u);
}

// The block peak against the library's magnitude search, for lengths around the eight-sample step of its
// pass, with the loudest sample in the last full step, in the tail, negative, or on the second channel.
TEST (BlockStatistics, ThePeakIsTheLargestMagnitudeOfEveryChannelWhereverItLies)
{
    struct Case
    {
        // index is where the loudest sample is put, in the given channel of a buffer of the given
        // length.
        int length, channel, index;
        float value;
    };

    // Length 7 has no full step of eight and 33 leaves a tail of one sample. For length 517 the
    // tail begins at 512, so index 515 lies in it, while index 47 of 48 is the last sample of the
    // last full step.
    for (const auto& c : { Case { 1, 0, 0, -0.5f }, Case { 7, 1, 6, 0.75f }, Case { 8, 0, 7, -0.9f }, Case { 9, 1, 8, 0.3f },
                           Case { 16, 1, 15, -0.25f }, Case { 33, 0, 32, -1.5f }, Case { 64, 1, 3, 2.0f }, Case { 517, 0, 515, 0.5f },
                           Case { 32, 0, 21, -0.8f }, Case { 32, 1, 26, 0.6f }, Case { 48, 0, 47, 0.7f }, Case { 27, 1, 22, -0.4f },
                           Case { 30, 0, 29, 1.25f } })
    {
        juce::AudioBuffer<float> buffer (2, c.length);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.length; ++i)
                buffer.setSample (ch, i, 0.01f * (float) ((i * 7 + ch * 3) % 5 - 2));
        // The background reaches at most 0.02 in magnitude, so the planted sample is the peak in
        // each case.
        buffer.setSample (c.channel, c.index, c.value);

        EXPECT_EQ (BlockStatistics::peakOf (buffer), std::abs (c.value)) << "length " << c.length << " index " << c.index;
        EXPECT_EQ (BlockStatistics::peakOf (buffer), buffer.getMagnitude (0, c.length)) << "length " << c.length;
    }

    juce::AudioBuffer<float> cleared (2, 64);
    cleared.clear();
    EXPECT_EQ (BlockStatistics::peakOf (cleared), 0.0f);
    // A buffer without channels has nothing to read and must still give 0.
    EXPECT_EQ (BlockStatistics::peakOf (juce::AudioBuffer<float> (0, 64)), 0.0f);
}

// The input scan against peakOf() and std::isfinite for one awkward sample in the vector part, in the tail
// or on a channel past the checked ones, whose samples count for the peak only.
TEST (BlockStatistics, TheInputScanFindsEveryNonFiniteSampleOfTheCheckedChannels)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        int length, channel, index;
        float value;
        // How many channels, counted from the first, are tested for non-finite samples.
        int checkedChannels;
    };

    // The case with 0.75 is finite and checks against false alarms. Cases whose channel is not
    // below checkedChannels, such as channel 1 with 1 checked, must be reported as finite although
    // they hold a NaN or infinity.
    for (const auto& c : { Case { 1, 0, 0, nan, 2 }, Case { 7, 1, 6, -inf, 2 }, Case { 8, 0, 3, nan, 2 }, Case { 16, 1, 9, inf, 2 },
                           Case { 17, 0, 16, inf, 2 }, Case { 64, 1, 40, nan, 1 }, Case { 64, 1, 40, inf, 1 }, Case { 33, 0, 5, 0.75f, 2 },
                           Case { 512, 2, 300, nan, 2 }, Case { 512, 0, 511, -inf, 3 }, Case { 24, 1, 23, nan, 0 },
                           Case { 45, 0, 6, -inf, 1 }, Case { 31, 0, 13, nan, 2 }, Case { 30, 1, 27, inf, 2 } })
    {
        juce::AudioBuffer<float> buffer (3, c.length);
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < c.length; ++i)
                buffer.setSample (ch, i, 0.01f * (float) ((i * 7 + ch * 3) % 5 - 2));
        buffer.setSample (c.channel, c.index, c.value);

        const auto scan = BlockStatistics::scanInput (buffer, c.checkedChannels);
        const auto expectFinite = std::isfinite (c.value) || c.channel >= c.checkedChannels;
        EXPECT_EQ (scan.finite, expectFinite) << "length " << c.length << " channel " << c.channel << " index " << c.index;
        // The comparison would fail if either side returned NaN, since NaN equals nothing. An
        // awkward sample must therefore leave a comparable peak, and the same one in both
        // functions.
        EXPECT_EQ (scan.peak, BlockStatistics::peakOf (buffer)) << "length " << c.length << " index " << c.index;
    }

    juce::AudioBuffer<float> cleared (2, 64);
    cleared.clear();
    EXPECT_EQ (BlockStatistics::scanInput (cleared, 2).peak, 0.0f);
    EXPECT_TRUE (BlockStatistics::scanInput (cleared, 2).finite);
}

// NaN and infinite input samples reach neither the dry path nor the output, and the block is counted.
TEST_F (BypassTest, NonFiniteInputSamplesLeaveTheDryPathAsZeros)
{
    setParameter (*processor, "bypass", 1.0f);
    auto input = makeSine (block * 4, rate, 250.0, -12.0f);
    // The two bad samples lie in different blocks and channels, which is why two blocks are
    // counted at the end.
    input.setSample (0, block + 3, std::numeric_limits<float>::quiet_NaN());
    input.setSample (1, 2 * block + 500, -std::numeric_limits<float>::infinity());
    auto output = input;
    processInBlocks (*processor, output, block);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto dry = i >= latency ? input.getSample (c, i - latency) : 0.0f;
            // Expected is the delayed input with a zero only where the bad sample was. Its
            // neighbours in the same block must come through unchanged.
            ASSERT_EQ (output.getSample (c, i), std::isfinite (dry) ? dry : 0.0f) << "channel " << c << " sample " << i;
        }

    EXPECT_EQ (processor->getBlockStatistics().nonFiniteInputBlocks.load(), 2u);
}

// Through the limiter, a NaN or infinite input sample acts as silence: the output is to the bit that of the
// same input with zeros in their place, in whichever block and channel they lie.
TEST (ProcessorNonFiniteInput, ActsAsSilenceInTheLimiter)
{
    auto input = makeNoiseBursts (512 * 6, 48000.0, 6.0f);
    auto zeroed = input;
    // Channel and sample index of each fault, including the last sample of block 2 and the first
    // of block 4. Even indices get NaN and odd ones negative infinity, so both kinds occur twice.
    const std::pair<int, int> faults[] = { { 0, 3 }, { 1, 512 + 100 }, { 0, 2 * 512 + 511 }, { 1, 4 * 512 } };

    for (const auto& [channel, index] : faults)
    {
        input.setSample (channel, index, index % 2 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                        : -std::numeric_limits<float>::infinity());
        zeroed.setSample (channel, index, 0.0f);
    }

    // The signal is 3072 samples long, so blocks of 7 leave a last piece of 6. The faults then
    // fall at other places within their blocks than they do at 512.
    for (const auto blockSize : { 512, 64, 7 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
        // New processors for each block size, so neither carries state over from the previous run.
        auto withFaults = makePreparedProcessor (48000.0, 512);
        auto reference = makePreparedProcessor (48000.0, 512);
        auto output = input, expected = zeroed;
        processInBlocks (*withFaults, output, blockSize);
        processInBlocks (*reference, expected, blockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
    }
}

TEST (ChainLoadStatistics, PublishOnlyWhileTheDiagnosticsDrawerIsOpen)
{
    auto processor = makePreparedProcessor (48000.0, 512);
    auto buffer = makeNoiseBursts (512 * 4, 48000.0, 6.0f);
    processInBlocks (*processor, buffer, 512);
    auto& load = processor->getLoadStatistics();
    // Four blocks have been processed by now, yet nothing may be published while the diagnostics
    // are closed.
    EXPECT_EQ (load.cpuLoadPercent.load(), 0.0);
    EXPECT_EQ (load.cpuLoadHistoryIndex.load(), 0);

    setParameter (*processor, "nav4_button", 1.0f);
    auto one = makeNoiseBursts (512, 48000.0, 6.0f);
    processInBlocks (*processor, one, 512);
    // Opening them is enough for the next block to be measured, and that block takes the first
    // place in the history.
    EXPECT_GT (load.cpuLoadPercent.load(), 0.0);
    EXPECT_DOUBLE_EQ (load.cpuLoadMeanPercent.load(), load.cpuLoadPercent.load() / 100.0);   // 99 entries still 0
    EXPECT_EQ (load.cpuLoadHistoryIndex.load(), 1);
}

// The drawer's reset comes from the message thread while the audio thread measures: the published figures
// are zero at once, and the audio thread's own history starts over at its next measured block, so the
// mean then holds that block alone.
TEST (ChainLoadStatistics, AClearFromAnotherThreadTakesEffectAtOnceAndAtTheNextBlock)
{
    ChainLoadStatistics load;

    for (int i = 0; i < 5; ++i)
    {
        load.startBlock();
        // 64 samples at 48000 last about 1.33 ms, so a sleep of 1 ms gives a load well above zero.
        juce::Thread::sleep (1);   // measurable blocks
        load.finishBlock (64, 48000.0);
    }

    ASSERT_EQ (load.cpuLoadHistoryIndex.load(), 5);
    // The fifth measurement. Its place is checked again after the clear.
    ASSERT_GT (load.getHistoryEntry (4), 0.0);

    std::thread drawer ([&] { load.clearPeakAndHistory(); });
    // Joined before anything is read, so the zeros checked next come from the clear alone, with no
    // block measured in between.
    drawer.join();

    EXPECT_EQ (load.cpuLoadHistoryIndex.load(), 0);
    EXPECT_EQ (load.cpuLoadPeakPercent.load(), 0.0);
    for (int i = 0; i < ChainLoadStatistics::historyLength; ++i)
        EXPECT_EQ (load.getHistoryEntry (i), 0.0) << i;

    load.startBlock();
    juce::Thread::sleep (1);
    load.finishBlock (64, 48000.0);

    EXPECT_EQ (load.cpuLoadHistoryIndex.load(), 1);
    EXPECT_GT (load.getHistoryEntry (0), 0.0);
    // Would show the old fifth measurement if the measuring side had written its former history
    // back.
    EXPECT_EQ (load.getHistoryEntry (4), 0.0);
    // The mean is taken over the full history length even when only one entry is filled, so a
    // single block contributes its share and the rest count as zero.
    EXPECT_DOUBLE_EQ (load.cpuLoadMeanPercent.load(), load.getHistoryEntry (0) / ChainLoadStatistics::historyLength);
}
