/*
 * Compares the two-stream momentary loudness step with simpler references that it must match bit
 * for bit. Each test cuts generated streams into blocks, advances two pairs of states side by side
 * and compares them after each block. In the first test the reference is the one-stream step; in
 * the second it is the two-stream step without a window, plus a window of squares kept by hand.
 * Both tests run with the vector paths switched on and off.
 */
#include "processor/loudness/LoudnessMomentary.h"
#include "support/ScopedVectorPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace IXEN_LoudnessMomentary;

namespace
{
// Bit for bit: the filter states of every set, the open hop, the slots and the reading.
::testing::AssertionResult sameState (const MomentaryLoudnessState& a, const MomentaryLoudnessState& b)
{
    // Both lists keep the same order, so the index in a failure message names one set.
    // Coefficients and gains are not compared, only the filter memory.
    const KWeightingFilterSet* setsA[] = { &a.filterSet44100,  &a.filterSet48000,  &a.filterSet88200,
                                           &a.filterSet96000,  &a.filterSet176400, &a.filterSet192000,
                                           &a.filterSet352800, &a.filterSet384000, &a.filterSetOtherRate };
    const KWeightingFilterSet* setsB[] = { &b.filterSet44100,  &b.filterSet48000,  &b.filterSet88200,
                                           &b.filterSet96000,  &b.filterSet176400, &b.filterSet192000,
                                           &b.filterSet352800, &b.filterSet384000, &b.filterSetOtherRate };
    // memcmp rather than == because the streams hold NaN and infinity: NaNs with the same bits
    // must pass, and 0.0 against -0.0 must fail.
    for (size_t i = 0; i < std::size (setsA); ++i)
        if (std::memcmp (setsA[i]->filterState, setsB[i]->filterState, sizeof setsA[i]->filterState) != 0)
            return ::testing::AssertionFailure() << "filter state of set " << i;

    if (std::memcmp (a.hopEnergy, b.hopEnergy, sizeof a.hopEnergy) != 0)
        return ::testing::AssertionFailure() << "open hop energy";
    if (std::memcmp (a.slotEnergy, b.slotEnergy, sizeof a.slotEnergy) != 0)
        return ::testing::AssertionFailure() << "slot energies";
    if (a.samplesInHop != b.samplesInHop || a.slotIndex != b.slotIndex || a.hopsCompleted != b.hopsCompleted)
        return ::testing::AssertionFailure() << "hop position";
    if (std::memcmp (&a.momentary, &b.momentary, sizeof a.momentary) != 0)
        return ::testing::AssertionFailure() << "reading " << a.momentary << " vs " << b.momentary;
    return ::testing::AssertionSuccess();
}

KWeightingFilterSet& setFor (MomentaryLoudnessState& s, double rate)
{
    // Knows just the rates whose gains the cases change. 32000 rightly ends in filterSetOtherRate,
    // but 96000 has a set of its own, so a gains case at that rate would need a branch here.
    return rate == 44100.0 ? s.filterSet44100 : rate == 48000.0 ? s.filterSet48000 : s.filterSetOtherRate;
}

struct Stream
{
    double rate;
    std::vector<float> left, right;
};

Stream makeStream (double rate, unsigned seed, double hz)
{
    Stream s { rate, std::vector<float> (40000), std::vector<float> (40000) };
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.2f, 0.2f);
    for (size_t i = 0; i < s.left.size(); ++i)
    {
        const auto phase = 2.0 * M_PI * hz * (double) i / rate;
        s.left[i] = 0.5f * (float) std::sin (phase) + noise (random);
        // The level switches between 0.05 and 0.7 every 4000 frames, so the loudness keeps moving
        // and energy booked to the wrong hop or channel would show.
        s.right[i] = ((i / 4000) % 2 == 0 ? 0.05f : 0.7f) * (float) std::cos (phase * 1.7) + noise (random);
    }
    // One non-finite sample per channel, at the same frames in each stream, so both streams of a
    // step meet them together.
    s.left[12345] = std::numeric_limits<float>::quiet_NaN();
    s.right[23456] = -std::numeric_limits<float>::infinity();
    return s;
}
} // namespace

