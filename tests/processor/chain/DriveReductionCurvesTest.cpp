/*
 * Tests how a drive in decibels becomes a reduction, either by a fixed formula per limiter family
 * or by a six-point curve held in the parameter record. The formulas are compared with tabulated
 * values. The curve path is tested in layers: first the cubic interpolator, then the choice of
 * segment and neighbours, and last the reading of each family's points from a record. A final test
 * covers the conversion of linear drive to decibels.
 */
#include "ChainTestSupport.h"

#include "processor/chain/DriveReductionCurves.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace chaintest;

namespace
{
struct MathCase
{
    const char* name;
    int family;
    float driveDb;
    float expected;
};

class DriveReductionCurvesMath : public ::testing::TestWithParam<MathCase> {};
} // namespace

TEST_P (DriveReductionCurvesMath, FormulaOfEachFamily)
{
    const auto& c = GetParam();
    MultibandParameterSnapshot record;
    EXPECT_NEAR (DriveReductionCurves::mathReduction (c.family, c.driveDb), c.expected, 2.0e-6f) << c.name;
    // The flag set to true selects the formula, so both calls must agree whatever points the
    // untouched record holds.
    EXPECT_NEAR (DriveReductionCurves::reductionFor (c.family, c.driveDb, true, record), c.expected, 2.0e-6f) << c.name;
}

