/*
 * Feeds identifier and value pairs to ParameterUpdateManager and judges the result largely on the
 * raw bytes of its live record, taken before and after. Helpers turn fields into byte ranges,
 * either from a member pointer or by storing a non-default value and seeing what changes. The
 * parameterised suite pins down exact conversions for chosen fields, and later tests sweep the
 * catalogue for routing, defaults, copying and non-finite input. The live record is held by
 * reference, so updates show through it, while byte images are frozen copies.
 */
#include "ParameterCatalogue.h"
#include "processor/parameters/ParameterUpdateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

namespace
{
using S = MultibandParameterSnapshot;
using Bytes = std::vector<unsigned char>;

// The record's raw bytes: comparing them shows every change, whether or not a field table knows the field.
Bytes bytesOf (const S& record)
{
    // Padding is part of the image. Whole images are therefore compared between two moments of one
    // object; where two objects are compared, the test goes by field ranges.
    const auto* begin = reinterpret_cast<const unsigned char*> (&record);
    return { begin, begin + sizeof (S) };
}

// Half-open: end is one past the last byte, and the default 0 to 0 contains nothing.
struct ByteRange
{
    std::size_t begin = 0, end = 0;
    bool contains (std::size_t i) const { return begin <= i && i < end; }
};

template <typename T>
ByteRange bytesOfMember (std::atomic<T> S::*member)
{
    const S probe;
    const auto offset = (std::size_t) (reinterpret_cast<const unsigned char*> (&(probe.*member))
                                       - reinterpret_cast<const unsigned char*> (&probe));
    return { offset, offset + sizeof (std::atomic<T>) };
}

// The bytes that differ between two images of a record, as one range; empty when nothing differs.
ByteRange changedBytes (const Bytes& before, const Bytes& after)
{
    ByteRange range;
    bool any = false;
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        if (before[i] == after[i])
            continue;
        // begin stays at the first difference while end follows the latest, so two separate
        // changes come back as one range spanning the gap. The range can also be narrower than the
        // field: a 32-bit integer going from 0 to 1 changes a single byte.
        range.begin = any ? range.begin : i;
        range.end = i + 1;
        any = true;
    }
    return range;
}

// Catalogue parameters that must leave the record untouched. The sweep below subtracts this set's
// size from the catalogue's to know how many identifiers need a field, so an entry here has to
// exist there.
const std::set<std::string> ignoredIds {
    "demoOutputGain", "demoPlayerEnabled", "fft_attack", "fft_release", "fft_size", "window_type",
    "fft_averaging", "fft_hold", "spectrogram_fft_size", "spectrogram_window_type", "spectrogram_averaging",
    "spectrogram_release", "spectrogram_projection", "spectrogram_placement", "spectrogram_roll",
    "spectrogram_perspective", "spectrogram_db_floor", "polar_sample_yaw", "polar_sample_pitch",
    "polar_sample_roll", "polar_sample_perspective", "polar_sample_3d", "windowWidth", "windowHeight",
    "party_mode", "yAxisRange", "onboarding_completed", "stereoButton", "leftButton", "rightButton",
    "midButton", "sidesButton", "spectrogramButton", "waveformGraphButton", "meteringWindowButton",
    "loudnessWindowButton", "graph_inspector_active", "reserveTestButton", "reserveStereoMode", "current_language",
};

// A plain value that every conversion turns into something other than the parameter's default
// (flags flip, whole numbers move by one).
float valueOtherThanDefault (const brisolan::test::CatalogueRow& row)
{
    // The branch at 0.5 makes a flag flip either way: 0 becomes 1 and 1 becomes 0. An index of 3
    // becomes 2. The row's minimum and maximum are not consulted.
    return row.defaultValue < 0.5f ? row.defaultValue + 1.0f : row.defaultValue - 1.0f;
}

// Where each routed identifier's value lands in the record, found by storing a non-default value.
std::map<std::string, ByteRange> fieldBytesById()
{
    std::map<std::string, ByteRange> ranges;
    for (const auto& row : brisolan::test::parameterCatalogue())
    {
        if (ignoredIds.count (row.id) != 0)
            continue;
        // A new manager for each row keeps the difference down to that one identifier's store.
        ParameterUpdateManager manager;
        const auto before = bytesOf (manager.getLiveSnapshot());
        manager.updateParameter (row.id, valueOtherThanDefault (row));
        ranges[row.id] = changedBytes (before, bytesOf (manager.getLiveSnapshot()));
    }
    return ranges;
}

