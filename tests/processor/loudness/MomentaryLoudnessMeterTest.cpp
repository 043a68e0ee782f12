/*
 * Tests the block-by-block momentary meter, which reports the loudness of the last four 100 ms
 * hops and -100 until those are complete. Most tests prepare a meter and pass signals through
 * feed, whose repeated calls on one meter continue the same measurement. Others cover resets
 * requested from another thread, use before prepare and after release, and buffer input. The last
 * two demand bit-exact results, first against a plain scalar reference and then between measuring
 * two meters together and each alone.
 */
#include "LoudnessTestSignals.h"

#include "processor/loudness/KWeighting.h"
#include "processor/loudness/MomentaryLoudnessMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include <string>
#include <thread>

using IXEN_LoudnessMomentary::MomentaryLoudnessMeter;
using namespace loudness_test;

namespace
{
float feed (MomentaryLoudnessMeter& meter, const std::vector<float>& left, const std::vector<float>* right = nullptr,
            int blockSize = 512)
{
    // Starts from the meter's present value, so an empty signal returns that. Otherwise the result
    // is the value after the last block, which may be shorter than blockSize.
    auto value = meter.getCurrentValue();
    for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
    {
        const auto n = (int) std::min ((size_t) blockSize, left.size() - start);
        value = meter.processSamples (left.data() + start, right != nullptr ? right->data() + start : nullptr, n);
    }
    return value;
}
} // namespace

// Full-scale 997 Hz sine: 0 LUFS on both channels, -3.01 on one. The K-weighting is designed for the
// rate in use, also for rates outside the usual list.
struct MomentaryCalibration
{
    double rate;
    bool bothChannels;
    float expected;
};

class MomentaryLoudnessMeterCalibration : public ::testing::TestWithParam<MomentaryCalibration> {};

TEST_P (MomentaryLoudnessMeterCalibration, FullScaleSineReadsItsLevel)
{
    const auto& c = GetParam();
    MomentaryLoudnessMeter meter;
    meter.prepare (c.rate);
    const auto left = sine ((int) c.rate, 997.0 / c.rate, 1.0, 0.0);
    // The silent channel is passed explicitly, as a null right channel would be measured as a copy
    // of the left.
    const std::vector<float> silence (left.size(), 0.0f);
    EXPECT_NEAR (feed (meter, left, c.bothChannels ? &left : &silence), c.expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Rates, MomentaryLoudnessMeterCalibration,
                          ::testing::Values (MomentaryCalibration { 48000.0, true, 0.0f },
                                             MomentaryCalibration { 48000.0, false, -3.01f },
                                             MomentaryCalibration { 44100.0, true, 0.0f },
                                             MomentaryCalibration { 96000.0, true, 0.0f },
                                             MomentaryCalibration { 384000.0, true, 0.0f },
                                             MomentaryCalibration { 32000.0, true, 0.0f },
                                             MomentaryCalibration { 50000.0, true, 0.0f },
                                             MomentaryCalibration { 88200.0, false, -3.01f }),
                          [] (const auto& p)
                          {
                              return std::to_string ((int) p.param.rate)
                                     + (p.param.bothChannels ? "_stereo" : "_one_channel");
                          });

TEST (MomentaryLoudnessMeter, Ebu3341TonesAndFourHundredMillisecondPeriods)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        for (auto level : { -23.0, -33.0 })
        {
            MomentaryLoudnessMeter meter;
            meter.prepare (rate);
            EXPECT_NEAR (feed (meter, tone (rate, { { 20.0, level } })), level, 0.1) << rate;
        }

        MomentaryLoudnessMeter meter;
        meter.prepare (rate);
        const auto period = tone (rate, { { 0.18, -20.0 }, { 0.22, -30.0 } });
        // Fills the window first. Each period then lasts exactly four hops, so the value at its
        // end covers that period alone, and 0.18 s at -20 with 0.22 s at -30 average to about -23.
        feed (meter, tone (rate, { { 0.4, -20.0 } }));
        for (int i = 0; i < 25; ++i)
            EXPECT_NEAR (feed (meter, period, nullptr, (int) period.size()), -23.0, 0.1) << rate << " period " << i;
    }
}