// Rows sit on and between the points where a formula changes. For ixen_20 the drive is 14.58 dB
// above the 5.42 dB knee, which gives about 0.68. Reductions may be negative, as for the standard
// family at 4 to 7.8 dB, so callers cannot assume a value of zero or more. Family 9 shows that an
// unknown number falls back to the family 0 formula.
INSTANTIATE_TEST_SUITE_P (Table, DriveReductionCurvesMath, ::testing::Values (
    MathCase { "ixen_silence", 0, -100.0f, 0.0f },
    MathCase { "ixen_at_knee", 0, 5.42f, 0.0f },
    MathCase { "ixen_20", 0, 20.0f, 0.82f * (1.0f - std::exp (-0.121f * 14.58f)) },
    MathCase { "simple_7", 1, 7.0f, 0.0f },
    MathCase { "simple_8_5", 1, 8.5f, 0.045f },
    MathCase { "simple_10", 1, 10.0f, 0.18f },
    MathCase { "simple_14", 1, 14.0f, 0.8f * (1.0f - std::exp (-0.72f)) },
    MathCase { "standard_3", 2, 3.0f, 0.0f },
    MathCase { "standard_4", 2, 4.0f, -0.048f },
    MathCase { "standard_5", 2, 5.0f, -0.065f },
    MathCase { "standard_7_8", 2, 7.8f, -0.022f },
    MathCase { "standard_9_6", 2, 9.6f, 0.0f },
    MathCase { "standard_12", 2, 12.0f, 0.1152f },
    MathCase { "standard_15", 2, 15.0f, 0.8f * (1.0f - std::exp (-0.9f)) },
    MathCase { "enhanced_silence", 3, -100.0f, 100.0f / 30.0f - 0.07f },
    MathCase { "enhanced_0", 3, 0.0f, -0.07f },
    MathCase { "enhanced_3", 3, 3.0f, -0.17f },
    MathCase { "enhanced_9", 3, 9.0f, -0.1f - 0.49f * (1.0f - std::exp (-3.0f)) },
    MathCase { "enhanced_13", 3, 13.0f, 0.49f * 0.125f - 0.49f },
    MathCase { "enhanced_17", 3, 17.0f, 0.0f },
    MathCase { "enhanced_20", 3, 20.0f, 0.5f },
    MathCase { "other_family_is_ixen", 9, 20.0f, 0.82f * (1.0f - std::exp (-0.121f * 14.58f)) }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST (DriveReductionCurvesCatmullRom, PassesThroughItsInnerPointsAndReproducesALine)
{
    // The curve runs between the second and third points as t goes from 0 to 1; the outer two only
    // shape the slope. Hitting the inner points exactly is what lets neighbouring segments join
    // without a jump.
    EXPECT_FLOAT_EQ (DriveReductionCurves::catmullRomInterpolate (0.0f, 3.0f, -1.0f, 2.0f, 7.0f), -1.0f);
    EXPECT_FLOAT_EQ (DriveReductionCurves::catmullRomInterpolate (1.0f, 3.0f, -1.0f, 2.0f, 7.0f), 2.0f);

    for (auto t : { 0.1f, 0.25f, 0.5f, 0.8f })
        EXPECT_NEAR (DriveReductionCurves::catmullRomInterpolate (t, 0.0f, 1.0f, 2.0f, 3.0f), 1.0f + t, 1.0e-6f);

    // A worked value: P = 0.1, 0.15, 0.2, 0.2 at t = 0.5.
    EXPECT_NEAR (DriveReductionCurves::catmullRomInterpolate (0.5f, 0.1f, 0.15f, 0.2f, 0.2f), 0.178125f, 1.0e-6f);
}

namespace
{
// Pairs the two arrays by index and keeps their order, without sorting, which the out-of-order
// case depends on.
DriveReductionCurves::Curve curveOf (std::array<float, 6> drives, std::array<float, 6> reductions)
{
    DriveReductionCurves::Curve curve;
    for (size_t i = 0; i < 6; ++i)
        curve[i] = { drives[i], reductions[i] };
    return curve;
}

struct CurveCase
{
    const char* name;
    std::array<float, 6> drives, reductions;
    float driveDb;
    float expected;
};

class DriveReductionCurvesSixPoints : public ::testing::TestWithParam<CurveCase> {};

// Points 4 dB apart make t easy to follow: a drive of 14 lies between 12 and 16, so t = 0.5.
const std::array<float, 6> evenDrives { 0.0f, 4.0f, 8.0f, 12.0f, 16.0f, 20.0f };
// Four equal values followed by a climb, so one curve serves the flat, inner and last segment
// cases.
const std::array<float, 6> rising { 0.1f, 0.1f, 0.1f, 0.1f, 0.15f, 0.2f };
// Expected values use the interpolator itself, so the table checks which four points and which t
// are chosen; the cubic has its own test above.
float cr (float t, float a, float b, float c, float d) { return DriveReductionCurves::catmullRomInterpolate (t, a, b, c, d); }
} // namespace

TEST_P (DriveReductionCurvesSixPoints, Interpolation)
{
    const auto& c = GetParam();
    EXPECT_NEAR (DriveReductionCurves::curveReduction (curveOf (c.drives, c.reductions), c.driveDb), c.expected, 1.0e-6f) << c.name;
}

// Drives outside the curve take the nearest end value, and a segment at either end repeats its end
// point in place of the missing neighbour. The inner case at 14 dB comes to (-0.1 + 0.9 + 1.35 -
// 0.2) / 16 = 0.121875. With uneven points t follows the segment's own width: 5 lies 2 dB into the
// 7 dB from 3 to 10, so t = 2/7. In the out-of-order case 11 first fits between 5 and 12, giving t
// = 6/7.
INSTANTIATE_TEST_SUITE_P (Table, DriveReductionCurvesSixPoints, ::testing::Values (
    CurveCase { "below_first_point", evenDrives, rising, -3.0f, 0.1f },
    CurveCase { "at_first_point", evenDrives, rising, 0.0f, 0.1f },
    CurveCase { "above_last_point", evenDrives, rising, 25.0f, 0.2f },
    CurveCase { "flat_stretch", evenDrives, rising, 6.0f, 0.1f },
    CurveCase { "first_segment_repeats_its_start", evenDrives, { 0.0f, 0.4f, 0.2f, 0.1f, 0.0f, 0.0f }, 1.0f,
                cr (0.25f, 0.0f, 0.0f, 0.4f, 0.2f) },
    CurveCase { "inner_segment", evenDrives, rising, 14.0f, cr (0.5f, 0.1f, 0.1f, 0.15f, 0.2f) },
    CurveCase { "last_segment_repeats_its_end", evenDrives, rising, 18.0f, cr (0.5f, 0.1f, 0.15f, 0.2f, 0.2f) },
    CurveCase { "uneven_spacing", { 0.0f, 2.0f, 3.0f, 10.0f, 16.0f, 20.0f }, { 0.5f, -0.2f, 0.3f, 0.1f, 0.0f, 0.4f }, 5.0f,
                cr (2.0f / 7.0f, -0.2f, 0.3f, 0.1f, 0.0f) },
    CurveCase { "out_of_order_takes_the_first_segment_in_index_order", { 0.0f, 10.0f, 5.0f, 12.0f, 16.0f, 20.0f },
                { 0.0f, 1.0f, 0.5f, 0.2f, 0.3f, 0.4f }, 11.0f, cr (6.0f / 7.0f, 1.0f, 0.5f, 0.2f, 0.3f) }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (DriveReductionCurves, EachFamilyReadsItsOwnPointsFromTheRecord)
{
    MultibandParameterSnapshot record;
    // The order must match the family numbers, because the index serves as both.
    const char* prefixes[] = { "ixenPass1", "simple", "standard", "enhanced" };

    for (int family = 0; family < 4; ++family)
        for (int p = 0; p < 6; ++p)
        {
            const auto prefix = juce::String (prefixes[family]) + "Point" + juce::String (p);
            setRecordValue (record, prefix + "Drive", 4.0f * (float) p);
            // Families start 0.1 apart while the points of one family span only 0.05, so a value
            // read from another family's curve cannot pass as the right one.
            setRecordValue (record, prefix + "Reduction", 0.1f * (float) (family + 1) + 0.01f * (float) p);
        }

    for (int family = 0; family < 4; ++family)
    {
        const auto expected = 0.1f * (float) (family + 1) + 0.01f * 2.0f;   // exactly at point 2
        EXPECT_NEAR (DriveReductionCurves::reductionFor (family, 8.0f, false, record), expected, 1.0e-6f) << family;
    }

    // Simple is family 1, so its point 2 holds 0.2 + 0.02 = 0.22. The standard call asks for the
    // formula and must ignore the stored 0.31 at 4 dB, while the ixen call at -100 dB falls below
    // the curve and gets its first point.
    EXPECT_NEAR (DriveReductionCurves::calculateSimpleReductionRealtime (8.0f, false, record), 0.22f, 1.0e-6f);
    EXPECT_NEAR (DriveReductionCurves::calculateEnhancedReductionRealtime (8.0f, false, record), 0.42f, 1.0e-6f);
    EXPECT_NEAR (DriveReductionCurves::calculateStandardReductionRealtime (4.0f, true, record), -0.048f, 1.0e-6f);
    EXPECT_NEAR (DriveReductionCurves::calculateIxenPass1ReductionRealtime (-100.0f, false, record), 0.1f, 1.0e-6f);
}

TEST (DriveReductionCurves, DriveInDecibelsHasAFloor)
{
    // Zero and negative drives have no logarithm, and 1.0e-7 would be -140 dB; all three must end
    // at the -100 dB floor.
    EXPECT_FLOAT_EQ (DriveReductionCurves::driveToDecibels (0.0f), -100.0f);
    EXPECT_FLOAT_EQ (DriveReductionCurves::driveToDecibels (-1.0f), -100.0f);
    EXPECT_FLOAT_EQ (DriveReductionCurves::driveToDecibels (1.0e-7f), -100.0f);
    EXPECT_NEAR (DriveReductionCurves::driveToDecibels (10.0f), 20.0f, 1.0e-5f);
}
