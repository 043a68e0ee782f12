/*
 * Checks the running-maximum detectors against slow reference versions that rescan the whole
 * window for each sample. Fixed-seed random signals are pushed through the sliding maximum, the
 * max filter with hold, the bank that owns detectors per owner and row, and the peak window over a
 * delay line. Results are mostly compared for exact equality, since a maximum only selects a
 * stored value. Further tests cover what happens around the plain case: clears, window changes,
 * stale handles, capacity limits and the run forms on both vector and plain code paths.
 */
#include "processor/chain/DelayLinePeakWindow.h"
#include "processor/chain/IxenMaxFilter.h"
#include "processor/chain/IxenSlidingMax.h"
#include "processor/chain/IxenSlidingMaxBank.h"
#include "support/ScopedVectorPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// The fixed seed makes a failing sample index reproducible. About three in ten values repeat the
// one before, because ties are where a sliding maximum can drop a peak too early. The first value
// is always drawn, as it has no predecessor.
std::vector<float> randomSignal (int length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    std::bernoulli_distribution repeat (0.3);
    std::vector<float> signal ((size_t) length);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = i > 0 && repeat (random) ? signal[i - 1] : value (random);   // runs of equal values too
    return signal;
}

// The window ends at `end` inclusive and is cut off at the start of the signal, so the first
// samples see a shorter one. NaN counts as 0, and the result is never below 0.
float bruteForceMax (const std::vector<float>& signal, int end, int window)
{
    auto loudest = 0.0f;
    for (int i = std::max (0, end - window + 1); i <= end; ++i)
        loudest = std::max (loudest, std::isnan (signal[(size_t) i]) ? 0.0f : std::abs (signal[(size_t) i]));
    return loudest;
}

// The max filter as its definition reads: window maximum, a new peak held for `hold` calls in all.
std::vector<float> bruteForceMaxFilter (const std::vector<float>& signal, int length, int hold)
{
    std::vector<float> out;
    float held = 0.0f;
    int counter = 0;
    for (int i = 0; i < (int) signal.size(); ++i)
    {
        const auto m = bruteForceMax (signal, i, length);
        // Only a strictly larger maximum starts a new hold. A repeat of the same peak does not
        // extend it.
        if (m > held)
        {
            held = m;
            counter = hold;
            out.push_back (m);
            continue;
        }
        // The call that sets the peak is the first of the hold. With a hold of 3 the next two
        // calls see 3 and 2 and still return the peak, and the third sees 1 and lets go. The
        // counter may run below zero afterwards, which changes nothing until a new peak sets it.
        const auto before = counter--;
        if (before > 1)
            out.push_back (held);
        else
        {
            // The held value falls to the current window maximum, so a later rise above this lower
            // level counts as a new peak.
            held = m;
            out.push_back (m);
        }
    }
    return out;
}
} // namespace

class IxenSlidingMaxWindows : public ::testing::TestWithParam<int> {};

TEST_P (IxenSlidingMaxWindows, MatchesABruteForceMaximumOfTheLastWindowValues)
{
    const auto window = GetParam();
    // The window also serves as the seed, so each window length is tested on a signal of its own.
    const auto signal = randomSignal (5000, (unsigned) window);
    IxenSlidingMax detector;
    detector.prepare (window);

    for (int i = 0; i < (int) signal.size(); ++i)
        ASSERT_EQ (detector.push (signal[(size_t) i]), bruteForceMax (signal, i, window)) << "sample " << i;

    EXPECT_EQ (detector.getMaximum(), bruteForceMax (signal, (int) signal.size() - 1, window));
}

// Runs from a window of one, where each push returns its own magnitude, to 4800, which fills only
// shortly before the 5000 values end.
INSTANTIATE_TEST_SUITE_P (Windows, IxenSlidingMaxWindows, ::testing::Values (1, 2, 3, 30, 64, 661, 4800));