// The two-stream step, on either of its paths, leaves each state exactly as a one-stream step of its own
// would: per-lane coefficients of different rates, gains other than 1, short, odd and over-long blocks.
TEST (LoudnessMomentary, TwoStreamStepEndsInTheStatesOfTwoOneStreamSteps)
{
    struct Case
    {
        const char* name;
        double firstRate, secondRate;
        bool gains;
        std::vector<int> blocks;   // taken in turn
    };
    const Case cases[] = {
        { "48 kHz pair, 512 frames", 48000.0, 48000.0, false, { 512 } },
        { "rates apart, odd blocks", 48000.0, 44100.0, false, { 37, 500, 1 } },
        { "unlisted rate, gains", 32000.0, 48000.0, true, { 480, 7 } },
        { "over-long blocks are cut at 512", 44100.0, 44100.0, true, { 700 } },
    };

    for (const auto wide : { false, true })
    {
        const brisolan::test::ScopedVectorPaths paths (wide);
        // Asked after the switch is set. Even with it on the answer can be no, on a processor
        // without wider vectors, and then both rounds take the plain path.
        const auto widePathTaken = loudness_momentary_takes_wide_path();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (widePathTaken ? ", wide path" : ", plain path"));
            const auto first = makeStream (c.firstRate, 3, 997.0), second = makeStream (c.secondRate, 5, 211.0);

            MomentaryLoudnessState together[2] {}, alone[2] {};
            for (auto* s : { &together[0], &together[1], &alone[0], &alone[1] })
                restartMomentaryState (*s);

            size_t position = 0;
            // The 512 spare frames keep the reads inside the stream, as a step uses at most
            // MAX_FRAMES_PER_STEP of the n frames it is given. Testing first alone is enough
            // because both streams have 40000 frames.
            for (size_t block = 0; position + 512 < first.left.size(); ++block)
            {
                const auto n = c.blocks[block % c.blocks.size()];
                MomentaryStep a { &together[0], first.left.data() + position, first.right.data() + position, c.firstRate, 0.0 };
                MomentaryStep b { &together[1], second.left.data() + position, second.right.data() + position, c.secondRate, 0.0 };
                loudness_momentary_both (a, b, n);
                const auto expectedA = loudness_momentary (alone[0], a.left, a.right, n, c.firstRate);
                const auto expectedB = loudness_momentary (alone[1], b.left, b.right, n, c.secondRate);

                // ASSERT stops at the first block that differs, since the states carry a
                // difference on into later blocks.
                ASSERT_TRUE (sameState (together[0], alone[0])) << "first stream, block " << block;
                ASSERT_TRUE (sameState (together[1], alone[1])) << "second stream, block " << block;
                // This uses ==, which a NaN would fail even on both sides, so the non-finite
                // samples must not reach the reading.
                ASSERT_EQ (a.result, expectedA);
                ASSERT_EQ (b.result, expectedB);

                // Gains other than 1 once the sets exist, different for each stream and channel stage.
                if (c.gains && block == 0)
                    for (int s = 0; s < 2; ++s)
                    {
                        // The state pairs get the same gains, so they must still agree: 1.25, 0.8,
                        // 1.1 for the first stream and 1.15, 0.8, 1.15 for the second. Mixing up
                        // the streams' gains would break the match.
                        const auto rate = s == 0 ? c.firstRate : c.secondRate;
                        const double gains[3] = { 1.25 - 0.1 * s, 0.8, 1.1 + 0.05 * s };
                        std::memcpy (setFor (together[s], rate).gains, gains, sizeof gains);
                        std::memcpy (setFor (alone[s], rate).gains, gains, sizeof gains);
                    }

                // Moves on by the frames really used: a block of 700 advances by 512.
                position += (size_t) std::min (n, MAX_FRAMES_PER_STEP);
            }
            // Two runs stuck at silence would agree as well, so the last reading must be a real
            // level.
            EXPECT_GT (together[0].momentary, -100.0);
            EXPECT_GT (together[1].momentary, -100.0);
        }
    }
}

