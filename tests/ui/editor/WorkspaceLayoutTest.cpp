/*
 * Checks the window layout as plain arithmetic: each test fills a Layout::Input, passes it to
 * Layout::compute and compares the returned rectangles and visibility flags. The expected numbers
 * share one frame: bars of 40 px at top and bottom, a 4 px margin inside them, and a content area
 * that starts at x 190 and ends 4 px before the right edge. Content is therefore the window width
 * minus 194 by the height minus 88, so 1400 x 900 gives 1206 x 812. The tests share no state and
 * need no order.
 */
#include "ui/editor/WorkspaceLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
using Layout = WorkspaceLayout;

// Sets only size and route; the other fields keep the defaults of Input. The expectations below
// rely on those defaults, such as meters shown as a row and a right column that comes out 600 px
// wide.
Layout::Input window (int w, int h, Layout::RouteKind route = Layout::RouteKind::limiter)
{
    Layout::Input in;
    in.width = w;
    in.height = h;
    in.route = route;
    return in;
}

// The label tells which placement failed, since a failure is reported at these shared lines and
// not at the caller's.
void expectPlaced (const Layout::Placement& p, Rect bounds, const char* what)
{
    EXPECT_TRUE (p.visible) << what;
    EXPECT_EQ (p.bounds, bounds) << what;
}
} // namespace

// The content ends at x 1396, so a 600 px column starts at 796, its 6 px divider at 790, and 190
// to 790 is left for the centre. Upward from y 856 the pieces of the column each leave 4 px
// beneath them: help 792 to 852, meter row 708 to 788, inspector 44 to 704. The centre keeps the
// full 812 because that stack lies in the column.
TEST (WorkspaceLayout, WorkedExampleWithRightColumnHelpAndMeterRow)
{
    auto in = window (1400, 900, Layout::RouteKind::other);
    in.rightColumnOpen = true;
    in.helpPanelVisible = true;
    const auto out = Layout::compute (in);

    expectPlaced (out.topBar, { 0, 0, 1400, 40 }, "top bar");
    expectPlaced (out.bottomBar, { 0, 860, 1400, 40 }, "bottom bar");
    expectPlaced (out.navigation, { 4, 44, 180, 812 }, "navigation");
    expectPlaced (out.rightColumnDivider, { 790, 44, 6, 812 }, "divider");
    expectPlaced (out.helpPanel, { 796, 792, 600, 60 }, "help");
    expectPlaced (out.meterRow, { 796, 708, 600, 80 }, "meter row");
    expectPlaced (out.graphInspector, { 796, 44, 600, 660 }, "inspector");
    expectPlaced (out.central, { 190, 44, 600, 812 }, "waveform");
    EXPECT_EQ (out.centralPanel, Layout::Central::waveformContainer);
    EXPECT_FALSE (out.meterContainer.visible);
    // This is the whole content width, 1400 - 194, before the column and its divider are taken
    // off.
    EXPECT_EQ (out.rightColumnAvailableWidth, 1206);
}

// Holds only the rectangles that need numbers per size; the test body derives the two bars from w
// and h.
struct WindowCase
{
    const char* name;
    int w, h;
    Rect navigation, meterRow, central;
};

class WorkspaceLayoutStart : public ::testing::TestWithParam<WindowCase> {};

// The start layout: limiter route, meters as a row at the bottom of the content, no right column.
TEST_P (WorkspaceLayoutStart, FrameContentAndMeterRowForAWindowSize)
{
    const auto& c = GetParam();
    const auto out = Layout::compute (window (c.w, c.h));

    expectPlaced (out.topBar, { 0, 0, c.w, 40 }, "top bar");
    expectPlaced (out.bottomBar, { 0, c.h - 40, c.w, 40 }, "bottom bar");
    expectPlaced (out.navigation, c.navigation, "navigation");
    expectPlaced (out.meterRow, c.meterRow, "meter row");
    expectPlaced (out.central, c.central, "limiter panel");
    EXPECT_EQ (out.centralPanel, Layout::Central::limiterSlotPanel);
    EXPECT_FALSE (out.graphInspector.visible);
    EXPECT_FALSE (out.rightColumnDivider.visible);
    EXPECT_FALSE (out.multibandEditor.visible);
}