TEST (IxenSlidingMax, NanCountsAsZeroAndNegativesAsTheirMagnitude)
{
    IxenSlidingMax detector;
    detector.prepare (3);
    EXPECT_EQ (detector.push (-0.5f), 0.5f);
    EXPECT_EQ (detector.push (std::numeric_limits<float>::quiet_NaN()), 0.5f);
    EXPECT_EQ (detector.push (0.1f), 0.5f);
    EXPECT_EQ (detector.push (0.2f), 0.2f);   // -0.5 has left the window; the NaN was stored as 0
}

// After a clear or a window change only the values pushed since count, whatever point of its runs the
// detector was at; a window that shrinks and grows again stays exact.
TEST (IxenSlidingMax, ClearsAndWindowChangesForgetEarlierValues)
{
    const auto signal = randomSignal (3000, 7);
    IxenSlidingMax detector;
    detector.prepare (300);
    int start = 0;   // first value of the signal the detector has seen since its last clear
    int window = 300;

    for (int i = 0; i < (int) signal.size(); ++i)
    {
        if (i % 457 == 0 && i > 0)
        {
            // Stays between 1 and 300, within the prepared size. Starting from 300 the windows are
            // 14, 112, 198, 200, 214 and 12, so the detector both shrinks and grows.
            window = 1 + (window * 7 + 13) % 300;
            detector.setWindow (window);
            start = i;
        }
        else if (i % 311 == 0 && i > 0)
        {
            detector.clear();
            start = i;
        }

        // The change or clear comes before the push of value i, so that value is the first one to
        // count. Until the window has filled again, the reference covers only the values since
        // `start`.
        const auto expected = bruteForceMax (signal, i, std::min (window, i - start + 1));
        ASSERT_EQ (detector.push (signal[(size_t) i]), expected) << "sample " << i;
    }

    detector.clear();
    EXPECT_EQ (detector.getMaximum(), 0.0f);
}

TEST (IxenSlidingMaxBank, FeedsWithoutAPreparedDetectorCreateNothing)
{
    IxenSlidingMaxBank bank;
    // Only the address matters: the bank uses it as the key of an owner and the value is never
    // read here.
    int owner = 0;
    EXPECT_EQ (bank.feed ({}, -1, 10, 1.0f), 0.0f);
    EXPECT_EQ (bank.feed ({}, 0, 10, 0.25f), 0.25f);   // no detector: the value passes as a window of one
    EXPECT_EQ (bank.getNumEntries(), 0);

    // A handle kept across removeAll() finds nothing rather than touching freed detectors.
    const auto handle = bank.prewarm (&owner, 2, 16);
    bank.feed (handle, 0, 16, 0.9f);
    bank.removeAll();
    EXPECT_EQ (bank.feed (handle, 0, 16, 0.1f), 0.1f);
    EXPECT_EQ (bank.feed (handle, 5, 16, 0.2f), 0.2f);   // nor does a row the owner was not given
    EXPECT_EQ (bank.getNumEntries(), 0);
}

TEST (IxenSlidingMaxBank, AShrunkWindowIsRebuiltFromTheRetainedRing)
{
    IxenSlidingMaxBank bank;
    std::vector<float> ring (200, 0.0f);
    const auto handle = bank.prewarm (ring.data(), 1, (int) ring.size());
    int write = 0;
    const auto feedValue = [&] (float x, int window)
    {
        ring[(size_t) write] = x;
        // The write position moves on before the feed, so the bank is given the slot after the
        // newest value. Passing the slot of the newest value instead would shift the rebuilt
        // window by one.
        write = (write + 1) % (int) ring.size();
        return bank.feedRetained (handle, 0, window, x, ring.data(), (int) ring.size(), write);
    };

    feedValue (0.9f, 100);   // leaves a window of 10 after 20 more values
    for (int i = 0; i < 20; ++i)
        feedValue (0.1f + 0.01f * (float) i, 100);

    EXPECT_EQ (feedValue (0.05f, 100), 0.9f);
    // The last ten ring values are 0.05 twice and 0.22 to 0.29. A detector that simply forgot its
    // past on the change would return 0.05, and one that kept the old window 0.9.
    EXPECT_FLOAT_EQ (feedValue (0.05f, 10), 0.29f);   // the last 10 ring values, not the last 100
}

