/*
 * Checks the control panel's geometry as plain arithmetic, without building a component. The
 * column cases turn a set of shown slots into x positions and a total width, the width cases map a
 * dragged width to one of six steps and back, and the last tests cover the limits of the scroll
 * view's width and the content height. The functions are called with plain values and share no
 * state here, so the tests can run in any order.
 */
#include "ui/controls/ControlPanelLayout.h"

#include <gtest/gtest.h>

namespace
{
// Expected positions follow from columns 100 wide with a gap of 1, starting at x 5: 5, 106, 207
// and so on, with -1 for a hidden slot. The total is 101 times the column count less 1, so two
// columns give 201 and seven give 706. Soft output with two sub-columns counts twice: it starts at
// 409 and hard safety follows at 611, 202 further on. Both structs are filled by position, so a
// swapped flag still compiles.
struct LayoutCase
{
    const char* name;
    ControlPanelLayout::Shown shown;
    DynamicColumnLayout expected;
};

class ControlPanelLayoutSlots : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (ControlPanelLayoutSlots, PlacesEveryShownSlot)
{
    const auto& c = GetParam();
    const auto layout = ControlPanelLayout::calculate (c.shown);

    EXPECT_EQ (layout.globalX, c.expected.globalX);
    EXPECT_EQ (layout.pass1X, c.expected.pass1X);
    EXPECT_EQ (layout.multibandX, c.expected.multibandX);
    EXPECT_EQ (layout.pass2X, c.expected.pass2X);
    EXPECT_EQ (layout.softX, c.expected.softX);
    EXPECT_EQ (layout.safetyX, c.expected.safetyX);
    EXPECT_EQ (layout.totalWidth, c.expected.totalWidth);
    EXPECT_EQ (layout.columnCount, c.expected.columnCount);
}

// Shown: global, pass 2, legacy soft, MVP2 soft, MVP2 sub-columns, hard safety.
INSTANTIATE_TEST_SUITE_P (Slots, ControlPanelLayoutSlots, ::testing::Values (
    LayoutCase { "always_shown_only", { false, false, false, false, 1, false }, { -1, 5, 106, -1, -1, -1, 201, 2 } },
    LayoutCase { "global_moves_everything_right", { true, false, false, false, 1, false }, { 5, 106, 207, -1, -1, -1, 302, 3 } },
    LayoutCase { "pass_two", { false, true, false, false, 1, false }, { -1, 5, 106, 207, -1, -1, 302, 3 } },
    LayoutCase { "legacy_soft", { true, true, true, false, 1, false }, { 5, 106, 207, 308, 409, -1, 504, 5 } },
    LayoutCase { "everything_with_two_column_soft", { true, true, false, true, 2, true }, { 5, 106, 207, 308, 409, 611, 706, 7 } },
    LayoutCase { "mvp2_without_second_list", { false, false, false, true, 1, false }, { -1, 5, 106, -1, 207, -1, 302, 3 } },
    LayoutCase { "hard_safety_after_pass_one", { false, false, false, false, 1, true }, { -1, 5, 106, -1, -1, 207, 302, 3 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Step n stands for 230 + 100 * n pixels, with n from 0 to 5.
struct WidthStepCase
{
    const char* name;
    int draggedWidth;
    int expectedStep;
};

class ControlPanelLayoutWidthSteps : public ::testing::TestWithParam<WidthStepCase> {};

TEST_P (ControlPanelLayoutWidthSteps, PicksTheNearestStepAndTheNarrowerOnATie)
{
    EXPECT_EQ (ControlPanelLayout::nearestWidthStep (GetParam().draggedWidth), GetParam().expectedStep);
}

// A width of 380 is 50 away from both 330 and 430 and goes to step 1; 381 is nearer to 430 and
// goes to step 2. In the same way 280 falls to step 0, and 681 is just past the middle of 630 and
// 730. Widths beyond either end stay at step 0 or 5.
INSTANTIATE_TEST_SUITE_P (Widths, ControlPanelLayoutWidthSteps, ::testing::Values (
    WidthStepCase { "from_330_plus_49", 379, 1 },
    WidthStepCase { "from_330_plus_50_tie", 380, 1 },
    WidthStepCase { "from_330_plus_51", 381, 2 },
    WidthStepCase { "up_to_280_is_230", 280, 0 },
    WidthStepCase { "above_680_is_730", 681, 5 },
    WidthStepCase { "far_below", -400, 0 },
    WidthStepCase { "far_beyond", 5000, 5 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ControlPanelLayoutTest, StepWidthsRunFrom230To730)
{
    EXPECT_EQ (ControlPanelLayout::widthForStep (0), 230);
    EXPECT_EQ (ControlPanelLayout::widthForStep (1), 330);
    EXPECT_EQ (ControlPanelLayout::widthForStep (5), 730);
}

// The lower limit lies above the narrowest step: a width of 220 is raised to 280, 500 passes
// unchanged and 1200 is cut to 730.
TEST (ControlPanelLayoutTest, ScrollViewWidthIsHeldBetween280And730)
{
    EXPECT_EQ (ControlPanelLayout::scrollViewWidth (220), 280);
    EXPECT_EQ (ControlPanelLayout::scrollViewWidth (500), 500);
    EXPECT_EQ (ControlPanelLayout::scrollViewWidth (1200), 730);
}

// With -1 as the pass-two type the height is 925, so opening that slot later can't need more room
// than was counted. With type 1 the result drops to 916. The last argument acts as a minimum: 600
// changes nothing, while 1000 is above 916 and is returned.
TEST (ControlPanelLayoutTest, ContentHeightCountsTheTallestPassTwoColumnWhenNoneIsShown)
{
    EXPECT_EQ (ControlPanelLayout::contentHeight (-1, true, 0), 925);
    EXPECT_EQ (ControlPanelLayout::contentHeight (1, true, 0), 916);
    EXPECT_EQ (ControlPanelLayout::contentHeight (2, false, 600), 916);
    EXPECT_EQ (ControlPanelLayout::contentHeight (1, false, 1000), 1000);
}
} // namespace