// At 960 x 780 the content ends at y 736; the row takes 652 to 732, and another 4 px gap leaves
// the panel 44 to 648, a height of 604. gtest needs the generated names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Sizes, WorkspaceLayoutStart, ::testing::Values (
    WindowCase { "default_960x780", 960, 780, { 4, 44, 180, 692 }, { 190, 652, 766, 80 }, { 190, 44, 766, 604 } },
    WindowCase { "minimum_900x560", 900, 560, { 4, 44, 180, 472 }, { 190, 432, 706, 80 }, { 190, 44, 706, 384 } },
    WindowCase { "large_1850x1000", 1850, 1000, { 4, 44, 180, 912 }, { 190, 872, 1656, 80 }, { 190, 44, 1656, 824 } },
    WindowCase { "maximum_2550x2040", 2550, 2040, { 4, 44, 180, 1952 }, { 190, 1912, 2356, 80 }, { 190, 44, 2356, 1864 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// 321 is 315 px for the left panel plus the 6 px divider, so at exactly that width the column
// would have no room at all. A window of 515 gives 515 - 194 = 321, and the request to open the
// column has no effect.
TEST (WorkspaceLayout, RightColumnNeedsMoreThan321PxOfContent)
{
    auto in = window (515, 560);
    in.rightColumnOpen = true;
    const auto out = Layout::compute (in);

    EXPECT_EQ (out.rightColumnAvailableWidth, 321);
    EXPECT_FALSE (out.rightColumnDivider.visible);
    EXPECT_FALSE (out.graphInspector.visible);
    expectPlaced (out.central, { 190, 44, 321, 384 }, "limiter panel keeps the room");
}

TEST (WorkspaceLayout, RightColumnWidthIsKeptWithinItsLimitsAndTheRoom)
{
    struct Case { int windowWidth, stored, expected; };
    // The limits of 240 and 700 apply first and the room last, where the room is the content minus
    // 6 and 315. At 815 it is 621 - 321 = 300, which cuts a stored 600 to 300; at 535 it is 341 -
    // 321 = 20, which wins over the 240 px minimum.
    const Case cases[] = {
        { 1400, 100, 240 },   // raised to 240
        { 1400, 600, 600 },
        { 2000, 900, 700 },   // at most 700
        { 815, 600, 300 },    // content 621, room 300
        { 815, 100, 240 },
        { 535, 600, 20 },     // room 20: below 240, so the room
    };

    for (const auto& c : cases)
    {
        auto in = window (c.windowWidth, 900);
        in.rightColumnOpen = true;
        in.rightColumnWidth = c.stored;
        const auto out = Layout::compute (in);

        EXPECT_EQ (out.rightColumnWidth, c.expected) << c.windowWidth << " / " << c.stored;
        EXPECT_EQ (out.graphInspector.bounds.getWidth(), c.expected) << c.windowWidth << " / " << c.stored;
        EXPECT_GE (out.central.bounds.getWidth(), 315) << "the panel to the left keeps at least 315 px";
    }
}

// The graph page beside the inspector: both keep their minimum widths where they fit; where they do not,
// the page keeps its own while the inspector keeps 240 px.
TEST (WorkspaceLayout, GraphPageKeepsItsMinimumWidthBesideTheInspector)
{
    struct Case { int windowWidth, pageMinimum, inspectorMinimum, pageWidth; };
    // In the first row 1206 - 6 - 730 leaves the inspector 470, above its 366. In the second it
    // gets 766 - 6 - 356 = 404 instead of 618. In the third the page is cut to 520 so that the
    // inspector keeps 240, and in the last a page minimum of 200 counts as 315.
    const Case cases[] = {
        { 1400, 730, 366, 730 },   // content 1206: both fit
        { 960, 356, 618, 356 },    // content 766: the page's first
        { 960, 600, 618, 766 - 6 - 240 },
        { 960, 200, 618, 315 },    // never below 315
    };

    for (const auto& c : cases)
    {
        auto in = window (c.windowWidth, 900, Layout::RouteKind::graphs);
        in.rightColumnOpen = true;
        in.centralMinimumWidth = c.pageMinimum;
        in.rightColumnMinimumWidth = c.inspectorMinimum;
        const auto out = Layout::compute (in);
        EXPECT_EQ (out.central.bounds.getWidth(), c.pageWidth) << c.windowWidth << " " << c.pageMinimum << " / " << c.inspectorMinimum;
        EXPECT_GE (out.graphInspector.bounds.getWidth(), 240) << c.windowWidth << " " << c.pageMinimum << " / " << c.inspectorMinimum;
    }
}

TEST (WorkspaceLayout, MultibandEditorTakesUpTo300PxBelowTheLimiterPanel)
{
    struct Case { int contentHeight, editorHeight; };
    // The editor gets the content height minus 154, held between 0 and 300: 150 px stay with the
    // panel above and 4 px remain below. So 300 gives 146, and at 154 the editor is hidden.
    const Case cases[] = { { 154, 0 }, { 155, 1 }, { 300, 146 }, { 454, 300 }, { 800, 300 } };

    for (const auto& c : cases)
    {
        // Adds back the 88 px of bars and margins so the table can list content heights. The
        // meters are switched off because their row would take height that the table does not
        // count.
        auto in = window (1400, c.contentHeight + 88);
        in.meterContainerVisible = false;
        in.drivePanelVisible = true;
        const auto out = Layout::compute (in);

        EXPECT_EQ (out.multibandEditor.visible, c.editorHeight > 0) << c.contentHeight;
        EXPECT_EQ (out.multibandEditor.bounds.getHeight(), c.editorHeight) << c.contentHeight;

        if (c.editorHeight > 0)
        {
            EXPECT_EQ (out.multibandEditor.bounds.getY(), out.central.bounds.getBottom()) << c.contentHeight;
            EXPECT_EQ (out.multibandEditor.bounds.getBottom() + 4, 44 + c.contentHeight) << c.contentHeight;
        }
    }
}

TEST (WorkspaceLayout, MeterColumnSitsInTheBottomRightCornerAndThePanelsBesideItMakeRoom)
{
    // With the row layout off, the meters become a block of 315 x 295 px. The requested reserve
    // width of 150 is raised to 220.
    auto in = window (1400, 900);
    in.driveRowLayout = false;
    in.reservePanelVisible = true;
    in.limiterReserveWidth = 150;
    const auto out = Layout::compute (in);

    // Content (190, 44, 1206, 812); the column and a 4 px gap come off its right side.
    expectPlaced (out.meterContainer, { 1396 - 315, 856 - 295, 315, 295 }, "meter column");
    EXPECT_FALSE (out.meterRow.visible);
    const auto right = 1396 - 319;
    expectPlaced (out.reservePanel, { right - 220, 44, 220, 812 }, "test column");
    expectPlaced (out.limiterReserveDivider, { right - 226, 44, 6, 812 }, "test column divider");
    expectPlaced (out.central, { 190, 44, 1206 - 319 - 226, 812 }, "limiter panel");
    // The meter block and its gap are already taken off here, giving 887, while the reserve column
    // and its divider are still included.
    EXPECT_EQ (out.limiterReserveAvailableWidth, 1206 - 319);

    // Beside the right column the column lies in it, and the graph inspector ends 4 px above it.
    in.reservePanelVisible = false;
    in.rightColumnOpen = true;
    const auto split = Layout::compute (in);
    const auto& column = split.meterContainer.bounds;
    EXPECT_EQ (column.getRight(), 1396);
    EXPECT_EQ (column.getBottom(), 856);
    EXPECT_EQ (split.graphInspector.bounds.getBottom() + 4, column.getY());
    // Inside the right column the block shortens only the inspector, so the centre keeps its full
    // height.
    EXPECT_EQ (split.central.bounds.getHeight(), 812);
}

TEST (WorkspaceLayout, RoutesChooseTheirCentralPanelWithFallbacks)
{
    auto graphs = window (1200, 800, Layout::RouteKind::graphs);
    EXPECT_EQ (Layout::compute (graphs).centralPanel, Layout::Central::graphPanel);

    graphs.hasGraphPanel = false;
    EXPECT_EQ (Layout::compute (graphs).centralPanel, Layout::Central::waveformContainer);

    auto limiter = window (1200, 800);
    limiter.hasLimiterSlotPanel = false;
    limiter.hasWaveformContainer = false;
    EXPECT_EQ (Layout::compute (limiter).centralPanel, Layout::Central::graphPanel);

    // The test column belongs to the limiter route only.
    auto input = window (1200, 800, Layout::RouteKind::other);
    input.reservePanelVisible = true;
    EXPECT_FALSE (Layout::compute (input).reservePanel.visible);
}

// One zero side is enough to refuse the layout, even with a height of 700.
TEST (WorkspaceLayout, AnEmptyWindowPlacesNothing)
{
    const auto out = Layout::compute (window (0, 700));
    EXPECT_FALSE (out.laidOut);
    EXPECT_FALSE (out.central.visible);
}