TEST (MomentaryLoudnessMeter, FirstValueAfterFourHopsThenOncePerHop)
{
    const std::pair<double, int> cases[] { { 48000.0, 4800 }, { 44100.0, 4410 } };
    for (const auto& [rate, hop] : cases)
    {
        MomentaryLoudnessMeter meter;
        meter.prepare (rate);
        const auto signal = tone (rate, { { 1.0, -20.0 }, { 1.0, -40.0 } });
        std::vector<float> seen;
        // Feeding one frame at a time records the value after every frame: seen[i] is the reading
        // after i + 1 frames.
        for (size_t i = 0; i < signal.size(); ++i)
            seen.push_back (meter.processSamples (signal.data() + i, nullptr, 1));
        // At 48 kHz this covers indices 0 to 19198. Index 19199 completes the fourth hop and must
        // bring the first value.
        for (size_t i = 0; i + 1 < 4u * (size_t) hop; ++i)
            ASSERT_EQ (seen[i], -100.0f) << i;
        EXPECT_NE (seen[4u * (size_t) hop - 1], -100.0f);
        for (size_t i = 4u * (size_t) hop; i < seen.size(); ++i)
        {
            // The value may change only on the frame that completes a hop, where i + 1 is a
            // multiple of the hop length.
            if ((i + 1) % (size_t) hop != 0)
            {
                ASSERT_EQ (seen[i], seen[i - 1]) << "changed inside a hop at " << i;
            }
        }
    }
}

TEST (MomentaryLoudnessMeter, ValueDoesNotDependOnBlockSize)
{
    // The signal ends partway through a hop, and block lengths such as 1500 and 512 don't divide
    // the 4800-frame hop, so hops end inside blocks. The results must still match exactly.
    const auto signal = tone (48000.0, { { 1.0, -20.0 }, { 0.531, -27.0 } });
    std::vector<float> results;
    for (int block : { 1500, 512, 100, 1 })
    {
        MomentaryLoudnessMeter meter;
        meter.prepare (48000.0);
        results.push_back (feed (meter, signal, nullptr, block));
    }
    for (auto r : results)
        EXPECT_EQ (r, results.front());
}

TEST (MomentaryLoudnessMeter, NoSamplesOrNoLeftChannelReturnsTheLastValue)
{
    MomentaryLoudnessMeter meter;
    meter.prepare (48000.0);
    const auto value = feed (meter, tone (48000.0, { { 0.5, -23.0 } }));
    // A full-scale sample would raise the reading if either call measured it.
    const float sample = 1.0f;
    EXPECT_EQ (meter.processSamples (&sample, &sample, 0), value);
    EXPECT_EQ (meter.processSamples (nullptr, &sample, 1), value);
}

TEST (MomentaryLoudnessMeter, MissingRightChannelMeasuresTheLeftTwice)
{
    const auto signal = tone (48000.0, { { 1.0, -20.0 } });
    const std::vector<float> silence (signal.size(), 0.0f);
    MomentaryLoudnessMeter mono, oneSided;
    mono.prepare (48000.0);
    oneSided.prepare (48000.0);
    // Counting the left channel twice doubles the energy compared with a silent right channel, and
    // 10 log10 (2) is 3.01.
    EXPECT_NEAR (feed (mono, signal) - feed (oneSided, signal, &silence), 3.01f, 0.01f);
}

TEST (MomentaryLoudnessMeter, RateChangeRestartsTheMeasurement)
{
    MomentaryLoudnessMeter meter;
    meter.prepare (44100.0);
    EXPECT_NEAR (feed (meter, tone (44100.0, { { 1.0, -23.0 } })), -23.0f, 0.1f);

    meter.prepare (48000.0);
    EXPECT_EQ (meter.getCurrentValue(), -100.0f);
    // 0.39 s is just short of four hops, so a value here would mean that hops from the old rate
    // had survived. The next 0.02 s completes the window.
    EXPECT_EQ (feed (meter, tone (48000.0, { { 0.39, -23.0 } })), -100.0f);
    EXPECT_NEAR (feed (meter, tone (48000.0, { { 0.02, -23.0 } })), -23.0f, 0.1f);
}