TEST (IxenSlidingMaxBank, FeedsWithinAPrewarmedCapacityAllocateNothingNew)
{
    IxenSlidingMaxBank bank;
    int owner = 0;
    const auto handle = bank.prewarm (&owner, 2, 480);
    const auto* entry = bank.findEntry (&owner);
    ASSERT_NE (entry, nullptr);
    // Keeps the address of the first detector. If a later feed rebuilt the entry or made its
    // storage grow, the address would be expected to move.
    const auto* storage = &entry->detectors[0];

    for (int window : { 5, 480, 30, 4000 })   // a window past the capacity is served at the capacity
        bank.feed (handle, 1, window, 0.5f);

    EXPECT_EQ (&bank.findEntry (&owner)->detectors[0], storage);
    EXPECT_EQ (bank.findEntry (&owner)->detectors[1].getCapacity(), 480);
    EXPECT_EQ (bank.findEntry (&owner)->detectors[1].getWindow(), 480);
}

// The expected count is the larger of length and hold, with each taken as at least 1: the two run
// side by side from the spike and do not add up.
struct MaxFilterCase
{
    const char* name;
    int length, hold, expectedOnes;
};

class IxenMaxFilterHold : public ::testing::TestWithParam<MaxFilterCase> {};

TEST_P (IxenMaxFilterHold, ASingleSpikeLastsTheLongerOfHoldAndWindow)
{
    const auto& c = GetParam();
    IxenMaxFilter filter;
    filter.setup (c.length, c.hold);
    auto ones = 0;
    for (int i = 0; i < 300; ++i)
        ones += filter.process (i == 0 ? 1.0f : 0.0f) == 1.0f ? 1 : 0;
    EXPECT_EQ (ones, c.expectedOnes);
}

