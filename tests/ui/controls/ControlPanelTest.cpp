/*
 * Drives a real ControlPanel on a limiter's parameter tree and checks what it shows, what takes
 * input and what it writes back. A test usually builds the panel, writes parameters through set(),
 * which also runs the message loop, and then looks at columns, rows and drop-downs. Tests that
 * call tree.set() directly do so to leave the change pending, to write before a panel exists, or
 * to write from another thread. Mouse drags and the host recorder cover the other direction, from
 * the panel to its parameters. Tables of cases hold the layouts, scroll ranges, enable rules and
 * texts.
 */
#include "ControlsTestSupport.h"
#include "support/RepaintRecorder.h"
#include "ui/controls/ControlPanel.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace
{
using namespace controls_test;
using Column = ControlPanel::ColumnId;

// Names one control by column and parameter id. The id alone isn't enough: "safety_enabled", for
// one, has a row in the multiband column and another in the hard safety column.
struct Row
{
    Column column;
    const char* id;
};

// The members are declared in the order they depend on each other. The panel comes last and so
// would be destroyed first, before the host that shows it and the tree whose state it was given.
class ControlPanelTest : public ::testing::Test
{
protected:
    // The panel goes first and the message loop runs after it, so work still queued for the panel
    // is delivered while the tree and host exist and doesn't leak into the next test.
    void TearDown() override
    {
        panel.reset();
        pumpMessages();
    }

    // Creates the panel with the parameters as they stand, so anything written to the tree
    // beforehand becomes its starting state. The default of 730 by 800 is used where a test
    // doesn't depend on size.
    void build (int width = 730, int height = 800)
    {
        // The texts are loaded before the panel is made, because several tests compare English
        // words such as "ON" or "AUTO POST".
        loadEnglishTexts();
        host.setSize (2000, 2000);
        panel = std::make_unique<ControlPanel> (tree.state);
        host.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, width, height);
        pumpMessages();
    }

    // A change reaches the panel as a host's does, through its parameter relay.
    void set (const juce::String& id, float value)
    {
        tree.set (id, value);
        // Without this the change could still be waiting in the message queue when the test looks
        // at the panel.
        pumpMessages();
    }

    // Whether the row's input takes changes, without judging how it looks.
    bool isEnabled (const Row& row) const
    {
        // Tries knob, toggle and custom row in turn, as an id belongs to one of these kinds of
        // control. A row that isn't found counts as not enabled and raises no failure, so this can
        // be asked repeatedly while waiting.
        if (auto* knob = panel->findKnob (row.column, row.id))
            return knob->getSlider().isEnabled();

        if (auto* toggle = panel->findToggle (row.column, row.id))
            return toggle->getButton().isEnabled();

        auto* custom = panel->findCustomRow (row.column, row.id);
        return custom != nullptr && custom->isEnabled();
    }

    // Usable: its input takes changes; a dimmed control takes none, its typed value label included.
    bool isUsable (const Row& row) const
    {
        // Besides giving the answer, this checks that the control agrees with itself: the value
        // label must be enabled with the slider, and the opacity must be 1.0 when usable and 0.5
        // when dimmed. A knob that is disabled but not dimmed therefore fails, even where the case
        // expects it to be unusable.
        if (auto* knob = panel->findKnob (row.column, row.id))
        {
            const auto usable = knob->getSlider().isEnabled();
            EXPECT_EQ (knob->getValueLabel().isEnabled(), usable) << row.id;
            EXPECT_NEAR (knob->getAlpha(), usable ? 1.0f : 0.5f, 0.01f) << row.id;
            return usable;
        }

        if (auto* toggle = panel->findToggle (row.column, row.id))
        {
            const auto usable = toggle->getButton().isEnabled();
            EXPECT_NEAR (toggle->getAlpha(), usable ? 1.0f : 0.5f, 0.01f) << row.id;
            return usable;
        }

        auto* custom = panel->findCustomRow (row.column, row.id);
        // A wrong id would otherwise pass for a dimmed row in the cases that expect one.
        EXPECT_NE (custom, nullptr) << row.id;
        // A custom row has to be both enabled and fully opaque to count as usable; one that is
        // only half switched returns false.
        return custom != nullptr && custom->isEnabled() && custom->getAlpha() > 0.99f;
    }

    // Collects the columns by their own visible flag, which doesn't depend on the host being on
    // screen. As a set, the result can be compared without regard to order, and a column too many
    // fails just as one too few does.
    std::set<Column> visibleColumns() const
    {
        std::set<Column> shown;

        for (int i = 0; i < ControlPanel::numColumns; ++i)
            if (panel->getColumn ((Column) i)->isVisible())
                shown.insert ((Column) i);

        return shown;
    }

    LimiterTree tree;
    juce::Component host;
    std::unique_ptr<ControlPanel> panel;
};

//==============================================================================
// Which slots and header drop-downs show for the column switches, the soft safety algorithm and the types.
struct VisibilityCase
{
    const char* name;
    // The four optional slots; pass 1 and multiband have no flag because they are shown in every
    // case.
    bool global, pass2, soft, safety;
    // Algorithm 1 gives the soft output slot two columns. The types run from 0 to 3 and choose
    // which of four columns fills a pass's slot.
    int algorithm, type1, type2;
    std::set<Column> expected;
    int expectedTotalWidth;
};

class ControlPanelVisibility : public ControlPanelTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P (ControlPanelVisibility, ShowsTheSlotsTheParametersAskFor)
{
    // Every parameter the layout depends on here is written, also when it is off, so a case
    // doesn't rely on the defaults.
    const auto& c = GetParam();
    build();
    set ("globalNavButton", c.global ? 1.0f : 0.0f);
    set ("pass2NavButton", c.pass2 ? 1.0f : 0.0f);
    set ("autoNavButton", c.soft ? 1.0f : 0.0f);
    set ("safetyNavButton", c.safety ? 1.0f : 0.0f);
    set ("softSafetyAlgorithm", (float) c.algorithm);
    set ("typeLimiter1Slot1", (float) c.type1);
    set ("typeLimiter2Slot1", (float) c.type2);

    EXPECT_EQ (visibleColumns(), c.expected);
    EXPECT_TRUE (panel->getLimiter1TypeDropdown()->isVisible());
    EXPECT_EQ (panel->getLimiter2TypeDropdown()->isVisible(), c.pass2);
    EXPECT_EQ (panel->getSoftSafetyTypeDropdown()->isVisible(), c.soft);

