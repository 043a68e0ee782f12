/*
 * Pins down how the editor's size is decided: which saved sizes are accepted, how a wanted size is
 * fitted to a display, which display counts, and how small the workspace and window may get.
 * Nothing here opens a window or asks the system for its displays; rectangles, a value tree and
 * hand-built layout needs go straight into the static functions of EditorSizeRules. The two
 * minimum rules run as parameterized suites over one case type, and they give different answers
 * for the same needs: at the fifth step the workspace wants 1850 px of width, the window 1110.
 */
#include "ui/editor/EditorSizeRules.h"

#include <gtest/gtest.h>

namespace
{
using Size = juce::Point<int>;

// Fills in the two rectangles only, so a rule tested with this display must not depend on its
// other fields, which keep their defaults.
juce::Displays::Display display (juce::Rectangle<int> total, juce::Rectangle<int> user)
{
    juce::Displays::Display d;
    d.totalArea = total;
    d.userArea = user;
    return d;
}
} // namespace

TEST (EditorSizeRules, SavedSizeIsJudgedAsAPair)
{
    struct Case { int w, h; bool valid; };
    // Rows that break a single rule show which one decides: 1200 x 500 has the allowed ratio 2.4
    // and fails on height alone, while 900 x 1000 has both sides in range and fails on ratio
    // alone.
    const Case cases[] = {
        { 1200, 500, false },   // height below 560
        { 2550, 1000, false },  // ratio 2.55
        { 2400, 1000, true },   // ratio 2.4 exactly
        { 1200, 1200, true },   // ratio 1.0 exactly
        { 900, 1000, false },   // ratio 0.9
        { 3000, 2000, false },  // wider than 2550
        { 900, 560, true },
        { 2550, 2040, true },
        { 899, 600, false },
        { 960, 2041, false },
        { 0, 0, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (EditorSizeRules::isValidSavedSize (c.w, c.h), c.valid) << c.w << " x " << c.h;
}

TEST (EditorSizeRules, SavedSizeIsReadFromTheStateOnlyWhenUsable)
{
    juce::ValueTree state ("Parameters");
    EXPECT_FALSE (EditorSizeRules::readSavedSize (state).has_value());

    // The remaining steps share this tree, so the valid width of 1600 stays stored while only the
    // height is spoiled.
    EditorSizeRules::writeSavedSize (state, 1600, 900);
    EXPECT_EQ (EditorSizeRules::readSavedSize (state), Size (1600, 900));

    // Text in place of a number must reject the whole pair; the good width is not returned with a
    // substitute height.
    state.setProperty (EditorSizeRules::savedHeightProperty, "tall", nullptr);
    EXPECT_FALSE (EditorSizeRules::readSavedSize (state).has_value());

    state.removeProperty (EditorSizeRules::savedHeightProperty, nullptr);
    EXPECT_FALSE (EditorSizeRules::readSavedSize (state).has_value());
}

TEST (EditorSizeRules, SizesAreClampedToTheUserAreaLess40ButNeverBelowTheMinimum)
{
    const juce::Rectangle<int> laptop (0, 25, 1440, 875);
    struct Case { Size in; std::optional<juce::Rectangle<int>> userArea; Size out; };
    // Each axis is clamped separately, without keeping the ratio: the laptop leaves 1440 - 40 =
    // 1400 by 875 - 40 = 835, and its y offset of 25 plays no part. An 800 x 500 area leaves 760 x
    // 460, less than the minimum, so the minimum wins. With no area there is no upper limit.
    const Case cases[] = {
        { { 2550, 2040 }, laptop, { 1400, 835 } },
        { { 1600, 900 }, laptop, { 1400, 835 } },
        { { 960, 780 }, laptop, { 960, 780 } },
        { { 960, 780 }, juce::Rectangle<int> (0, 0, 800, 500), { 900, 560 } },
        { { 700, 400 }, laptop, { 900, 560 } },
        { { 100, 100 }, std::nullopt, { 900, 560 } },
        { { 3000, 3000 }, std::nullopt, { 3000, 3000 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (EditorSizeRules::clampToUserArea (c.in, 900, 560, c.userArea), c.out) << c.in.toString();
}

// Under a host's scale the editor's pixels are larger than the display's: the room is the display's less
// 40 px, counted in the editor's own whole pixels, and the scaled editor never leaves the display, even where
// its minimum scaled up would not fit.
TEST (EditorSizeRules, UnderAHostsScaleTheScaledSizeFitsTheDisplay)
{
    struct Case { double scale; int displayHeight; Size out; };
    // The 40 px come off before dividing by the scale: (1920 - 40) / 1.5 = 1253.3, cut to 1253,
    // and (1080 - 40) / 1.5 = 693.3, cut to 693.
    const Case cases[] = {
        { 1.25, 1080, { 1504, 832 } }, { 1.5, 1080, { 1253, 693 } }, { 2.0, 1080, { 940, 520 } },
        { 1.25, 1200, { 1504, 928 } }, { 1.5, 1200, { 1253, 773 } }, { 2.0, 1200, { 940, 580 } },
    };

    for (const auto& c : cases)
    {
        const juce::Rectangle<int> area (0, 0, 1920, c.displayHeight);
        SCOPED_TRACE ("scale " + std::to_string (c.scale) + " on " + area.toString().toStdString());
        const auto largest = EditorSizeRules::clampToUserArea ({ 2550, 2040 }, 900, 560, area, c.scale);
        EXPECT_EQ (largest, c.out);
        // Rounding the room up would break this: 1254 x 1.5 = 1881, one pixel past the 1880
        // available.
        EXPECT_LE (juce::roundToInt (largest.x * c.scale), area.getWidth() - 40);
        EXPECT_LE (juce::roundToInt (largest.y * c.scale), area.getHeight() - 40);

        const auto smallest = EditorSizeRules::clampToUserArea ({ 100, 100 }, 900, 560, area, c.scale);
        // Here the room beats the minimum, the reverse of the unscaled case: at scale 2.0 on 1080
        // the height is min (560, 520) = 520, while the width keeps its 900.
        EXPECT_EQ (smallest, Size (std::min (900, c.out.x), std::min (560, c.out.y))) << "the minimum as far as it fits";
        EXPECT_EQ (EditorSizeRules::clampToUserArea ({ 960, 780 }, 900, 560, area, c.scale),
                   Size (std::min (960, c.out.x), std::min (780, c.out.y)));
    }
}

TEST (EditorSizeRules, TheDisplayIsTheOneTheEditorOverlapsMost)
{
    const juce::Array<juce::Displays::Display> displays { display ({ 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 }),
                                                          display ({ 1920, 0, 1440, 900 }, { 1920, 0, 1440, 875 }) };
    // An empty rectangle means the bounds are unknown, which passes the choice on: editor first,
    // then parent, then mouse.
    const juce::Rectangle<int> none;

    EXPECT_EQ (EditorSizeRules::chooseDisplay (displays, { 1700, 100, 960, 780 }, none, {}), 1);
    EXPECT_EQ (EditorSizeRules::chooseDisplay (displays, { 1000, 100, 960, 780 }, none, {}), 0);
    // From x = 1440 to 2400 the editor has 480 px on either side of the border at 1920. The tie
    // exists only in total areas; by user areas the second display would lose 5 rows at the bottom
    // and the first would win.
    EXPECT_EQ (EditorSizeRules::chooseDisplay (displays, { 1440, 100, 960, 780 }, none, {}), 1);   // equal overlap: the later one
    EXPECT_EQ (EditorSizeRules::chooseDisplay (displays, none, { 2000, 50, 300, 300 }, {}), 1);    // the parent's bounds
    EXPECT_EQ (EditorSizeRules::chooseDisplay (displays, none, none, { 100, 100 }), 0);            // the mouse's display
    EXPECT_EQ (EditorSizeRules::chooseDisplay (displays, none, none, { 5000, 450 }), 1);           // nearest to the mouse
    EXPECT_EQ (EditorSizeRules::chooseDisplay ({}, none, none, {}), -1);
}

struct MinimumCase
{
    // Becomes the suffix of the generated test's name, so it must be unique within its suite and
    // use only letters, digits and underscores.
    const char* name;
    EditorSizeRules::WorkspaceNeeds needs;
    Size expected;
};

class EditorMinimumSize : public ::testing::TestWithParam<MinimumCase> {};

TEST_P (EditorMinimumSize, AddsUpTheVisibleColumns)
{
    EXPECT_EQ (EditorSizeRules::minimumWorkspaceSize (GetParam().needs), GetParam().expected);
}

namespace
{
EditorSizeRules::WorkspaceNeeds startLayout (int increment)
{
    EditorSizeRules::WorkspaceNeeds n;
    n.widthIncrementSteps = increment;
    return n;
}

// Takes the edit as a callable and returns the changed copy, so a table row can stay a single
// expression.
template <typename Fn>
EditorSizeRules::WorkspaceNeeds startLayoutWith (int increment, Fn change)
{
    auto n = startLayout (increment);
    change (n);
    return n;
}
} // namespace

// Starting from 1350, two steps add 200 and five add 500. The narrow rail takes 180 - 50 = 130 off
// the width, giving 1720. Where a row spells out a sum, its terms are the columns side by side or
// the parts stacked in height.
INSTANTIATE_TEST_SUITE_P (Layouts, EditorMinimumSize, ::testing::Values (
    MinimumCase { "start_row_meters", startLayout (0), { 1350, 310 } },
    MinimumCase { "start_two_steps", startLayout (2), { 1550, 310 } },
    MinimumCase { "top_step", startLayout (5), { 1850, 310 } },
    MinimumCase { "top_step_rail", startLayoutWith (5, [] (auto& n) { n.narrowRail = true; }), { 1720, 310 } },
    MinimumCase { "column_meters_no_increment_parameter",
                  startLayoutWith (0, [] (auto& n) { n.widthIncrementSteps.reset(); n.driveRowLayout = false; }), { 1025, 230 } },
    MinimumCase { "column_with_drive_editor_and_help",
                  startLayoutWith (0, [] (auto& n) { n.driveRowLayout = false; n.drivePanelVisible = true; n.helpPanelVisible = true; }),
                  { 180 + 230 + 315 + 360, 450 + 80 + 60 } },
    MinimumCase { "adaptive_input_view",
                  startLayoutWith (3, [] (auto& n) { n.driveRowLayout = false; n.adaptGainInPanelVisible = true; }), { 180 + 315 + 360, 230 } },
    MinimumCase { "meters_hidden_without_bars",
                  startLayoutWith (0, [] (auto& n) { n.meterContainerVisible = false; n.hasTopBar = n.hasBottomBar = false; n.hasWaveformContainer = false; }),
                  { 180 + 230 + 240, 150 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// A separate fixture with the same parameter type, because an instantiation feeds its table to
// every TEST_P of its fixture.
class EditorWindowMinimum : public ::testing::TestWithParam<MinimumCase> {};

TEST_P (EditorWindowMinimum, KeepsWhatLiesSideBySideAndNeverGoesBelowTheFloor)
{
    EXPECT_EQ (EditorSizeRules::minimumWindowSize (GetParam().needs), GetParam().expected);
}

// The floor of 900 x 560 applies to each axis separately: the fourth step widens to 1010 but stays
// 560 high, and the drive panel raises the height to 610 while the width stays 900. At the top
// step the row and column layouts need the same 1110.
INSTANTIATE_TEST_SUITE_P (Layouts, EditorWindowMinimum, ::testing::Values (
    MinimumCase { "start_layout_is_the_floor", startLayout (1), { 900, 560 } },
    MinimumCase { "third_step_still_fits", startLayout (3), { 900, 560 } },
    MinimumCase { "fourth_step_widens", startLayout (4), { 180 + 630 + 200, 560 } },
    MinimumCase { "top_step", startLayout (5), { 180 + 730 + 200, 560 } },
    MinimumCase { "top_step_rail", startLayoutWith (5, [] (auto& n) { n.narrowRail = true; }), { 50 + 730 + 200, 560 } },
    MinimumCase { "column_meters_inside", startLayoutWith (1, [] (auto& n) { n.driveRowLayout = false; }), { 900, 560 } },
    MinimumCase { "column_meters_at_the_top_step", startLayoutWith (5, [] (auto& n) { n.driveRowLayout = false; }), { 180 + 730 + 200, 560 } },
    MinimumCase { "drive_editor_is_taller",
                  startLayoutWith (0, [] (auto& n) { n.drivePanelVisible = true; }), { 900, 450 + 80 + 80 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