// Lets fields of different atomic types share one case type by reading them as double, which holds
// float, 32-bit int and bool values exactly, so the equality checks need no tolerance.
struct RoutingCase
{
    const char* name;
    const char* id;
    float value;
    double expected;
    std::function<double (const S&)> read;
    ByteRange field;
};

// T is deduced from both the expected value and the member, so the two must agree: 41.0f for an
// atomic float, 2 for an atomic int. A mismatch doesn't compile.
template <typename T>
RoutingCase routes (const char* name, const char* id, float value, T expected, std::atomic<T> S::*member)
{
    return { name, id, value, static_cast<double> (expected),
             [member] (const S& record) { return static_cast<double> ((record.*member).load()); },
             bytesOfMember (member) };
}
} // namespace

class ParameterUpdateManagerRouting : public ::testing::TestWithParam<RoutingCase>
{
};

TEST_P (ParameterUpdateManagerRouting, ChangeLandsConvertedInItsOwnFieldOnly)
{
    const auto& c = GetParam();
    ParameterUpdateManager manager;
    const auto& live = manager.getLiveSnapshot();
    // If the expected value were already the default, a dropped update would pass, since the byte
    // loop accepts an unchanged record. So the nav8_button case, which expects false, needs a
    // field that starts true.
    ASSERT_NE (c.read (live), c.expected) << "the case must move the field away from its default";

    const auto before = bytesOf (live);
    manager.updateParameter (c.id, c.value);
    const auto after = bytesOf (live);

    EXPECT_EQ (c.read (live), c.expected);
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        if (before[i] != after[i])
        {
            EXPECT_TRUE (c.field.contains (i)) << "byte " << i << " outside the field changed";
        }
    }
}

// Integers truncate toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give -3.
// Whole-number floats lose the fraction but stay floats, so 41.9 becomes 41.0. For limiter_bypass
// 0.51 is on, and for buff_defense 0.5 is still off; adaptPeakGateMode differs at exactly 0.5 and
// has its own test below. The first string becomes the test name, which GoogleTest limits to
// letters, digits and underscores and requires to be unique.
INSTANTIATE_TEST_SUITE_P (
    ConversionKinds,
    ParameterUpdateManagerRouting,
    ::testing::Values (
        routes ("float_threshold", "threshold", -3.5f, -3.5f, &S::threshold),
        routes ("float_curve_point", "simplePoint3Drive", 10.0f, 10.0f, &S::simplePoint3Drive),
        routes ("float_ch_link", "ch_link", 0.25f, 0.25f, &S::ch_link),
        routes ("float_release_grid", "outputLimiterRelease", 0.8f, 0.8f, &S::outputLimiterRelease),
        routes ("float_stage2_threshold", "enhancedThresholdL2S1", -6.0f, -6.0f, &S::enhancedThresholdL2S1),
        routes ("float_interface", "spectrogram_depth", 100.0f, 100.0f, &S::spectrogram_depth),
        routes ("float_long_window", "adaptLongWindowMs", 600000.0f, 600000.0f, &S::adaptLongWindowMs),
        routes ("float_profile_drive", "htProfile1DriveDb", -1.0f, -1.0f, &S::htProfile1DriveDb),
        routes ("int_truncates_down", "typeLimiter1Slot1", 2.9f, 2, &S::typeLimiter1Slot1),
        routes ("int_truncates_toward_zero", "reset_level", -2.9f, -2, &S::reset_level),
        routes ("int_block_size", "inputBlockSize", 4095.99f, 4095, &S::inputBlockSize),
        routes ("int_last_background", "backgroundStyle", 26.0f, 26, &S::backgroundStyle),
        routes ("int_choice_index", "adaptShadowAnalysisMode", 0.0f, 0, &S::adaptShadowAnalysisMode),
        routes ("int_stage2_mode", "standardAutoEnvModeL2S1", 1.0f, 1, &S::standardAutoEnvModeL2S1),
        routes ("flag_on", "useMathFunctions", 1.0f, true, &S::useMathFunctions),
        routes ("flag_from_choice", "bypass", 1.0f, true, &S::bypass),
        routes ("flag_just_above_half", "limiter_bypass", 0.51f, true, &S::limiter_bypass),
        routes ("flag_half_is_off", "buff_defense", 0.5f, false, &S::buff_defense),
        routes ("flag_off", "nav8_button", 0.0f, false, &S::nav8_button),
        routes ("flag_force_reset", "force_reset", 1.0f, true, &S::force_reset),
        routes ("flag_at_half_below", "adaptPeakGateMode", 0.49f, false, &S::adaptPeakGateMode),
        routes ("whole_float_buffer", "ixenMaxFilterBufferLength", 41.9f, 41.0f, &S::ixenMaxFilterBufferLength),
        routes ("whole_float_hold", "ixenMaxFilterHoldSamples", 7.99f, 7.0f, &S::ixenMaxFilterHoldSamples)),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ParameterUpdateManager, IgnoredAndUnknownIdentifiersChangeNothing)
{
    std::vector<std::string> ids (ignoredIds.begin(), ignoredIds.end());
    for (const auto* unknown : { "Threshold", "THRESHOLD", "threshold ", " threshold", "", "thresholdX",
                                 "typeLimiter1slot1", "nav1Button", "multibandEnabled" })
        ids.push_back (unknown);

    for (const auto& id : ids)
    {
        ParameterUpdateManager manager;
        const auto before = bytesOf (manager.getLiveSnapshot());
        for (const auto value : { 0.0f, 0.5f, 1.0f, 3.0f, -1000.0f, 600000.0f })
            manager.updateParameter (id, value);
        EXPECT_EQ (bytesOf (manager.getLiveSnapshot()), before) << "'" << id << "'";
    }
}