TEST (MomentaryLoudnessMeter, InvalidRateIsTakenAs48kHz)
{
    // Zero, negative, NaN and infinite rates can't give a usable hop length or filter design.
    for (auto rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        MomentaryLoudnessMeter meter;
        meter.prepare (rate);
        EXPECT_EQ (meter.getSampleRate(), 48000.0);
    }
}

TEST (MomentaryLoudnessMeter, NonFiniteSamplesAreMeasuredAsSilence)
{
    MomentaryLoudnessMeter meter;
    meter.prepare (48000.0);
    auto signal = tone (48000.0, { { 1.0, -23.0 } });
    signal[10] = std::numeric_limits<float>::infinity();
    // Both disturbances end before frame 28800, where the final 400 ms window begins. The reading
    // can only be wrong if a non-finite value has stayed in the filter state or the energy sums.
    std::fill (signal.begin() + 20000, signal.begin() + 20200, std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR (feed (meter, signal), -23.0f, 0.1f);
    EXPECT_NEAR (feed (meter, tone (48000.0, { { 1.0, -33.0 } })), -33.0f, 0.1f);
}

TEST (MomentaryLoudnessMeter, ResetRequestFromAnotherThreadTakesEffectAtTheNextBlock)
{
    MomentaryLoudnessMeter meter;
    meter.prepare (48000.0);
    const auto loud = tone (48000.0, { { 1.0, -10.0 } });
    ASSERT_NEAR (feed (meter, loud), -10.0f, 0.1f);

    // Joining at once means the request is complete before the checks below, so the test doesn't
    // depend on timing. The test's own thread then plays the part of the audio thread.
    std::thread ([&meter] { meter.requestReset(); }).join();
    EXPECT_NEAR (meter.getCurrentValue(), -10.0f, 0.1f);   // nothing changes until the audio thread acts

    EXPECT_TRUE (meter.applyPendingReset());
    // The first call consumes the request, so a second one finds nothing to do.
    EXPECT_FALSE (meter.applyPendingReset());
    EXPECT_EQ (meter.getCurrentValue(), -100.0f);

    // The window starts again: no trace of the loud audio once four hops of quiet audio have passed.
    EXPECT_NEAR (feed (meter, tone (48000.0, { { 0.4, -33.0 } })), -33.0f, 0.1f);
}

TEST (MomentaryLoudnessMeter, PendingResetIsCarriedOutBeforeMeasuring)
{
    MomentaryLoudnessMeter meter;
    meter.prepare (48000.0);
    feed (meter, tone (48000.0, { { 1.0, -10.0 } }));
    meter.requestReset();
    // Three hops after a restart are too few for a value. Had the request been ignored, the full
    // window would still read about -10.
    EXPECT_EQ (feed (meter, tone (48000.0, { { 0.3, -10.0 } })), -100.0f);
}

TEST (MomentaryLoudnessMeter, ReleaseAndUnpreparedUse)
{
    MomentaryLoudnessMeter meter;
    EXPECT_FALSE (meter.isInitialised());
    EXPECT_EQ (meter.getSampleRate(), 48000.0);
    // With no prepare before it, the meter starts at its default rate of 48 kHz, which is the rate
    // this tone is made for.
    EXPECT_NEAR (feed (meter, tone (48000.0, { { 1.0, -23.0 } })), -23.0f, 0.1f);   // starts on first use
    EXPECT_TRUE (meter.isInitialised());

    meter.release();
    EXPECT_FALSE (meter.isInitialised());
    EXPECT_EQ (meter.getCurrentValue(), -100.0f);
}

TEST (MomentaryLoudnessMeter, BufferFeedingUsesChannelZeroTwiceForMono)
{
    const auto signal = tone (48000.0, { { 1.0, -20.0 } });
    juce::AudioBuffer<float> mono (1, (int) signal.size()), empty (0, 512);
    mono.copyFrom (0, 0, signal.data(), (int) signal.size());

    MomentaryLoudnessMeter fromBuffer, fromPointers;
    fromBuffer.prepare (48000.0);
    fromPointers.prepare (48000.0);
    // The whole signal goes in as one block on both sides, and the pointer version gets the left
    // channel as its right one too, so the two results must be identical.
    EXPECT_EQ (fromBuffer.processBuffer (mono), feed (fromPointers, signal, &signal, (int) signal.size()));
    // A buffer without channels leaves the value as it was.
    EXPECT_EQ (fromBuffer.processBuffer (empty), fromBuffer.getCurrentValue());
}

namespace
{
// The momentary value worked out one frame and one channel at a time, straight from the K-weighting
// sections: four hops of a tenth of a second, each channel's squares divided by the window length.
class FrameByFrameMomentary
{
public:
    // The hop is a whole number of frames, 4800 at 48 kHz and 4410 at 44.1 kHz, and at least 1.
    // The factors are part of the exact comparison: replacing 3.999999999999999 by 4 would alter
    // the last bits of windowLength, by which every square is divided.
    explicit FrameByFrameMomentary (double rate)
        : filters (KWeighting::design (rate)), hopLength (std::max (1.0, std::floor (0.10000000000000003 * rate))),
          windowLength (hopLength * 3.999999999999999)
    {
    }

    // Filters one stereo frame, adds its energy to the current hop and returns the latest value,
    // which changes only when a hop is complete.
    float push (float left, float right)
    {
        const float in[2] { left, right };
        for (int c = 0; c < 2; ++c)
        {
            // Each channel has four state values: the first two belong to the pre-filter and the
            // other two to the high-pass, which takes the pre-filter's output.
            const auto a = KWeighting::processSection (filters.preFilter, (double) in[c], state[c]);
            const auto w = KWeighting::processSection (filters.highPass, a, state[c] + 2);
            // Dividing each square by the window length makes the sum of four hops the mean square
            // of the window. Dividing once at the end would round differently and could break the
            // exact match.
            hopEnergy[c] += w * w / windowLength;
        }

        if (++samplesInHop >= hopLength)
        {
            // The four slots form a ring, so from the fifth hop on this overwrites the oldest one
            // and the window moves forward by one hop.
            slots[slot][0] = hopEnergy[0];
            slots[slot][1] = hopEnergy[1];
            slot = (slot + 1) % 4;
            hopEnergy[0] = hopEnergy[1] = 0.0;
            samplesInHop = 0.0;
            if (++hops >= 4)
            {
                auto total = 0.0;
                // Slots are added in storage order and not by age, and left and right are summed
                // first. With floating point the order can affect the last bits.
                for (const auto& e : slots)
                    total += e[0] + e[1];
                // A window without energy reads -100, which avoids the logarithm of zero. For a
                // full-scale 997 Hz sine on both channels, the -0.691 cancels the gain of the
                // K-weighting and the result is 0.
                value = total > 0.0 ? (float) (10.0 * std::log10 (total) - 0.691) : -100.0f;
            }
        }
        return value;
    }

private:
    KWeighting::Coefficients filters;
    double state[2][4] {};
    double hopLength, windowLength, samplesInHop = 0.0;
    double hopEnergy[2] {}, slots[4][2] {};
    int slot = 0, hops = 0;
    float value = -100.0f;
};
} // namespace

// The meter filters both channels side by side; every value it reports must be the one-channel-at-a-time
// result to the bit, whatever the rate (published, designed or unlisted coefficients) and the block size.
TEST (MomentaryLoudnessMeter, EqualsFrameByFrameChannelByChannelFilteringExactly)
{
    for (auto rate : { 48000.0, 44100.0, 32000.0 })
    {
        // Left and right differ in level and content, so a swapped or shared channel state shows.
        const auto left = tone (rate, { { 0.7, -18.0 }, { 0.6, -31.0 } }, 997.0);
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-0.05f, 0.05f);
        std::vector<float> right (left.size());
        for (auto& sample : right)
            sample = noise (random);

        // 512 is a usual block size, 7 gives many short blocks and 1300 is longer than 512 frames.
        for (int block : { 512, 7, 1300 })
        {
            MomentaryLoudnessMeter meter;
            meter.prepare (rate);
            FrameByFrameMomentary reference (rate);
            for (size_t start = 0; start < left.size(); start += (size_t) block)
            {
                const auto n = (int) std::min ((size_t) block, left.size() - start);
                // The reference runs frame by frame through the same block, and its value after
                // the last frame is what the meter must return for the block.
                auto expected = 0.0f;
                for (int i = 0; i < n; ++i)
                    expected = reference.push (left[start + (size_t) i], right[start + (size_t) i]);
                ASSERT_EQ (meter.processSamples (left.data() + start, right.data() + start, n), expected)
                    << rate << " Hz, blocks of " << block << ", at frame " << start;
            }
        }
    }
}