// Fed in the wide step's pass, the window of squares ends exactly as a frame-by-frame feed of the same raw
// frames would leave it (values, position, sums), around its end and with non-finite samples; the step's own
// states stay those of the step without a window. Without the wide path (a processor without wider vectors,
// or the process-wide vector paths off) the window is left alone.
TEST (LoudnessMomentary, AWindowFedInTheStepsPassEqualsAFrameByFrameFeed)
{
    struct Case
    {
        const char* name;
        int windowLength;
        std::vector<int> blocks;
    };
    // A block of 512 goes round the 100-frame window five times and ends at position 12; the next
    // 37 frames end at 49. With one frame, each new frame replaces the one before it.
    const Case cases[] = {
        { "window longer than the run", 14400, { 512 } },
        { "window ends inside blocks", 100, { 512, 37 } },
        { "one-frame window", 1, { 300 } },
    };

    const auto first = makeStream (48000.0, 3, 997.0), second = makeStream (48000.0, 5, 211.0);

    for (const auto vectorPaths : { true, false })
    {
        const brisolan::test::ScopedVectorPaths paths (vectorPaths);
        const auto widePathTaken = loudness_momentary_takes_wide_path();
        // With the switch off the wide path must not run; with it on, either answer is allowed.
        EXPECT_TRUE (vectorPaths || ! widePathTaken);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (widePathTaken ? ", wide path" : ", plain path") + (vectorPaths ? "" : ", vector paths off"));
            MomentaryLoudnessState withWindow[2] {}, without[2] {};
            for (auto* s : { &withWindow[0], &withWindow[1], &without[0], &without[1] })
                restartMomentaryState (*s);

            // Four floats per frame: left and right of the first stream, then of the second. The
            // zeros make the first pass round the window subtract nothing.
            std::vector<float> frames ((size_t) c.windowLength * 4, 0.0f), expectedFrames = frames;
            // Points into frames, which must not be resized while the window is in use.
            SquareWindow window { frames.data(), c.windowLength, 0, { 0.0, 0.0, 0.0, 0.0 } };
            double expectedSums[4] {};
            auto expectedPosition = 0;

            size_t position = 0;
            for (size_t block = 0; position + 512 < first.left.size(); ++block)
            {
                const auto n = c.blocks[block % c.blocks.size()];
                const float* sources[4] = { first.left.data() + position, first.right.data() + position,
                                            second.left.data() + position, second.right.data() + position };
                MomentaryStep a { &withWindow[0], sources[0], sources[1], 48000.0, 0.0 };
                MomentaryStep b { &withWindow[1], sources[2], sources[3], 48000.0, 0.0 };
                const auto fed = loudness_momentary_both (a, b, n, window);
                // The return value tells whether the window was fed. On the plain path the
                // expected values stay at zero, so the checks below prove that it was left alone.
                ASSERT_EQ (fed, widePathTaken);

                // The same step without a window, from states of its own, shows that feeding the
                // window changes nothing else.
                MomentaryStep plainA { &without[0], sources[0], sources[1], 48000.0, 0.0 };
                MomentaryStep plainB { &without[1], sources[2], sources[3], 48000.0, 0.0 };
                loudness_momentary_both (plainA, plainB, n);
                ASSERT_TRUE (sameState (withWindow[0], without[0])) << "block " << block;
                ASSERT_TRUE (sameState (withWindow[1], without[1])) << "block " << block;

                if (widePathTaken)
                    for (int i = 0; i < n; ++i)
                    {
                        auto* slot = expectedFrames.data() + (size_t) expectedPosition * 4;
                        for (int v = 0; v < 4; ++v)
                        {
                            // The old value is read before its slot is overwritten. The difference
                            // is formed first and then added, because another grouping could round
                            // differently and the sums are compared by their bits.
                            const auto latest = (double) sources[v][i], old = (double) slot[v];
                            expectedSums[v] += latest * latest - old * old;
                            slot[v] = sources[v][i];
                        }
                        expectedPosition = (expectedPosition + 1) % c.windowLength;
                    }

                ASSERT_EQ (window.position, expectedPosition) << "block " << block;
                // Once a NaN enters a sum it stays, and an infinite square turns to NaN when it
                // leaves the window (infinity minus infinity), so the sums can only be compared as
                // bytes.
                ASSERT_EQ (std::memcmp (window.sums, expectedSums, sizeof expectedSums), 0) << "block " << block;
                ASSERT_EQ (std::memcmp (frames.data(), expectedFrames.data(), frames.size() * sizeof (float)), 0) << "block " << block;
                // Blocks here are at most 512 frames, so n needs no limit. A longer one would need
                // the min used in the first test.
                position += (size_t) n;
            }
        }
    }
}