TEST (ParameterUpdateManager, EveryOtherCatalogueIdentifierHasAFieldOfItsOwn)
{
    // A misspelt identifier in the set would be ignored as unknown, so the previous test would
    // pass without covering the real parameter; this loop catches it.
    for (const auto& id : ignoredIds)
    {
        const auto& catalogue = brisolan::test::parameterCatalogue();
        EXPECT_TRUE (std::any_of (catalogue.begin(), catalogue.end(), [&] (const auto& row) { return row.id == id; }))
            << id << " is not a parameter";
    }

    const auto ranges = fieldBytesById();
    EXPECT_EQ (ranges.size(), brisolan::test::parameterCatalogue().size() - ignoredIds.size());

    std::vector<std::pair<ByteRange, std::string>> sorted;
    for (const auto& [id, range] : ranges)
    {
        // An empty range means the identifier reached no field, or its value converted back to the
        // default.
        EXPECT_LT (range.begin, range.end) << id << " changed no field";
        sorted.emplace_back (range, id);
    }
    // Sorting by start leaves just neighbours to compare: if each range ends at or before the next
    // begins, no two overlap. Touching ranges pass because end is exclusive.
    std::sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b) { return a.first.begin < b.first.begin; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE (sorted[i - 1].first.end, sorted[i].first.begin) << sorted[i - 1].second << " and " << sorted[i].second
                                                                   << " share a field";
}

TEST (ParameterUpdateManager, FreshRecordHoldsTheParameterDefaults)
{
    // Storing each catalogue default into a fresh record must change nothing.
    for (const auto& row : brisolan::test::parameterCatalogue())
    {
        ParameterUpdateManager manager;
        const auto before = bytesOf (manager.getLiveSnapshot());
        manager.updateParameter (row.id, row.defaultValue);
        // Byte equality is stricter than ==: a stored -0.0f would count as a change from 0.0f.
        EXPECT_EQ (bytesOf (manager.getLiveSnapshot()), before) << row.id;
    }
}

TEST (ParameterUpdateManager, CopyCarriesEveryField)
{
    ParameterUpdateManager source;
    for (const auto& row : brisolan::test::parameterCatalogue())
        source.updateParameter (row.id, valueOtherThanDefault (row));

    S target;
    const auto untouched = bytesOf (target);
    source.getLiveSnapshot().copyTo (target);

    const auto from = bytesOf (source.getLiveSnapshot());
    const auto to = bytesOf (target);
    // The source has moved off its defaults and the target started at them, so the target's bytes
    // must match the source and differ from its own earlier image. Equality alone would also hold
    // for a field the source never moved.
    for (const auto& [id, range] : fieldBytesById())
    {
        EXPECT_TRUE (std::equal (from.begin() + (long) range.begin, from.begin() + (long) range.end, to.begin() + (long) range.begin))
            << id << " was not copied";
        EXPECT_FALSE (std::equal (untouched.begin() + (long) range.begin, untouched.begin() + (long) range.end,
                                  to.begin() + (long) range.begin))
            << id << " still holds its default";
    }
}

