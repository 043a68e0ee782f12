/*
 * Checks the curve model without any user interface: reading values between points, the formula
 * curves, moving points, and matching parameter identifiers to cached values. LoadedModel plays
 * the part of the parameter tree by handing the model a lookup into a plain map. Most checks are
 * tables of worked values run through one parameterised test each, so a new rule usually means a
 * new row. The points hold real units, with drive from 0 to 20 and reduction from -1 to 1.
 */
#include "ui/controls/DriveReductionCurveModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using Model = DriveReductionCurveModel;
using Mode = DriveReductionMode;

// The default curves, as the parameter layout ships them: (drive, reduction) for points 0 to 5.
const std::map<Mode, std::array<Model::Point, 6>> defaultCurves {
    { Mode::IxenPass1, { { { 0, 0.24f }, { 4, 0.05f }, { 8, 0.12f }, { 12, 0.19f }, { 16, 0.51f }, { 20, 0.68f } } } },
    { Mode::Simple, { { { 0, 0.34f }, { 4, -0.21f }, { 6, -0.38f }, { 11, -0.41f }, { 16, 0.12f }, { 20, 0.23f } } } },
    { Mode::Standard, { { { 0, 0.78f }, { 4, -0.05f }, { 8, -0.57f }, { 12, -0.74f }, { 16, -0.45f }, { 20, -0.3f } } } },
    { Mode::Enhanced, { { { 0, 0.98f }, { 4, 0.24f }, { 8, -0.05f }, { 12, 0.02f }, { 15, 0.29f }, { 20, 0.43f } } } },
};

// A model loaded from a table of real parameter values; identifiers not in the table read as 0.
struct LoadedModel
{
    // The points default to the IxenPass1 curve whatever the mode is, so a test of another type's
    // own curve has to pass that curve as well.
    explicit LoadedModel (Mode mode, std::array<Model::Point, 6> points = defaultCurves.at (Mode::IxenPass1)) : model (mode)
    {
        for (int i = 0; i < 6; ++i)
        {
            values[Model::parameterId (mode, i, true)] = points[(size_t) i].drive;
            values[Model::parameterId (mode, i, false)] = points[(size_t) i].reduction;
        }

        // The count check keeps a lookup of an unknown identifier from adding an entry to the map,
        // which operator[] alone would do.
        model.load ([this] (const juce::String& id) { return values.count (id) > 0 ? values[id] : 0.0f; });
    }

    std::map<juce::String, float> values;
    Model model;
};

struct InterpolationCase
{
    // Becomes the suffix of the generated test name, so it must be unique within its table and use
    // only letters, digits and underscores.
    const char* name;
    Mode mode;
    float drive;
    float expected;
};