// Two meters measured in one pass read exactly what each reads alone: their states never mix, whatever the
// channel counts, block lengths (over 512 frames too), non-finite samples or pending resets.
TEST (MomentaryLoudnessMeter, TwoMetersInOnePassReadWhatEachReadsAlone)
{
    struct Case
    {
        const char* name;
        int firstChannels, secondChannels, blockSize, secondBlockSize;
        bool resetSecondMidway;
    };
    const Case cases[] = {
        { "stereo pair, 512", 2, 2, 512, 512, false },
        { "long blocks", 2, 2, 1300, 1300, false },
        { "odd blocks, mono second", 2, 1, 37, 37, false },
        { "unequal lengths", 2, 2, 512, 256, false },
        { "reset of one", 2, 2, 480, 480, true },
    };

    // The level drops by 15 dB partway, so the values keep changing and a stale reading would
    // show.
    const auto programme = tone (48000.0, { { 0.6, -14.0 }, { 0.8, -29.0 } }, 997.0);
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.2f, 0.2f);
    std::vector<float> other (programme.size());
    for (auto& sample : other)
        sample = noise (random);
    // other is the right channel of the first meter and the left channel of the second, so both
    // have to cope with the non-finite samples.
    other[5000] = std::numeric_limits<float>::quiet_NaN();
    other[9000] = std::numeric_limits<float>::infinity();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MomentaryLoudnessMeter together[2], alone[2];
        for (auto* meter : { &together[0], &together[1], &alone[0], &alone[1] })
            meter->prepare (48000.0);

        // Copies frames from start on into as many channels as the buffer has. A mono buffer gets
        // only the signal passed as left.
        const auto fill = [] (juce::AudioBuffer<float>& b, const std::vector<float>& left, const std::vector<float>& right, size_t start)
        {
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.setSample (ch, i, (ch == 0 ? left : right)[start + (size_t) i]);
        };

        juce::AudioBuffer<float> first (c.firstChannels, c.blockSize), second (c.secondChannels, c.secondBlockSize);
        // Taking one block length off first keeps every read inside the signals. This relies on
        // secondBlockSize being no larger than blockSize, as it is in each case above.
        const auto blocks = (programme.size() - (size_t) c.blockSize) / (size_t) c.blockSize;
        for (size_t block = 0; block < blocks; ++block)
        {
            const auto start = block * (size_t) c.blockSize;
            fill (first, programme, other, start);
            // The second buffer has the two signals swapped, so any state shared between the
            // meters changes a reading.
            fill (second, other, programme, start);

            // Both copies of the second meter get the request before the same block, so they
            // should restart together while the first meter carries on undisturbed.
            if (c.resetSecondMidway && block == blocks / 2)
            {
                together[1].requestReset();
                alone[1].requestReset();
            }

            MomentaryLoudnessMeter::processBuffers (together[0], first, together[1], second);
            alone[0].processBuffer (first);
            alone[1].processBuffer (second);
            ASSERT_EQ (together[0].getCurrentValue(), alone[0].getCurrentValue()) << "block " << block;
            ASSERT_EQ (together[1].getCurrentValue(), alone[1].getCurrentValue()) << "block " << block;
        }
        // Guards against an empty success: meters that never measured would also agree, both at
        // -100. Even after the reset, enough blocks follow to fill the window again.
        EXPECT_GT (together[0].getCurrentValue(), -100.0f);
        EXPECT_GT (together[1].getCurrentValue(), -100.0f);
    }
}