TEST (ParameterUpdateManager, CopyOntoItselfChangesNothing)
{
    ParameterUpdateManager manager;
    manager.updateParameter ("threshold", -7.0f);
    manager.updateParameter ("typeLimiter2Slot1", 3.0f);
    auto& live = manager.getLiveSnapshot();
    const auto before = bytesOf (live);
    live.copyTo (live);
    EXPECT_EQ (bytesOf (live), before);
}

TEST (ParameterUpdateManager, ExactlyHalfTurnsOnlyThePeakGateOn)
{
    ParameterUpdateManager manager;
    const auto& live = manager.getLiveSnapshot();

    // The routing case for this gate requires it to start on, so it is switched off first;
    // otherwise a 0.5 that did nothing would pass. limiter_bypass starts off and gets the mirrored
    // treatment: on at 1.0, then 0.5 has to turn it off.
    manager.updateParameter ("adaptPeakGateMode", 0.0f);
    manager.updateParameter ("adaptPeakGateMode", 0.5f);
    EXPECT_TRUE (live.adaptPeakGateMode.load());

    manager.updateParameter ("limiter_bypass", 1.0f);
    manager.updateParameter ("limiter_bypass", 0.5f);
    EXPECT_FALSE (live.limiter_bypass.load());
}

TEST (ParameterUpdateManager, CurveGroupStoresOnlyCurveIdentifiers)
{
    ParameterUpdateManager manager;
    const auto& live = manager.getLiveSnapshot();

    manager.updateParametersGroup3 ("ixenPass1Point0Drive", 5.0f);
    manager.updateParametersGroup3 ("enhancedPoint5Reduction", -1.0f);
    manager.updateParametersGroup3 ("useMathFunctions", 1.0f);
    manager.updateParametersGroup3 ("driveReductionScale", -5.0f);
    EXPECT_EQ (live.ixenPass1Point0Drive.load(), 5.0f);
    EXPECT_EQ (live.enhancedPoint5Reduction.load(), -1.0f);
    EXPECT_TRUE (live.useMathFunctions.load());
    EXPECT_EQ (live.driveReductionScale.load(), -5.0f);

    // Taken after the curve stores so they don't count as changes. updateParameter does route
    // threshold and ixenMaxFilterBufferLength to fields, but through the group entry they must not
    // be stored.
    const auto before = bytesOf (live);
    for (const auto* id : { "threshold", "tone", "htProfile0DriveDb", "ixenMaxFilterBufferLength", "fft_size" })
        manager.updateParametersGroup3 (id, 3.0f);
    EXPECT_EQ (bytesOf (live), before);
}

TEST (ParameterUpdateManager, OutOfRangeValuesGiveDefinedWholeNumbers)
{
    ParameterUpdateManager manager;
    const auto& live = manager.getLiveSnapshot();

    // Converting a float outside int's range is undefined behaviour in C++, so the value has to be
    // limited before the cast: 1.0e12 ends at 2147483647 and -1.0e12 at -2147483648, given a
    // 32-bit int.
    manager.updateParameter ("typeLimiter1Slot1", 1.0e12f);
    EXPECT_EQ (live.typeLimiter1Slot1.load(), std::numeric_limits<int>::max());
    manager.updateParameter ("typeLimiter1Slot1", -1.0e12f);
    EXPECT_EQ (live.typeLimiter1Slot1.load(), std::numeric_limits<int>::min());
}

// Whatever road a value took, a non-finite one never reaches the audio thread's record: every field keeps
// what it held, by either entry.
TEST (ParameterUpdateManager, NonFiniteValuesChangeNoField)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

    ParameterUpdateManager manager;
    // Moves the routed fields off their defaults first, so a non-finite value that reset a field
    // would show. It also turns on the flags that start off: NaN compares false with everything,
    // so a bare comparison with 0.5 would switch them off again.
    for (const auto& row : brisolan::test::parameterCatalogue())
        manager.updateParameter (row.id, valueOtherThanDefault (row));
    const auto before = bytesOf (manager.getLiveSnapshot());

    for (const auto& row : brisolan::test::parameterCatalogue())
    {
        for (const auto value : { nan, -nan, inf, -inf })
        {
            manager.updateParameter (row.id, value);
            manager.updateParametersGroup3 (row.id, value);
        }
        // The manager and the image are shared across rows, so a change made by one identifier can
        // fail later rows too; the first failure names the one to look at.
        EXPECT_EQ (bytesOf (manager.getLiveSnapshot()), before) << row.id;
    }
}