INSTANTIATE_TEST_SUITE_P (Table, IxenMaxFilterHold, ::testing::Values (
    MaxFilterCase { "hold_outlasts_window", 1, 48, 48 },
    MaxFilterCase { "window_outlasts_hold", 64, 48, 64 },
    MaxFilterCase { "window_one_hold_one", 1, 1, 1 },
    MaxFilterCase { "zero_lengths_count_as_one", 0, 0, 1 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (IxenMaxFilter, MatchesItsDefinitionOnARandomSignal)
{
    const auto signal = randomSignal (4000, 11);
    // The pairs cover a window longer than the hold and a hold longer than the window, since in
    // each a different one decides when a peak ends.
    for (auto [length, hold] : { std::pair { 30, 1 }, std::pair { 8, 20 }, std::pair { 64, 48 }, std::pair { 512, 3 } })
    {
        IxenMaxFilter filter;
        filter.setup (length, hold);
        const auto expected = bruteForceMaxFilter (signal, length, hold);
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_EQ (filter.process (signal[i]), expected[i]) << "length " << length << " hold " << hold << " sample " << i;
    }
}

// The run forms against the definitions, over runs of uneven lengths that end inside and across the detectors'
// own runs, on a signal with silent stretches and NaN.
TEST (IxenSlidingMaxRuns, SlidingMaximumMaxFilterAndBankGiveTheValuesOfTheirDefinitions)
{
    auto signal = randomSignal (6000, 5);
    // Every third stretch of 700 samples is silent except for a few NaN. The maximum has to fall
    // to 0 there, and a NaN must not disturb it.
    for (size_t i = 0; i < signal.size(); ++i)
        if ((i / 700) % 3 == 1)
            signal[i] = i % 301 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;

    // On the vector paths and on the plain forms other targets build.
    for (const auto vectorPaths : { true, false })
    {
        const brisolan::test::ScopedVectorPaths paths (vectorPaths);
        SCOPED_TRACE (vectorPaths ? "vector paths" : "plain forms");
        // Seeded inside the loop, so the vector pass and the plain pass cut the signal into the
        // same runs and differ only in the code path.
        std::mt19937 random (3);
        std::uniform_int_distribution<int> runLength (1, 300);

        for (auto [window, hold] : { std::pair { 1, 1 }, std::pair { 30, 1 }, std::pair { 64, 48 }, std::pair { 512, 3 } })
        {
            IxenSlidingMax detector;
            detector.prepare (window);
            IxenMaxFilter filter;
            filter.setup (window, hold);
            IxenSlidingMaxBank bank;
            // The capacity of 1024 is above the largest window of 512, so the bank never has to
            // limit a window here. Only row 1 of the two is fed.
            const auto handle = bank.prewarm (this, 2, 1024);
            const auto expectedFilter = bruteForceMaxFilter (signal, window, hold);
            std::vector<float> out (signal.size()), filtered (signal.size()), banked (signal.size());

            for (int start = 0; start < (int) signal.size();)
            {
                // The last run is shortened to what is left of the signal. All three detectors get
                // the same run, each writing to the matching place in its own output.
                const auto n = std::min (runLength (random), (int) signal.size() - start);
                detector.pushRun (signal.data() + start, n, out.data() + start);
                filter.processRun (signal.data() + start, n, filtered.data() + start);
                bank.feedRun (handle, 1, window, signal.data() + start, n, banked.data() + start);
                start += n;
            }

            for (int i = 0; i < (int) signal.size(); ++i)
            {
                const auto expected = bruteForceMax (signal, i, window);
                ASSERT_EQ (out[(size_t) i], expected) << "window " << window << " sample " << i;
                ASSERT_EQ (banked[(size_t) i], expected) << "window " << window << " sample " << i;
                ASSERT_EQ (filtered[(size_t) i], expectedFilter[(size_t) i]) << "window " << window << " hold " << hold << " sample " << i;
            }

            // A run must leave the detector in the state single pushes would, so its current
            // maximum is the last value it wrote.
            EXPECT_EQ (detector.getMaximum(), out.back());
        }
    }
}

TEST (IxenMaxFilter, ClearingTheHistoryKeepsWindowAndHold)
{
    IxenMaxFilter filter;
    filter.setup (16, 4);
    filter.process (1.0f);
    filter.clearHistory();
    // Both the window of 16 and the hold of 4 would still return the 1 here, so 0.25 shows that
    // each has forgotten it.
    EXPECT_EQ (filter.process (0.25f), 0.25f);
    EXPECT_EQ (filter.getBufferLength(), 16);
    EXPECT_EQ (filter.getHoldSamples(), 4);
}

TEST (DelayLinePeakWindow, FollowsABruteForceScanThroughWindowChangesGapsAndClears)
{
    const int length = 97;
    std::vector<float> line ((size_t) length, 0.0f);
    const auto signal = randomSignal (3000, 5);
    DelayLinePeakWindow peaks;
    peaks.reserve (length);
    uint64_t writes = 0;
    int write = 0;

    // Adding `length` keeps the index from going negative, which holds as long as the window is no
    // longer than the line. Slots not yet written are zero and do not affect the result.
    const auto scan = [&] (int newest, int window)
    {
        auto loudest = 0.0f;
        for (int i = 0; i < window; ++i)
            loudest = std::max (loudest, std::abs (line[(size_t) ((newest - i + length) % length)]));
        return loudest;
    };

    for (int i = 0; i < (int) signal.size(); ++i)
    {
        line[(size_t) write] = signal[(size_t) i];
        // The count also goes up for the write that is not observed. On the next call it has
        // advanced by two, which is how the window can tell that it missed a sample.
        ++writes;
        const auto window = i < 1000 ? 15 : (i < 2000 ? 60 : 4);

        if (i == 2500)
        {
            std::fill (line.begin(), line.end(), 0.0f);
            // Clearing the line changes samples that were already observed, and the write count
            // shows nothing of it. Without this call the window could go on reporting a peak that
            // is no longer in the line.
            peaks.invalidate();
        }

        if (i % 700 != 350)   // every 700 samples one write goes unobserved
        {
            // The position of the newest sample is passed here, so `write` may only advance after
            // this call.
            ASSERT_EQ (peaks.peak (0, line.data(), length, write, window, writes), scan (write, window)) << "sample " << i;
        }

        write = (write + 1) % length;
    }
}