class DriveReductionCurveModelInterpolation : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P (DriveReductionCurveModelInterpolation, GivesTheCurveValue)
{
    const auto& c = GetParam();
    LoadedModel loaded (c.mode, defaultCurves.at (c.mode));
    EXPECT_NEAR (loaded.model.getInterpolatedReduction (c.drive), c.expected, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (WorkedValues, DriveReductionCurveModelInterpolation, ::testing::Values (
    InterpolationCase { "ixen_midway_first_segment", Mode::IxenPass1, 2.0f, 0.140625f },
    InterpolationCase { "ixen_on_point_1", Mode::IxenPass1, 4.0f, 0.05f },
    InterpolationCase { "ixen_on_point_4", Mode::IxenPass1, 16.0f, 0.51f },
    InterpolationCase { "ixen_at_zero", Mode::IxenPass1, 0.0f, 0.24f },
    InterpolationCase { "ixen_at_twenty", Mode::IxenPass1, 20.0f, 0.68f },
    InterpolationCase { "below_range_is_first_point", Mode::Simple, -3.0f, 0.34f },
    InterpolationCase { "above_range_is_last_point", Mode::Enhanced, 27.0f, 0.43f },
    InterpolationCase { "simple_on_uneven_point", Mode::Simple, 6.0f, -0.38f },
    InterpolationCase { "enhanced_on_point_4", Mode::Enhanced, 15.0f, 0.29f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (DriveReductionCurveModelTest, PointsOnTheSameDriveGiveAFiniteValue)
{
    // Points 2 and 3 share drive 8 and point 1 lies beyond them at 10, so one segment has no width
    // and another runs backwards. Dividing by such a width would give infinity or NaN.
    LoadedModel loaded (Mode::IxenPass1, { { { 0, 0.2f }, { 10, 0.3f }, { 8, 0.4f }, { 8, 0.5f }, { 16, 0.6f }, { 20, 0.7f } } });

    for (float d = 0.0f; d <= 20.0f; d += 0.05f)
        EXPECT_TRUE (std::isfinite (loaded.model.getInterpolatedReduction (d))) << d;
}

struct AnalyticCase
{
    const char* name;
    Mode mode;
    float drive;
    float expected;
};

class DriveReductionCurveModelAnalytic : public ::testing::TestWithParam<AnalyticCase> {};

TEST_P (DriveReductionCurveModelAnalytic, FollowsTheFunctionOfTheType)
{
    const auto& c = GetParam();
    // The function is static and needs no loaded points. The tolerance is wide enough for rows
    // placed 0.0001 or 0.001 past a jump to be compared with the value at the jump itself.
    EXPECT_NEAR (Model::analytic (c.mode, c.drive), c.expected, 1.0e-3f);
}

// Pairs of rows around a boundary pin down which piece owns it. Enhanced gives -0.17 at exactly 3
// and -0.1 just above, so the boundary value belongs to the lower piece, as it does for Simple at
// 10 and Standard at 12. For IxenPass1 at 20 the exponent uses the distance from the knee, 20 -
// 5.42 = 14.58, which gives about 0.68.
INSTANTIATE_TEST_SUITE_P (Functions, DriveReductionCurveModelAnalytic, ::testing::Values (
    AnalyticCase { "ixen_zero", Mode::IxenPass1, 0.0f, 0.0f },
    AnalyticCase { "ixen_knee", Mode::IxenPass1, 5.42f, 0.0f },
    AnalyticCase { "ixen_twenty", Mode::IxenPass1, 20.0f, 0.82f * (1.0f - std::exp (-0.121f * 14.58f)) },
    AnalyticCase { "simple_zero", Mode::Simple, 0.0f, 0.0f },
    AnalyticCase { "simple_top_of_parabola", Mode::Simple, 10.0f, 0.18f },
    AnalyticCase { "simple_drops_above_ten", Mode::Simple, 10.001f, 0.0f },
    AnalyticCase { "standard_zero", Mode::Standard, 0.0f, 0.0f },
    AnalyticCase { "standard_just_above_three", Mode::Standard, 3.0001f, -0.056f },
    AnalyticCase { "standard_twelve", Mode::Standard, 12.0f, 0.1152f },
    AnalyticCase { "standard_just_above_twelve", Mode::Standard, 12.0001f, 0.2419f },
    AnalyticCase { "enhanced_zero", Mode::Enhanced, 0.0f, -0.07f },
    AnalyticCase { "enhanced_three", Mode::Enhanced, 3.0f, -0.17f },
    AnalyticCase { "enhanced_just_above_three", Mode::Enhanced, 3.0001f, -0.1f },
    AnalyticCase { "enhanced_nine", Mode::Enhanced, 9.0f, -0.5656f },
    AnalyticCase { "enhanced_just_above_nine", Mode::Enhanced, 9.0001f, -0.49f },
    AnalyticCase { "enhanced_seventeen", Mode::Enhanced, 17.0f, 0.0f },
    AnalyticCase { "enhanced_twenty", Mode::Enhanced, 20.0f, 0.5f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

struct MoveCase
{
    const char* name;
    std::array<Model::Point, 6> points;
    int index;
    float drive, reduction;
    float expectedDrive;
};

class DriveReductionCurveModelMove : public ::testing::TestWithParam<MoveCase> {};

// A move changes the cached point and also returns the parameter writes the caller has to make. An
// inner point returns its drive first and its reduction second, while an end point returns its
// reduction alone.
TEST_P (DriveReductionCurveModelMove, KeepsTheDrivesOrderedAndApart)
{
    const auto& c = GetParam();
    LoadedModel loaded (Mode::Standard, c.points);
    const auto writes = loaded.model.movePoint (c.index, c.drive, c.reduction);

    EXPECT_FLOAT_EQ (loaded.model.getPoint (c.index).drive, c.expectedDrive);
    EXPECT_FLOAT_EQ (loaded.model.getPoint (c.index).reduction, c.reduction);

    const auto isEnd = c.index == 0 || c.index == 5;
    // This has to be an assertion that stops the test, because the lines below index into the list
    // and would read past the end of a shorter one.
    ASSERT_EQ (writes.size(), isEnd ? 1u : 2u);

    if (! isEnd)
    {
        EXPECT_EQ (writes[0].parameterId, Model::parameterId (Mode::Standard, c.index, true));
        EXPECT_FLOAT_EQ (writes[0].value, c.expectedDrive);
    }

    EXPECT_EQ (writes.back().parameterId, Model::parameterId (Mode::Standard, c.index, false));
    EXPECT_FLOAT_EQ (writes.back().value, c.reduction);
}

const std::array<Model::Point, 6> evenCurve { { { 0, 0 }, { 4, 0 }, { 8, 0 }, { 12, 0 }, { 16, 0 }, { 20, 0 } } };
// Points 1 and 3 are only 0.8 apart, so no drive for point 2 can keep 0.5 from both: the left
// limit is 4.5 and the right limit 4.3.
const std::array<Model::Point, 6> crowdedCurve { { { 0, 0 }, { 4, 0 }, { 4.4f, 0 }, { 4.8f, 0 }, { 16, 0 }, { 20, 0 } } };

// Inner neighbours keep 0.5 apart, so point 2 asked to go to 15 stops at 12 - 0.5 = 11.5. The gap
// does not apply towards the end points, which is why point 1 may reach 0 and point 4 may reach
// 20. On the crowded curve the left limit is tested first: 4.2 is below 4.5 and becomes 4.5,
// whereas 4.6 passes that test, exceeds 4.3 and becomes 4.3.
INSTANTIATE_TEST_SUITE_P (Rules, DriveReductionCurveModelMove, ::testing::Values (
    MoveCase { "start_point_moves_only_in_reduction", evenCurve, 0, 7.0f, 0.5f, 0.0f },
    MoveCase { "end_point_moves_only_in_reduction", evenCurve, 5, 3.0f, -0.5f, 20.0f },
    MoveCase { "point_1_reaches_zero", evenCurve, 1, 0.0f, 0.1f, 0.0f },
    MoveCase { "point_1_stops_before_point_2", evenCurve, 1, 9.0f, 0.1f, 7.5f },
    MoveCase { "point_2_stops_after_point_1", evenCurve, 2, 1.0f, 0.1f, 4.5f },
    MoveCase { "point_2_stops_before_point_3", evenCurve, 2, 15.0f, 0.1f, 11.5f },
    MoveCase { "point_2_moves_freely_between", evenCurve, 2, 9.25f, 0.1f, 9.25f },
    MoveCase { "point_2_squeezed_below_gap_takes_left_limit", crowdedCurve, 2, 4.2f, 0.1f, 4.5f },
    MoveCase { "point_2_squeezed_otherwise_takes_right_limit", crowdedCurve, 2, 4.6f, 0.1f, 4.3f },
    MoveCase { "point_3_stops_after_point_2", evenCurve, 3, 2.0f, 0.1f, 8.5f },
    MoveCase { "point_4_reaches_twenty", evenCurve, 4, 20.0f, 0.1f, 20.0f },
    MoveCase { "point_4_stops_after_point_3", evenCurve, 4, 5.0f, 0.1f, 12.5f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (DriveReductionCurveModelTest, StoresOnlyTheCachedPointsOfItsOwnType)
{
    LoadedModel loaded (Mode::Simple, defaultCurves.at (Mode::Simple));
    auto& model = loaded.model;

    EXPECT_TRUE (model.store ("simplePoint3Reduction", -0.3f));
    // Point 3 sits at 11, so this puts point 2 beyond it. Storing takes the value as it comes,
    // without the ordering that movePoint applies.
    EXPECT_TRUE (model.store ("simplePoint2Drive", 12.0f));
    EXPECT_FALSE (model.store ("standardPoint3Reduction", 0.9f));
    // The drives of the end points are refused even for the model's own type, which keeps them at
    // 0 and 20.
    EXPECT_FALSE (model.store ("simplePoint0Drive", 5.0f));
    EXPECT_FALSE (model.store ("simplePoint5Drive", 15.0f));

    EXPECT_FLOAT_EQ (model.getPoint (3).reduction, -0.3f);
    EXPECT_FLOAT_EQ (model.getPoint (2).drive, 12.0f);
    EXPECT_FLOAT_EQ (model.getPoint (0).drive, 0.0f);
    EXPECT_FLOAT_EQ (model.getPoint (5).drive, 20.0f);
}

TEST (DriveReductionCurveModelTest, ChangingTheModeRoutesStoresToTheNewType)
{
    // Nothing is loaded here, so the result depends on the mode alone.
    Model model (Mode::IxenPass1);
    model.setMode (Mode::Enhanced);
    EXPECT_FALSE (model.store ("ixenPass1Point1Reduction", 0.5f));
    EXPECT_TRUE (model.store ("enhancedPoint1Reduction", 0.5f));
    EXPECT_FLOAT_EQ (model.getPoint (1).reduction, 0.5f);
}

TEST (DriveReductionCurveModelTest, ListensToFortyIdentifiersWithoutTheEndDrives)
{
    const auto& ids = Model::listenedParameterIds();
    // Four types with six reductions and four inner drives each make 4 * (6 + 4) = 40.
    EXPECT_EQ (ids.size(), 40);
    EXPECT_TRUE (ids.contains ("ixenPass1Point0Reduction"));
    EXPECT_TRUE (ids.contains ("enhancedPoint5Reduction"));
    EXPECT_TRUE (ids.contains ("standardPoint4Drive"));
    EXPECT_FALSE (ids.contains ("simplePoint0Drive"));
    EXPECT_FALSE (ids.contains ("simplePoint5Drive"));
}

struct NormalisedCase
{
    const char* name;
    bool drive;
    float value, expected;
};

class DriveReductionCurveModelNormalised : public ::testing::TestWithParam<NormalisedCase> {};

// Reduction maps as (value + 1) / 2, so 0 becomes 0.5, and drive maps as value / 20, so 5 becomes
// 0.25. A drive of 23 is limited to 1 instead of giving 1.15.
TEST_P (DriveReductionCurveModelNormalised, MapsIntoTheUnitRange)
{
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ (Model::toNormalised (c.drive, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Values, DriveReductionCurveModelNormalised, ::testing::Values (
    NormalisedCase { "reduction_one", false, 1.0f, 1.0f },
    NormalisedCase { "reduction_minus_one", false, -1.0f, 0.0f },
    NormalisedCase { "reduction_zero", false, 0.0f, 0.5f },
    NormalisedCase { "drive_twenty", true, 20.0f, 1.0f },
    NormalisedCase { "drive_five", true, 5.0f, 0.25f },
    NormalisedCase { "drive_beyond_range_is_limited", true, 23.0f, 1.0f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
