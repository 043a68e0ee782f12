/*
 * Checks LoudnessRange against hand-worked cases and against a slow reference. rangeOf feeds a
 * fresh instance one value at a time and reads it once at the end, while the last test reads after
 * every value and compares with rescannedRange, which keeps no state between calls. A failure
 * there stops at the first value where the two disagree.
 */
#include "processor/loudness/LoudnessRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// The range computed the long way: gate and sort the whole history after each new value.
double rescannedRange (const std::vector<double>& history)
{
    std::vector<double> kept;
    // NaN fails this comparison as well, so it is dropped together with -infinity and the values
    // below -70.
    for (auto l : history)
        if (l >= -70.0)
            kept.push_back (l);
    if (kept.empty())
        return 0.0;
    double sum = 0.0;
    for (auto l : kept)
        sum += std::pow (10.0, l / 10.0);
    // The loudest kept value is never below the mean energy, so it passes a gate 20 under that
    // mean. gated therefore holds at least one value, which the size() - 1 below relies on.
    const auto gate = 10.0 * std::log10 (sum / (double) kept.size()) - 20.0;
    std::vector<double> gated;
    for (auto l : kept)
        if (l >= gate)
            gated.push_back (l);
    std::sort (gated.begin(), gated.end());
    const auto at = [&gated] (double p)
    {
        const auto position = (size_t) std::floor (1.0 + (double) (gated.size() - 1) * p / 100.0 + 0.5);
        return gated[position - 1];
    };
    return at (95.0) - at (10.0);
}

double rangeOf (std::initializer_list<double> values)
{
    LoudnessRange range;
    for (auto v : values)
        range.addShortTerm (v);
    return range.getRange();
}
} // namespace

TEST (LoudnessRange, AbsoluteGateKeepsValuesEqualToIt)
{
    EXPECT_EQ (rangeOf ({}), 0.0);
    EXPECT_EQ (rangeOf ({ -23.0 }), 0.0);
    EXPECT_NEAR (rangeOf ({ -70.0, -60.0 }), 10.0, 1e-12);
    EXPECT_EQ (rangeOf ({ -70.0001, -60.0 }), 0.0);
    EXPECT_EQ (rangeOf ({ -INFINITY, NAN, -80.0 }), 0.0);
}

TEST (LoudnessRange, RelativeGateDropsValuesTwentyBelowTheMean)
{
    // The mean energy of all six is about -24.3, which puts the gate at -44.3 and drops both -45
    // values. The remaining four give -30 at position 1 and -20 at position 4. With the -45 values
    // kept, the range would be 25.
    EXPECT_NEAR (rangeOf ({ -20.0, -20.0, -30.0, -30.0, -45.0, -45.0 }), 10.0, 1e-12);
}

TEST (LoudnessRange, PercentilePositionsRoundHalvesUp)
{
    // Six values: the 10th percentile sits at position 1.5 -> 2, the 95th at 5.75 -> 6.
    EXPECT_NEAR (rangeOf ({ -20.0, -19.0, -18.0, -17.0, -16.0, -15.0 }), 4.0, 1e-12);
}

TEST (LoudnessRange, MatchesAFullRescanAfterEveryValue)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> level (-80.0, -5.0);
    std::uniform_int_distribution<int> kind (0, 9);
    LoudnessRange range;
    std::vector<double> history;
    for (int i = 0; i < 4000; ++i)
    {
        // The repeated -23 and -70 values bring in duplicates and values exactly on the absolute
        // gate, and the uniform draw adds some below it.
        const auto l = kind (random) < 4 ? -23.0 : (kind (random) == 0 ? -70.0 : level (random));
        history.push_back (l);
        range.addShortTerm (l);
        ASSERT_NEAR (range.getRange(), rescannedRange (history), 1e-12) << "value " << i;
    }
}