    // The components are compared with the layout the panel calculates. The total width is also
    // checked against a literal, so an error shared by the layout and the components doesn't
    // cancel out.
    const auto layout = panel->calculateDynamicColumnLayout();
    EXPECT_EQ (layout.totalWidth, c.expectedTotalWidth);
    EXPECT_EQ (panel->getColumn (ControlPanel::pass1Column (c.type1))->getX(), layout.pass1X);
    EXPECT_EQ (panel->getColumn (Column::multiband)->getX(), layout.multibandX);
    // This header is 201 wide, as it spans the pass 1 column, the gap and the multiband column:
    // 100 + 1 + 100.
    EXPECT_EQ (panel->getLimiter1TypeDropdown()->getBounds(), juce::Rectangle<int> (layout.pass1X, 10, 201, 30));

    if (c.global)
    {
        EXPECT_EQ (panel->getColumn (Column::global)->getBounds(), juce::Rectangle<int> (5, 10, 100, 660));
    }

    if (c.soft)
    {
        // The header is as wide as its slot: one column of 100, or two columns and the gap between
        // them for algorithm 1.
        EXPECT_EQ (panel->getSoftSafetyTypeDropdown()->getWidth(), c.algorithm == 1 ? 201 : 100);
    }
}

// The width counts column widths, not slots: "mvp2_soft_output_spans_two" shows three columns but
// needs 4 * 101 - 1 = 403. In "pass_two_of_its_own_type" the two types differ, 2 and 3, so a pass
// that followed the other one's type would be caught.
INSTANTIATE_TEST_SUITE_P (Switches, ControlPanelVisibility, ::testing::Values (
    VisibilityCase { "always_shown_only", false, false, false, false, 0, 0, 1,
                     { Column::pass1IxenPass1, Column::multiband }, 201 },
    VisibilityCase { "defaults", true, false, false, false, 0, 0, 1,
                     { Column::global, Column::pass1IxenPass1, Column::multiband }, 302 },
    VisibilityCase { "pass_two_of_its_own_type", true, true, false, false, 0, 2, 3,
                     { Column::global, Column::pass1Standard, Column::multiband, Column::pass2Enhanced }, 403 },
    VisibilityCase { "legacy_soft_output", false, false, true, false, 0, 1, 1,
                     { Column::pass1Simple, Column::multiband, Column::softLegacy }, 302 },
    VisibilityCase { "mvp2_soft_output_spans_two", false, false, true, false, 1, 3, 1,
                     { Column::pass1Enhanced, Column::multiband, Column::softMvp2 }, 403 },
    VisibilityCase { "everything", true, true, true, true, 1, 1, 0,
                     { Column::global, Column::pass1Simple, Column::multiband, Column::pass2IxenPass1, Column::softMvp2, Column::hardSafety }, 706 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// The scroll ranges for a table of panel sizes, every slot shown with the two-column soft output slot.
struct ScrollCase
{
    const char* name;
    int width, height;
    // Both maxima are the part that doesn't fit plus an overscroll, 50 sideways and 180 downwards.
    // At 330 by 700 that is 706 - 310 + 50 = 446 and 916 - 660 + 180 = 436. Where everything fits
    // the maximum is 0, without any overscroll: at 740 wide there is room for more than 706, and
    // at 1040 high for 1000 against 916.
    double horizontalMaximum;
    double verticalMaximum;
};

class ControlPanelScrollRanges : public ControlPanelTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P (ControlPanelScrollRanges, CoverTheColumnsPlusTheirOverscroll)
{
    const auto& c = GetParam();
    build (c.width, c.height);

    // Global isn't in the list because it is on by default; the expected 706 includes its column.
    for (auto* id : { "pass2NavButton", "autoNavButton", "safetyNavButton" })
        set (id, 1.0f);

    set ("softSafetyAlgorithm", 1.0f);
    // Lays the panel out once more after the last parameter, so that the ranges read below belong
    // to the full set of slots.
    panel->resized();

    EXPECT_DOUBLE_EQ (panel->getScrollView().getHorizontalScrollBar().getMaximumRangeLimit(), c.horizontalMaximum);
    EXPECT_DOUBLE_EQ (panel->getScrollView().getVerticalScrollBar().getMaximumRangeLimit(), c.verticalMaximum);
}

// The shown pass-2 column is SIMPLE (500), so the content height is the multiband column's 916; the view width is the panel
// width less 10, held to 280..730, and no wider than the content's strip beside the vertical bar (which starts 8 px
// before that width, 2 px past the strip); the visible height is the panel height less 40.
INSTANTIATE_TEST_SUITE_P (Sizes, ControlPanelScrollRanges, ::testing::Values (
    ScrollCase { "narrowest_230", 230, 700, 706 - 210 + 50, 916 - 660 + 180 },
    ScrollCase { "default_330", 330, 700, 706 - 310 + 50, 916 - 660 + 180 },
    ScrollCase { "wide_630", 630, 700, 706 - 610 + 50, 916 - 660 + 180 },
    ScrollCase { "wide_enough_for_all", 740, 700, 0, 916 - 660 + 180 },
    ScrollCase { "tall_enough_for_all", 740, 1040, 0, 0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// Width drag on the right edge: the step nearest the dragged width, one host gesture when it changes.
struct WidthDragCase
{
    const char* name;
    // Measured from a panel 330 wide: 50 leads to 380, which is just as far from 330 as from 430.
    int dx;
    int expectedStep;
};

class ControlPanelWidthDrag : public ControlPanelTest, public ::testing::WithParamInterface<WidthDragCase> {};

TEST_P (ControlPanelWidthDrag, WritesTheNearestWidthStep)
{
    const auto& c = GetParam();
    build (330, 700);
    // Created after the panel is built, so only gestures made by the drag are counted.
    HostRecorder recorder (tree.processor);
    const auto index = recorder.indexOf (tree.state, "controlPanelWidthIncrement");

    // Four pixels inside the right edge of the 330 wide panel.
    const juce::Point<float> edge (326.0f, 300.0f);
    panel->mouseMove (mouseAt (*panel, edge));
    // The resize cursor proves that the point lies on the edge handle. Without this check a missed
    // handle would turn the drag into a background scroll, and the cases that expect no change
    // would still pass.
    ASSERT_EQ (panel->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    dragWithMouse (*panel, edge, edge.translated ((float) c.dx, 0.0f), 6);

    EXPECT_EQ (juce::roundToInt (tree.get ("controlPanelWidthIncrement")), c.expectedStep);
    // The panel starts at step 1, and a drag that ends there must not open a host gesture at all.
    // A drag that changes the step makes exactly one begin and one end, even when it travels past
    // several steps as the 1000 pixel one does.
    const auto changed = c.expectedStep != 1;
    EXPECT_EQ (recorder.begins[index], changed ? 1 : 0);
    EXPECT_EQ (recorder.ends[index], changed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Steps, ControlPanelWidthDrag, ::testing::Values (
    WidthDragCase { "plus_49_keeps_330", 49, 1 },
    WidthDragCase { "plus_50_tie_keeps_330", 50, 1 },
    WidthDragCase { "plus_51_gives_430", 51, 2 },
    WidthDragCase { "far_right_gives_730", 1000, 5 },
    WidthDragCase { "far_left_gives_230", -1000, 0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Five slots are shown, so the columns are 5 * 101 - 1 = 504 wide, more than a 330 wide panel
// holds. A drag of 600 pixels to the left asks for more than the hidden part and has to stop where
// the last column ends, without the overscroll the scroll bar's range allows. The drag back is
// longer still and has to stop at 0.
TEST_F (ControlPanelTest, ABackgroundDragScrollsWithinTheColumnsOnly)
{
    build (330, 700);
    set ("pass2NavButton", 1.0f);
    set ("safetyNavButton", 1.0f);

    // The drag starts 10 pixels above the panel's foot, on the background and not on a control.
    dragWithMouse (*panel, { 200.0f, 690.0f }, { -400.0f, 690.0f });
    const auto layout = panel->calculateDynamicColumnLayout();
    EXPECT_DOUBLE_EQ (panel->getScrollView().getScrollOffsetX(), layout.totalWidth - (330 - panel->getScrollView().getVerticalScrollBar().getWidth()));

    dragWithMouse (*panel, { 100.0f, 690.0f }, { 900.0f, 690.0f });
    EXPECT_DOUBLE_EQ (panel->getScrollView().getScrollOffsetX(), 0.0);
}

// The drag scrolls down as far as the tallest column shown reaches (the pass-2 ENHANCED column, 925 px,
// is taller than the multiband column), with the header above and the bar's strip below it.
TEST_F (ControlPanelTest, ABackgroundDragReachesTheFootOfTheTallestColumn)
{
    build (330, 700);
    set ("pass2NavButton", 1.0f);
    set ("typeLimiter2Slot1", 3.0f);
    // Opening the pass 2 slot makes the columns overflow and starts the scroll hint, which moves
    // the view by itself; it is stopped so that only the drag sets the offset.
    panel->getScrollView().stopHint();

    // The pointer travels 1690 pixels upwards, far more than the content can scroll, so the offset
    // read below is the limit and not the length of the drag.
    dragWithMouse (*panel, { 200.0f, 690.0f }, { 200.0f, -1000.0f });
    const auto barHeight = panel->getScrollView().getHorizontalScrollBar().getHeight();
    EXPECT_DOUBLE_EQ (panel->getScrollView().getScrollOffsetY(), ControlPanelLayout::pass2Heights[3] + 65 - (700 - barHeight));
}

TEST_F (ControlPanelTest, WheelScrollsTheBarsAndShiftTurnsItSideways)
{
    build (330, 600);
    set ("pass2NavButton", 1.0f);
    auto& vertical = panel->getScrollView().getVerticalScrollBar();
    auto& horizontal = panel->getScrollView().getHorizontalScrollBar();

    // The braces set every member to zero; this is a plain struct, and its other fields would
    // otherwise hold arbitrary values.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.5f;
    panel->mouseWheelMove (mouseAt (*panel, { 200.0f, 590.0f }), wheel);
    // Half a wheel unit moves the bar by 0.95 * 0.5 = 0.475 of the distance it can travel, which
    // is the limit less the visible part. A negative deltaY scrolls down.
    EXPECT_NEAR (vertical.getCurrentRangeStart(), 0.95 * 0.5 * (vertical.getMaximumRangeLimit() - vertical.getCurrentRangeSize()), 1.0e-6);

    // The same wheel event with shift held moves the horizontal bar instead; here only the
    // direction is checked, not the distance.
    panel->mouseWheelMove (mouseAt (*panel, { 200.0f, 590.0f }, juce::ModifierKeys::shiftModifier), wheel);
    EXPECT_GT (horizontal.getCurrentRangeStart(), 0.0);
}

// Three columns take 302 pixels and fit beside the vertical bar at a width of 330, so no hint
// plays at first. The fourth brings the total to 403, and the hint starts towards an offset 20
// pixels short of the full overflow.
TEST_F (ControlPanelTest, ShowingMoreColumnsThanFitPlaysTheScrollHintAndAPressStopsIt)
{
    build (330, 700);
    EXPECT_FALSE (panel->getScrollView().isHintActive());

    set ("pass2NavButton", 1.0f);
    ASSERT_TRUE (panel->getScrollView().isHintActive());
    EXPECT_EQ (panel->getScrollView().getHintPhase(), 1);
    const auto overflow = panel->calculateDynamicColumnLayout().totalWidth - (330 - panel->getScrollView().getVerticalScrollBar().getWidth());
    EXPECT_DOUBLE_EQ (panel->getScrollView().getHintTargetOffset(), overflow - 20);

    // Waits until the view has really moved, so that the press below interrupts a running slide
    // and not one that is still to begin.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return panel->getScrollView().getScrollOffsetX() > 0.0; }))
        << "the hint never slid the view";
    // If the hint had already run out by itself, the press would prove nothing.
    ASSERT_TRUE (panel->getScrollView().isHintActive());

    panel->mouseDown (mouseAt (*panel, { 200.0f, 690.0f }));
    panel->mouseUp (mouseAt (*panel, { 200.0f, 690.0f }, {}));
    EXPECT_FALSE (panel->getScrollView().isHintActive());

    // Closing the slot makes the columns fit again, and this must not start another hint.
    set ("pass2NavButton", 0.0f);
    EXPECT_FALSE (panel->getScrollView().isHintActive());
}

//==============================================================================
// Limiter type switching: one column per pass, its rows stacked with the type heading on top.
class ControlPanelTypeSwitch : public ControlPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P (ControlPanelTypeSwitch, ShowsTheColumnsOfTheChosenTypesHeadedByTheirNames)
{
    const auto type = GetParam();
    build();
    // The pass 2 columns stay hidden while their slot is closed, whatever the type, so the slot is
    // opened first.
    set ("pass2NavButton", 1.0f);
    set ("typeLimiter1Slot1", (float) type);
    set ("typeLimiter2Slot1", (float) type);

    // Goes through all the types to show that the columns of the previous choice are hidden and
    // not just covered.
    for (int t = 0; t < SidechainTypeEnum::numTypes; ++t)
    {
        EXPECT_EQ (panel->getColumn (ControlPanel::pass1Column (t))->isVisible(), t == type);
        EXPECT_EQ (panel->getColumn (ControlPanel::pass2Column (t))->isVisible(), t == type);
    }

    // Indexed by type, so the order has to match the type numbers 0 to 3.
    const char* headings[] = { "ixen_pass1_label", "simple_label", "standard_label", "enhanced_label" };

    for (auto column : { ControlPanel::pass1Column (type), ControlPanel::pass2Column (type) })
    {
        auto* heading = panel->findCustomRow (column, headings[type]);
        ASSERT_NE (heading, nullptr);

        for (auto* child : panel->getColumn (column)->getChildren())
        {
            // Children without height are left out, as they take up no room in the stack; all the
            // others must start below the heading.
            if (child != heading && child->getHeight() > 0)
            {
                EXPECT_GT (child->getY(), heading->getY()) << child->getName();
            }
        }
    }

    // Under the heading of every pass-2 column: the PASS 2 switch.
    auto* pass2Toggle = panel->findToggle (ControlPanel::pass2Column (type), "enabledSimpleLimiter2Slot1");
    // The same switch id is used in each of the four pass 2 columns, so the lookup needs the
    // column to find the right one.
    ASSERT_NE (pass2Toggle, nullptr);
    auto* heading = panel->findCustomRow (ControlPanel::pass2Column (type), headings[type]);
    EXPECT_EQ (pass2Toggle->getY(), heading->getBottom() + 6);
}

INSTANTIATE_TEST_SUITE_P (Types, ControlPanelTypeSwitch, ::testing::Values (0, 1, 2, 3));

// A type chosen while the slot is closed has to be remembered: opening the slot then shows the
// ENHANCED column straight away, and not the SIMPLE one as well.
TEST_F (ControlPanelTest, APassTwoTypeChangeWhileTheSlotIsOffShowsNothingUntilTheSlotOpens)
{
    build();
    set ("typeLimiter2Slot1", 3.0f);

    for (int t = 0; t < SidechainTypeEnum::numTypes; ++t)
        EXPECT_FALSE (panel->getColumn (ControlPanel::pass2Column (t))->isVisible());

    set ("pass2NavButton", 1.0f);
    EXPECT_TRUE (panel->getColumn (Column::pass2Enhanced)->isVisible());
    EXPECT_EQ (visibleColumns().count (Column::pass2Simple), 0u);
}

//==============================================================================
// Enable and dim rules: for a table of parameter states, which dependent controls take input.
const std::vector<Row> globalWindowRows { { Column::global, "ixenMaxFilterBufferLength" }, { Column::global, "ixenMaxFilterHoldSamples" } };
// The window rows of pass 1 follow the window switch alone, while those of pass 2 also need pass 2
// to be on. That is why they form two groups although the controls correspond.
const std::vector<Row> enhancedWindowRows1 { { Column::pass1Enhanced, "enhancedMaxFilterLengthL1S1" }, { Column::pass1Enhanced, "enhancedMaxFilterHoldL1S1" } };
const std::vector<Row> enhancedWindowRows2 { { Column::pass2Enhanced, "enhancedMaxFilterLengthL2S1" }, { Column::pass2Enhanced, "enhancedMaxFilterHoldL2S1" } };
const std::vector<Row> filterRows1 { { Column::pass1IxenPass1, "maxFilterCutoffLimiter1Slot1" }, { Column::pass1IxenPass1, "maxFilterSlopeLimiter1Slot1" } };
// Governed by two switches, the low-pass of pass 2 and pass 2 itself; turning on either one alone
// leaves these rows dimmed.
const std::vector<Row> filterRows2 { { Column::pass2IxenPass1, "maxFilterCutoffLimiter2Slot1" }, { Column::pass2IxenPass1, "maxFilterSlopeLimiter2Slot1" } };
// Lists rows from all four pass 2 columns although only one of them can be shown at a time: the
// hidden ones have to follow the switch too, or they would be wrong once their type is chosen. The
// low-pass switch of pass 2 is itself one of these rows.
const std::vector<Row> pass2Rows {
    { Column::pass2Simple, "attackSimpleLimiter2Slot1" }, { Column::pass2Simple, "releaseSimpleLimiter2Slot1" },
    { Column::pass2Simple, "kneeWidthSimpleLimiter2Slot1" }, { Column::pass2Simple, "thresholdSimpleLimiter2Slot1" },
    { Column::pass2IxenPass1, "thresholdLimiter2Slot1" }, { Column::pass2IxenPass1, "attackLimiter2Slot1" },
    { Column::pass2IxenPass1, "releaseLimiter2Slot1" }, { Column::pass2IxenPass1, "lookaheadLimiter2Slot1" },
    { Column::pass2IxenPass1, "maxFilterEnableLimiter2Slot1" }, { Column::pass2Standard, "standardThresholdL2S1" },
    { Column::pass2Standard, "standardLookaheadL2S1" }, { Column::pass2Standard, "standardAttackL2S1" },
    { Column::pass2Standard, "standardReleaseL2S1" }, { Column::pass2Standard, "standardSmoothAmountL2S1" },
    { Column::pass2Standard, "standardAutoEnvTransL2S1" }, { Column::pass2Standard, "standardAutoEnvEnabledL2S1" },
    { Column::pass2Standard, "standardAutoReleaseEnabledL2S1" }, { Column::pass2Standard, "standardAutoEnvModeL2S1" },
    { Column::pass2Enhanced, "enhancedThresholdL2S1" }, { Column::pass2Enhanced, "enhancedLookaheadL2S1" },
    { Column::pass2Enhanced, "enhancedAttackL2S1" }, { Column::pass2Enhanced, "enhancedReleaseL2S1" },
    { Column::pass2Enhanced, "enhancedRunningAvgSizeL2S1" }, { Column::pass2Enhanced, "enhancedRunningAvgWeightL2S1" },
};
const std::vector<Row> toneRows {
    { Column::multiband, "tone_balance" }, { Column::multiband, "frequency_response" }, { Column::multiband, "reconstruction_freq_power" },
    { Column::multiband, "freq_attack_scale" }, { Column::multiband, "freq_release_scale" }, { Column::multiband, "driveReductionScale" },
    { Column::multiband, "reconstruction_method" },
};
const std::vector<Row> safetyRows { { Column::hardSafety, "safety_attack" }, { Column::hardSafety, "safety_release" }, { Column::hardSafety, "safety_knee" } };
// Covers the columns of both algorithms, for the same reason as the pass 2 rows: the one that
// isn't shown has to follow as well.
const std::vector<Row> softRows {
    { Column::softLegacy, "outputPeakSmoother" }, { Column::softLegacy, "outputRmsSmoother" }, { Column::softLegacy, "outputLimiterRelease" },
    { Column::softLegacy, "outMaxGainDb" }, { Column::softLegacy, "outMinGainDb" }, { Column::softLegacy, "outCrestComp" },
    { Column::softMvp2, "outputBlockSize" }, { Column::softMvp2, "outputOverlap" }, { Column::softMvp2, "softSafetyPeakSmootherMVP2" },
    { Column::softMvp2, "softSafetyRmsSmootherMVP2" }, { Column::softMvp2, "softSafetyLimiterReleaseMVP2" },
    { Column::softMvp2, "softSafetyDeadband" }, { Column::softMvp2, "softSafetyHoldMs" },
};
// These need the soft output to be on and the reference mode to be 2.
const std::vector<Row> crestRows { { Column::softMvp2, "softSafetyCrestBias" }, { Column::softMvp2, "softSafetyExploitAmount" } };

// Never dimmed, whatever the parameters.
const std::vector<Row> alwaysUsableRows {
    { Column::pass2Simple, "enabledSimpleLimiter2Slot1" }, { Column::pass2IxenPass1, "enabledSimpleLimiter2Slot1" },
    { Column::pass2Standard, "enabledSimpleLimiter2Slot1" }, { Column::pass2Enhanced, "enabledSimpleLimiter2Slot1" },
    { Column::pass1IxenPass1, "maxFilterEnableLimiter1Slot1" }, { Column::pass1IxenPass1, "attackLimiter1Slot1" },
    { Column::pass1Enhanced, "enhancedAttackL1S1" }, { Column::multiband, "tone" }, { Column::multiband, "safety_enabled" },
    { Column::hardSafety, "safety_enabled" }, { Column::softLegacy, "outputLevelingEnabled" }, { Column::softMvp2, "outputLevelingEnabled" },
    { Column::softMvp2, "softSafetyReferenceMode" }, { Column::multiband, "attackReleaseScaleNew" }, { Column::global, "threshold" },
};

// The order has to match the array in rowsOf(), which is indexed by these values. numGroups stays
// last, where it serves as the count for the loops.
enum Group { globalWindow, enhancedWindow1, enhancedWindow2, filter1, filter2, pass2, tone, safety, soft, crest, numGroups };

// Returns a reference to one of the tables above without checking the index. A new group needs an
// entry both in the enum and in this array, at the same place.
const std::vector<Row>& rowsOf (Group group)
{
    static const std::vector<Row>* groups[] = { &globalWindowRows, &enhancedWindowRows1, &enhancedWindowRows2, &filterRows1, &filterRows2,
                                                &pass2Rows, &toneRows, &safetyRows, &softRows, &crestRows };
    return *groups[group];
}

struct EnableCase
{
    const char* name;
    // A list and not a map, because the order counts and an id may come twice, as when a switch is
    // turned on and off again.
    std::vector<std::pair<const char*, float>> parameters;
    // Groups that aren't named here must be dimmed, so each case also checks that nothing else was
    // enabled.
    std::set<Group> usable;
};

class ControlPanelEnableRules : public ControlPanelTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P (ControlPanelEnableRules, ChangedParametersEnableExactlyTheirDependentControls)
{
    build();

    // set() lets the panel handle each change before the next one is written, so the case passes
    // through the states in between and not only the last one.
    for (const auto& [id, value] : GetParam().parameters)
        set (id, value);

    for (int g = 0; g < numGroups; ++g)
        for (const auto& row : rowsOf ((Group) g))
            EXPECT_EQ (isUsable (row), GetParam().usable.count ((Group) g) > 0) << row.id;

    // The switches themselves are in this list: if one were dimmed together with the rows it
    // governs, the user could not turn it on again.
    for (const auto& row : alwaysUsableRows)
        EXPECT_TRUE (isUsable (row)) << row.id;
}

// Uses the same cases but writes the parameters before a panel exists, so the panel has to read
// its starting state and gets no change to react to. Of a parameter written twice only the last
// value counts here: pass 2 on and then off starts as off.
TEST_P (ControlPanelEnableRules, APanelBuiltOnTheseParametersStartsInTheSameState)
{
    for (const auto& [id, value] : GetParam().parameters)
        tree.set (id, value);

    build();

    for (int g = 0; g < numGroups; ++g)
        for (const auto& row : rowsOf ((Group) g))
            EXPECT_EQ (isUsable (row), GetParam().usable.count ((Group) g) > 0) << row.id;
}

// The pairs in opposite order, such as "pass_two_then_low_pass" and "low_pass_then_pass_two", must
// end in the same state, which fails if a row is set from the switch changed last instead of from
// both. "low_pass_two_without_pass_two" expects no usable group at all, since the missing second
// switch outweighs the first.
INSTANTIATE_TEST_SUITE_P (Rules, ControlPanelEnableRules, ::testing::Values (
    EnableCase { "defaults", {}, {} },
    EnableCase { "window_peak_detection", { { "isIxenMaxFilter", 1 } }, { globalWindow, enhancedWindow1 } },
    EnableCase { "window_and_pass_two", { { "isIxenMaxFilter", 1 }, { "enabledSimpleLimiter2Slot1", 1 } },
                 { globalWindow, enhancedWindow1, enhancedWindow2, pass2 } },
    EnableCase { "pass_two_then_low_pass", { { "enabledSimpleLimiter2Slot1", 1 }, { "maxFilterEnableLimiter2Slot1", 1 } }, { pass2, filter2 } },
    EnableCase { "low_pass_then_pass_two", { { "maxFilterEnableLimiter2Slot1", 1 }, { "enabledSimpleLimiter2Slot1", 1 } }, { pass2, filter2 } },
    EnableCase { "low_pass_two_without_pass_two", { { "maxFilterEnableLimiter2Slot1", 1 } }, {} },
    EnableCase { "pass_two_switched_off_again", { { "maxFilterEnableLimiter2Slot1", 1 }, { "isIxenMaxFilter", 1 },
                                                  { "enabledSimpleLimiter2Slot1", 1 }, { "enabledSimpleLimiter2Slot1", 0 } },
                 { globalWindow, enhancedWindow1 } },
    EnableCase { "low_pass_one", { { "maxFilterEnableLimiter1Slot1", 1 } }, { filter1 } },
    EnableCase { "multiband_stage", { { "tone", 1 } }, { tone } },
    EnableCase { "hard_safety", { { "safety_enabled", 1 } }, { safety } },
    EnableCase { "soft_output_pre_soft_reference", { { "outputLevelingEnabled", 1 }, { "softSafetyReferenceMode", 0 } }, { soft } },
    EnableCase { "soft_output_biased_crest", { { "outputLevelingEnabled", 1 }, { "softSafetyReferenceMode", 2 } }, { soft, crest } },
    EnableCase { "biased_crest_without_soft_output", { { "softSafetyReferenceMode", 2 }, { "outputLevelingEnabled", 0 } }, {} },
    // Every switch on and off again: its rows are dimmed again, and no other row moved meanwhile.
    EnableCase { "window_on_and_off", { { "isIxenMaxFilter", 1 }, { "isIxenMaxFilter", 0 } }, {} },
    EnableCase { "low_pass_one_on_and_off", { { "maxFilterEnableLimiter1Slot1", 1 }, { "maxFilterEnableLimiter1Slot1", 0 } }, {} },
    EnableCase { "low_pass_two_on_and_off", { { "enabledSimpleLimiter2Slot1", 1 }, { "maxFilterEnableLimiter2Slot1", 1 },
                                              { "maxFilterEnableLimiter2Slot1", 0 } }, { pass2 } },
    EnableCase { "pass_two_on_and_off", { { "enabledSimpleLimiter2Slot1", 1 }, { "enabledSimpleLimiter2Slot1", 0 } }, {} },
    EnableCase { "multiband_stage_on_and_off", { { "tone", 1 }, { "tone", 0 } }, {} },
    EnableCase { "hard_safety_on_and_off", { { "safety_enabled", 1 }, { "safety_enabled", 0 } }, {} },
    EnableCase { "soft_output_on_and_off", { { "outputLevelingEnabled", 1 }, { "outputLevelingEnabled", 0 } }, {} },
    EnableCase { "biased_crest_on_and_off", { { "outputLevelingEnabled", 1 }, { "softSafetyReferenceMode", 2 },
                                              { "softSafetyReferenceMode", 0 } }, { soft } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Commits the same text twice, once while the knob is dimmed and once after the soft output is on.
// The first attempt has to leave both the parameter and the slider at the default of 0.73; the
// second, which is accepted, shows that the refusal came from the dimming and not from the text.
TEST_F (ControlPanelTest, ADimmedKnobRefusesATypedValue)
{
    build();
    auto* knob = panel->findKnob (Column::softLegacy, "outputPeakSmoother");
    ASSERT_FALSE (knob->getSlider().isEnabled());

    knob->commitTypedValue ("0.2");
    EXPECT_NEAR (tree.get ("outputPeakSmoother"), 0.73f, 1.0e-6f);
    EXPECT_NEAR (knob->getSlider().getValue(), 0.73, 1.0e-6);

    set ("outputLevelingEnabled", 1.0f);
    knob->commitTypedValue ("0.2");
    EXPECT_NEAR (tree.get ("outputPeakSmoother"), 0.2f, 1.0e-6f);
}

// Release typed out of its range lands at the nearest end, and a decimal comma counts where the language
// writes one.
TEST_F (ControlPanelTest, ATypedReleaseIsClampedAndReadWithTheLanguagesDecimalMark)
{
    build();
    auto* knob = panel->findKnob (Column::pass1Simple, "releaseSimpleLimiter1Slot1");
    ASSERT_NE (knob, nullptr);

    // The release range runs from 1 to 500, so 9999 becomes 500, and both 0.5 and -50 become 1.
    // The German "1,5" has to give 1.5, and the French text also carries a unit that must not
    // disturb the number.
    const std::tuple<const char*, const char*, float> cases[] = {
        { "en", "9999", 500.0f }, { "en", "0.5", 1.0f }, { "en", "-50", 1.0f }, { "en", "12.5", 12.5f },
        { "de", "1,5", 1.5f }, { "fr", "2,5 ms", 2.5f }, { "ru", "9999", 500.0f },
    };

    for (const auto& [language, typed, expected] : cases)
    {
        LocaleManager::getInstance().loadLocale (language);
        // Puts the knob back to 40 before each entry. Two cases in a row expect 1, and without
        // this the second would pass even if its text were ignored.
        set ("releaseSimpleLimiter1Slot1", 40.0f);
        knob->commitTypedValue (typed);
        EXPECT_NEAR (tree.get ("releaseSimpleLimiter1Slot1"), expected, 1.0e-3f) << language << " " << typed;
        EXPECT_NEAR (knob->getSlider().getValue(), expected, 1.0e-3) << language << " " << typed;
    }

    // The locale manager is shared by the whole program, so English is restored for the tests that
    // follow.
    LocaleManager::getInstance().loadLocale ("en");
}

// The writes happen on a thread that isn't the message thread, as a host's automation may, and the
// controls can follow only once the message loop runs again.
TEST_F (ControlPanelTest, HostAutomationFromAnotherThreadReachesTheControls)
{
    build();
    std::thread automation ([this]
    {
        tree.set ("outputLevelingEnabled", 1.0f);
        tree.set ("attackReleaseScaleNew", 1.0f);
    });
    // Joined before the loop runs, so both writes are complete and the test has no race of its
    // own.
    automation.join();

    // Waits with isEnabled() and not isUsable(), because the latter records failures and would do
    // so while a control is still halfway through the change. The full check of dimming follows
    // once everything has switched.
    const auto followed = brisolan::test::pumpUntil ([this]
    {
        return panel->getMultiButton()->getButton().getToggleState()
            && std::all_of (softRows.begin(), softRows.end(), [this] (const Row& row) { return isEnabled (row); });
    });
    ASSERT_TRUE (followed) << "the controls never followed the automation";

    for (const auto& row : softRows)
        EXPECT_TRUE (isUsable (row)) << row.id;

    EXPECT_TRUE (panel->getMultiButton()->getButton().getToggleState());
    EXPECT_EQ (panel->getMultiButton()->getButton().getButtonText(), "ON");
}

//==============================================================================
struct KnobTextCase
{
    const char* name;
    Column column;
    const char* id;
    // Compared as text, so the number of decimals counts: "10.0" and "10.00" are different
    // results.
    const char* expected;
};

class ControlPanelKnobText : public ControlPanelTest, public ::testing::WithParamInterface<KnobTextCase> {};

TEST_P (ControlPanelKnobText, ShowsTheDefaultWithItsOwnDecimals)
{
    build();
    auto* knob = panel->findKnob (GetParam().column, GetParam().id);
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->getValueLabel().getText(), juce::String (GetParam().expected));
}

// The number of decimals belongs to the single control and not to its kind: the same setting reads
// "18.00" in pass 1 and "10.0" in pass 2. A value that rounds to nothing still shows its places,
// as "0.000" does.
INSTANTIATE_TEST_SUITE_P (Defaults, ControlPanelKnobText, ::testing::Values (
    KnobTextCase { "auto_trans_pass_one", Column::pass1Standard, "standardAutoEnvTransL1S1", "18.00" },
    KnobTextCase { "auto_trans_pass_two", Column::pass2Standard, "standardAutoEnvTransL2S1", "10.0" },
    KnobTextCase { "smooth_at_one_half", Column::pass2Standard, "standardSmoothAmountL2S1", "0.50" },
    KnobTextCase { "avg_size_whole", Column::pass1Enhanced, "enhancedRunningAvgSizeL1S1", "30" },
    KnobTextCase { "max_length_whole", Column::pass1Enhanced, "enhancedMaxFilterLengthL1S1", "40" },
    KnobTextCase { "max_hold_one_decimal", Column::pass1Enhanced, "enhancedMaxFilterHoldL1S1", "0.3" },
    KnobTextCase { "tone_balance_unscaled", Column::multiband, "tone_balance", "0.48" },
    KnobTextCase { "cutoff_whole", Column::pass1IxenPass1, "maxFilterCutoffLimiter1Slot1", "10000" },
    KnobTextCase { "safety_attack_three_decimals", Column::hardSafety, "safety_attack", "0.000" },
    KnobTextCase { "overlap_without_suffix", Column::softMvp2, "outputOverlap", "16" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST_F (ControlPanelTest, ModeButtonAndStatePillsFollowTheirParameters)
{
    build();
    // findCustomRow() returns a general component; the cast and the check after it make sure that
    // this row really is the button.
    auto* mode = dynamic_cast<HorizontalButton*> (panel->findCustomRow (Column::pass1Standard, "standardAutoEnvModeL1S1"));
    ASSERT_NE (mode, nullptr);
    // The mode is on by default, so the first text is that of the on state; writing 0 below gives
    // the other one.
    EXPECT_TRUE (mode->getToggleState());
    EXPECT_EQ (mode->getButtonText(), "AUTO POST");

    set ("standardAutoEnvModeL1S1", 0.0f);
    EXPECT_EQ (mode->getButtonText(), "AUTO PRE");

    set ("isIxenMaxFilter", 1.0f);
    EXPECT_EQ (panel->getPeakDetectButton()->getButton().getButtonText(), "WINDOW");

    std::vector<bool> driveCalls;
    panel->onDrivePanelChanged = [&driveCalls] (bool open) { driveCalls.push_back (open); };
    set ("nav3_button", 1.0f);
    // Compares the whole list, so it shows both that the callback came exactly once and that
    // setting the handler didn't call it.
    EXPECT_EQ (driveCalls, std::vector<bool> { true });
    EXPECT_EQ (panel->getDrivePanelButton()->getButton().getButtonText(), "OPEN");
}

// The selections are made before the panel is built, so they are its starting state. Changing the
// language fills the drop-downs again, and a refill that reset the selection or wrote it back
// would show in the index, in the parameter or in the visible column.
TEST_F (ControlPanelTest, ALanguageChangeKeepsEverySelectionAndParameter)
{
    set ("typeLimiter1Slot1", 2.0f);
    set ("reconstruction_method", 4.0f);
    build();
    set ("current_language", 1.0f);
    panel->localeChanged();
    pumpMessages();

    EXPECT_EQ (panel->getLimiter1TypeDropdown()->getComboBox().getSelectedItemIndex(), 2);
    EXPECT_EQ (juce::roundToInt (tree.get ("typeLimiter1Slot1")), 2);
    EXPECT_EQ (juce::roundToInt (tree.get ("reconstruction_method")), 4);
    EXPECT_TRUE (panel->getColumn (Column::pass1Standard)->isVisible());
    EXPECT_FALSE (panel->getColumn (Column::pass1IxenPass1)->isVisible());

    auto* knob = panel->findKnob (Column::pass1Standard, "standardAttackL1S1");
    // Checks that the new language has really arrived, as the test would otherwise pass without
    // any change; the title must still be in capitals.
    EXPECT_NE (knob->getTitleLabel().getText(), "ATTACK");
    EXPECT_EQ (knob->getTitleLabel().getText(), knob->getTitleLabel().getText().toUpperCase());
}

// A language change refills the drop-downs without writing their parameters, also when host automation
// from another thread reaches a parameter before the drop-down shows the new value.
struct RefillCase
{
    const char* name;
    const char* id;
    // Points to the getter of a header drop-down. When it is null the drop-down is an ordinary
    // row, found by column and id; the column of a header case is therefore not used.
    RoundedDropDownContainer* (ControlPanel::*header)() const noexcept;
    Column column;
    // Both values are item indexes, stored as floats because parameters are written that way. They
    // have to differ, or the test could not tell the automated value from the old one.
    float before, automated;
};

class ControlPanelLanguageRefill : public ControlPanelTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P (ControlPanelLanguageRefill, KeepsAutomationThatArrivesRightAfterIt)
{
    const auto& c = GetParam();
    set (c.id, c.before);
    build();
    // Counts from here on, so that gestures during the build or the first write don't matter.
    HostRecorder recorder (tree.processor);

    panel->localeChanged();
    // The message loop hasn't run since the refill, so the drop-down still holds the old selection
    // when the new value is written. For the first case, a refill that wrote its selection back
    // afterwards would replace 3 with 2.
    std::thread automation ([this, &c] { tree.set (c.id, c.automated); });
    automation.join();

    auto* dropdown = c.header != nullptr ? (panel.get()->*c.header)()
                                         : dynamic_cast<RoundedDropDownContainer*> (panel->findCustomRow (c.column, c.id));
    ASSERT_NE (dropdown, nullptr);
    // The change reaches the drop-down at the message thread's next poll.
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return dropdown->getComboBox().getSelectedItemIndex() == (int) c.automated; }));
    EXPECT_EQ (juce::roundToInt (tree.get (c.id)), (int) c.automated);
    // A refill or an automated change isn't an edit by the user, so the host must see no gesture
    // on any parameter.
    EXPECT_EQ (recorder.totalBegins, 0);
}

INSTANTIATE_TEST_SUITE_P (DropDowns, ControlPanelLanguageRefill, ::testing::Values (
    RefillCase { "limiter_1_type", "typeLimiter1Slot1", &ControlPanel::getLimiter1TypeDropdown, Column::global, 2.0f, 3.0f },
    RefillCase { "limiter_2_type", "typeLimiter2Slot1", &ControlPanel::getLimiter2TypeDropdown, Column::global, 0.0f, 1.0f },
    RefillCase { "soft_safety_type", "softSafetyAlgorithm", &ControlPanel::getSoftSafetyTypeDropdown, Column::global, 0.0f, 1.0f },
    RefillCase { "method", "reconstruction_method", nullptr, Column::multiband, 4.0f, 1.0f },
    RefillCase { "reference_mode", "softSafetyReferenceMode", nullptr, Column::softMvp2, 0.0f, 2.0f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Unlike the drive panel's callback, this handler is called as soon as it is set, with the present
// state. That accounts for the first true in the expected list; the two writes add false and true.
TEST_F (ControlPanelTest, TheBackgroundHandlerFollowsThePauseParameter)
{
    build();
    std::vector<bool> calls;
    panel->setBackgroundAnimationHandler ([&calls] (bool paused) { calls.push_back (paused); });
    set ("bgAnimationPaused", 0.0f);
    set ("bgAnimationPaused", 1.0f);
    EXPECT_EQ (calls, (std::vector<bool> { true, false, true }));
}

TEST_F (ControlPanelTest, WorkPostedForAPanelThatIsGoneDoesNothing)
{
    // The work these changes post repaints inside the host while the panel lives (so the recorder sees
    // it); posted for a panel that is gone, it reaches nothing: no repaint, no callback, no parameter.
    build();
    int callbacks = 0;
    panel->onDrivePanelChanged = [&callbacks] (bool) { ++callbacks; };
    panel->onTestPanelChanged = [&callbacks] (bool) { ++callbacks; };
    brisolan::test::RepaintRecorder recorder (host);
    // Uses tree.set() and not the fixture's set(), because the latter would run the message loop
    // and leave nothing pending.
    const auto postWork = [this] (float on)
    {
        tree.set ("safety_enabled", on);
        tree.set ("pass2NavButton", on);
    };

    postWork (1.0f);
    // Drops repaints made directly by the writes, so that the count below holds only what the
    // queued work causes.
    recorder.clear();
    pumpMessages();
    // The first half proves that the recorder sees this kind of work at all; without it a count of
    // zero in the second half would mean nothing.
    EXPECT_GT (recorder.count(), 0) << "the posted work shows on a live panel";

    postWork (0.0f);
    // Destroyed while its work is still queued, which is the situation under test.
    panel.reset();
    // Removing a visible child repaints the host by itself, so the recorder is cleared after the
    // panel is gone and before the loop runs.
    recorder.clear();
    pumpMessages();
    EXPECT_EQ (recorder.count(), 0);
    EXPECT_EQ (host.getNumChildComponents(), 0);
    EXPECT_EQ (callbacks, 0);
    // The parameters keep the values just written, which shows that the late work didn't write to
    // them either.
    EXPECT_EQ (tree.get ("safety_enabled"), 0.0f);
    EXPECT_EQ (tree.get ("pass2NavButton"), 0.0f);
}
} // namespace

namespace
{
const char* const typeHeadingIds[] = { "ixen_pass1_label", "simple_label", "standard_label", "enhanced_label" };

// Steps both passes through all four types on a tall panel. A column that is too short would
// squeeze its heading below 20 pixels or push it against the top, so height and position are both
// checked.
TEST_F (ControlPanelTest, EveryPassColumnIsTallEnoughForItsTypeHeading)
{
    build (730, 1100);
    set ("pass2NavButton", 1.0f);

    for (int type = 0; type < 4; ++type)
    {
        set ("typeLimiter1Slot1", (float) type);
        set ("typeLimiter2Slot1", (float) type);
        panel->resized();

        for (const auto column : { ControlPanel::pass1Column (type), ControlPanel::pass2Column (type) })
        {
            // Headings are looked up by type number, so the list above has to be in the order of
            // the types.
            auto* heading = panel->findCustomRow (column, typeHeadingIds[type]);
            ASSERT_NE (heading, nullptr) << typeHeadingIds[type];
            EXPECT_TRUE (panel->getColumn (column)->isVisible()) << typeHeadingIds[type];
            EXPECT_EQ (heading->getHeight(), 20) << typeHeadingIds[type] << " column " << (int) column;
            EXPECT_GE (heading->getY(), 5) << typeHeadingIds[type] << " column " << (int) column;
        }
    }

    // The legacy column belongs to the soft slot and is covered separately: the slot has to be
    // opened and algorithm 0 chosen before its heading is laid out.
    set ("autoNavButton", 1.0f);
    set ("softSafetyAlgorithm", 0.0f);
    panel->resized();
    auto* legacyHeading = panel->findCustomRow (Column::softLegacy, "legacy_label");
    ASSERT_NE (legacyHeading, nullptr);
    EXPECT_EQ (legacyHeading->getHeight(), 20);
}

// The soft column's type menu shows the chosen algorithm whole on its face in every language, at the width
// each algorithm gives the column, at most as narrowed as the framework's fitted text narrows a line.
TEST_F (ControlPanelTest, TheSoftTypeMenuShowsEachAlgorithmWholeInEveryLanguage)
{
    build();
    set ("autoNavButton", 1.0f);
    auto& box = panel->getSoftSafetyTypeDropdown()->getComboBox();
    juce::Label* face = nullptr;
    // The combo box draws its chosen text through a child label, which has no getter here and is
    // found by its type.
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            face = label;
    ASSERT_NE (face, nullptr);

    for (int language = 0; language < LocaleStrings::numLanguages; ++language)
    {
        set ("current_language", (float) language);
        // Called directly, as in the other language tests, so the menu's items are filled in the
        // new language before their texts are read.
        panel->localeChanged();
        pumpMessages();

        for (int algorithm = 0; algorithm < box.getNumItems(); ++algorithm)
        {
            // Chosen inside the loop because the algorithm also sets the width of the drop-down:
            // 100 for the single column and 201 for the double one. Each text is measured against
            // the width it really gets.
            set ("softSafetyAlgorithm", (float) algorithm);
            const auto text = LocaleCase::toUpper (box.getItemText (algorithm));
            // The space for text is the label's width without its border; the full width would let
            // a text pass that is cut off at the edges.
            const auto room = (float) face->getBorderSize().subtractedFrom (face->getLocalBounds()).getWidth();
            // A line may be squeezed down to the framework's minimum scale before it is shortened,
            // so the scaled width is what has to fit. With a factor of 0.7, a text 100 pixels wide
            // would need 70.
            EXPECT_LE (face->getFont().getStringWidthFloat (text) * juce::Font::getDefaultMinimumHorizontalScaleFactor(), room)
                << "language " << language << ": " << text;
        }
    }
}
} // namespace
