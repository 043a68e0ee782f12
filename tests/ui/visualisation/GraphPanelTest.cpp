/*
 * Drives a GraphPanel through button callbacks, synthetic mouse events and divider calls, then
 * compares what it did in four places: the tile components, the solver's layout result, the layout
 * text kept in the parameter state, and the detached windows. The fixture owns one processor,
 * whose state the panel and the helpers share, so a layout committed by a click can be parsed back
 * from that state. Work that arrives through the message loop is pumped before it is checked,
 * while direct callbacks are checked at once. The plain tests exercise the tile header, the
 * selector bar and the divider line on their own, without a processor. The last tests run the
 * panel with real waveform content and inside the whole editor.
 */
#include "platform/ChildWindowHelper.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "support/MessagePump.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"
#include "ui/visualisation/graphs/GraphPanel.h"
#include "ui/visualisation/graphs/GraphPlaceholderView.h"
#include "ui/visualisation/stereo/StereoFieldContainer.h"
#include "ui/visualisation/graphs/StereoRunningWindows.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "ui/visualisation/waveform/WaveformComponent.h"
#include "ui/visualisation/waveform/WaveformGraphBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace GraphLayout;
using namespace graph_test;

namespace
{
// Holds what a panel needs to live. The panel refers to the processor and its state, so both must
// exist before build() runs and must outlast the panel.
class GraphPanelTest : public ::testing::Test
{
protected:
    // The body runs after the members are initialised, so the processor exists by now, but no
    // panel has been built.
    GraphPanelTest() { brisolan::test::prepareX11ForWindows(); }

    ~GraphPanelTest() override
    {
        // The panel goes first, while the processor, the state and the backdrop it was added to
        // are still alive.
        panel.reset();
        // Windows are looked up by processor and kind, not owned by the fixture, so each of the
        // eight kinds is closed here before the processor they belong to is destroyed.
        for (int k = 0; k < 8; ++k)
            DetachedWindows::close (*processor, (GraphKind) k);
        // Lets work posted by the closing run while the processor still exists.
        pumpMessages();
    }

    // Puts a new panel on the backdrop and lays it out. Calling it again replaces the earlier
    // panel but keeps the state, so a second panel starts from whatever the test has put there.
    // The new panel is constructed before the old one is deleted, and references to the old one
    // are then dangling.
    GraphPanel& build (PanelMode mode = full, juce::String activity = {}, int width = 1016, int height = 836)
    {
        panel = std::make_unique<GraphPanel> (state, *processor, activity, mode);
        backdrop.setSize (width, height);
        backdrop.addAndMakeVisible (*panel);
        panel->setBounds (backdrop.getLocalBounds());
        return *panel;
    }

    // Reads the layout back from the saved text rather than from the panel, so a change that was
    // shown but not committed is noticed. EXPECT is used because gtest's ASSERT macros need a
    // function returning void; after a failed parse the caller still gets a state object.
    GraphLayoutState stored (PanelMode mode = full)
    {
        GraphLayoutState s;
        EXPECT_TRUE (parse (Store::loadInstance (state, mode).toStdString(), s));
        return s;
    }

    // Only for a kind that has a tile: findTile gives null for the others. The result is in the
    // same coordinates as the panel's tile area, so the two can be compared directly.
    juce::Rectangle<int> tileBounds (GraphKind kind) { return panel->findTile (kind)->getBounds(); }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    // A reference into the processor, so it must stay declared after it: members are initialised
    // in order of declaration.
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    Backdrop backdrop;
    std::unique_ptr<GraphPanel> panel;
};

bool takesClicks (juce::Component& c)
{
    // JUCE reports two flags, one for the component and one for its children. Only the first
    // counts here, because a frozen divider is recognised by letting clicks pass.
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

// The three graphs of the worked example, added by their buttons: tiles placed as the solver places them
// in the tile area, buttons toggled, bar collapsed and the layout committed.
GraphPanel& addExampleGraphs (GraphPanel& p)
{
    // Calling onClick directly runs the panel's handler synchronously and skips the button's own
    // click handling. No pumping is needed, and a lit button afterwards was lit by the panel.
    for (auto kind : { GraphKind::spectrum, GraphKind::vectorscope, GraphKind::spectrogram })
        p.getGraphButton (kind).onClick();
    return p;
}
} // namespace

TEST_F (GraphPanelTest, ButtonsAddGraphsAsTilesPlacedByTheSolver)
{
    auto& p = addExampleGraphs (build());
    ASSERT_EQ (p.getTiles().size(), 3u);
    EXPECT_TRUE (p.getSelectorBar().isCollapsed());
    for (auto kind : { GraphKind::spectrum, GraphKind::vectorscope, GraphKind::spectrogram })
        EXPECT_TRUE (p.getGraphButton (kind).getToggleState());
    EXPECT_FALSE (p.getGraphButton (GraphKind::loudness).getToggleState());

    const auto area = p.getTileArea();
    // The expected tiles come from running the solver again on the panel's own state and area.
    // This checks that the panel applies the solver's answer exactly, without fixing pixel
    // positions that would change with the solver.
    const auto expected = layoutSelectingMacro (p.getLayoutState(), { area.getX(), area.getY(), area.getWidth(), area.getHeight() }, { true, true });
    for (auto& t : expected.tiles)
        EXPECT_EQ (tileBounds (t.kind), juce::Rectangle<int> (t.bounds.x, t.bounds.y, t.bounds.w, t.bounds.h));
    EXPECT_EQ (p.getLayoutResult().macro, heroColumnBands);

    const auto s = stored();
    ASSERT_EQ (s.graphs.size(), 3u);
    EXPECT_EQ (s.graphs[2].kind, GraphKind::spectrogram);
    // A commit reaches the user default as well as this instance's text.
    EXPECT_FALSE (Store::loadUserDefault (full).isEmpty());

    // A second click on a shown graph's button removes it again.
    p.getGraphButton (GraphKind::vectorscope).onClick();
    EXPECT_EQ (p.findTile (GraphKind::vectorscope), nullptr);
    EXPECT_EQ (stored().graphs.size(), 2u);
    p.getGraphButton (GraphKind::vectorscope).onClick();
    // A graph added again goes to the end of the list instead of taking its old place: vectorscope
    // was second of three and is now last.
    EXPECT_EQ (stored().graphs.back().kind, GraphKind::vectorscope);

    p.getGraphButton (GraphKind::metering).onClick();
    p.getGraphButton (GraphKind::waveform).onClick();
    pumpMessages();
    saveScreenshot (backdrop, "graph_panel_tiles");
}

// The arrangement picker has a strip of its own below the tiles at every size that shows it.
TEST_F (GraphPanelTest, TheArrangementPickerNeverCoversATile)
{
    auto& p = addExampleGraphs (build());

    // The usual size, a small one and a very large one. Each pass resizes the same panel, so the
    // picker must be placed again on every resize.
    for (const auto& size : { juce::Point<int> { 1016, 836 }, juce::Point<int> { 560, 500 }, juce::Point<int> { 2340, 1900 } })
    {
        panel->setSize (size.x, size.y);
        auto* picker = p.getMacroPicker();
        ASSERT_NE (picker, nullptr);
        ASSERT_TRUE (picker->isVisible()) << size.toString();
        // The strip starts where the tile area ends, and the picker ends 5 pixels above the
        // strip's lower edge. With a tile area ending at y = 700 and a strip of height S, the
        // picker's bottom would be 700 + S - 5.
        EXPECT_EQ (picker->getBottom(), p.getTileArea().getBottom() + GraphPanel::macroPickerStrip - 5) << size.toString();

        for (auto& tile : p.getTiles())
            EXPECT_FALSE (tile->getBounds().intersects (picker->getBounds())) << size.toString();
    }
}

TEST_F (GraphPanelTest, EmptyPanelShowsTheMessageAndAGraphThatDoesNotFitOpensAsAWindow)
{
    // Ten pixels of height leave nothing for tiles, so the tile area must come out as 0 and not
    // negative.
    auto& p = build (full, {}, 1016, 10);
    EXPECT_TRUE (p.getTiles().empty());
    EXPECT_EQ (p.getTileArea().getHeight(), 0);
    // With no room for a tile the graph goes to its window and is left out of the layout, so the
    // panel does not keep an entry for something it could not place.
    p.addGraph (GraphKind::polar_level);
    EXPECT_TRUE (p.getTiles().empty());
    EXPECT_TRUE (p.getLayoutState().graphs.empty());
    ASSERT_NE (DetachedWindows::find (*processor, GraphKind::polar_level), nullptr);
    // Parameter values are normalised to 0..1, so above one half means the button's parameter is
    // on.
    EXPECT_GT (state.getParameter ("polarLevelButton")->getValue(), 0.5f);

    panel->setBounds (0, 0, 1016, 836);
    backdrop.setSize (1016, 836);
    saveScreenshot (backdrop, "graph_panel_empty");
}

TEST_F (GraphPanelTest, NewPanelStartsFromTheInstanceTextThenTheUserDefault)
{
    // Nothing has been stored for this instance yet, so the panel falls back to the user default,
    // which holds one graph.
    Store::saveUserDefault (split, "<GraphLayout mode=\"split\"><Graph kind=\"waveform\"/></GraphLayout>");
    EXPECT_EQ (build (split).getTiles().size(), 1u);

    // An explicitly empty layout for new instances takes precedence over the user default saved
    // above, which would have given one tile.
    Store::setNewInstanceLayout (Store::empty);
    EXPECT_TRUE (build (split).getTiles().empty());

    // Two mismatches in one text: it says split although it is stored for the full panel, and of
    // its two entries only one yields a tile. It is set before build() because the panel reads it
    // while being constructed.
    state.state.setProperty ("graph_layout_full", "<GraphLayout mode=\"split\"><Graph kind=\"loudness\"/><Graph kind=\"mobile\"/></GraphLayout>", nullptr);
    auto& p = build (full);
    ASSERT_EQ (p.getTiles().size(), 1u);
    EXPECT_EQ (p.getLayoutState().mode, full);   // the panel's own mode wins
}

TEST_F (GraphPanelTest, TileDraggedIntoTheRightEdgeZoneMovesToTheColumn)
{
    auto& p = addExampleGraphs (build());
    auto& tile = *p.findTile (GraphKind::spectrum);
    // Confirms the starting region, so that ending in the column proves a move.
    ASSERT_EQ (p.getLayoutResult().findTile (GraphKind::spectrum)->region, bands);

    const auto area = p.getTileArea();
    const juce::Point<int> grab (40, 12);
    // Chosen in panel coordinates, 20 pixels inside the right edge, then converted, because mouse
    // events are relative to the tile that receives them. The converted point may lie far outside
    // the tile.
    const auto target = tile.getLocalPoint (&p, juce::Point<int> (area.getRight() - 20, area.getY() + 120));

    // Press, move past the threshold and hover: the indicator shows the column's edge zone.
    tile.mouseDown (mouseAt (tile, grab, grab));
    // A move of 2 by 2 pixels is about 2.8 pixels long, too short to count as a drag, so an
    // unsteady click leaves the tile alone.
    tile.mouseDrag (mouseAt (tile, grab + juce::Point<int> (2, 2), grab, true));
    EXPECT_FALSE (p.isTileDragActive());   // under the drag threshold
    tile.mouseDrag (mouseAt (tile, target, grab, true));
    EXPECT_TRUE (p.isTileDragActive());
    EXPECT_TRUE (p.getDropIndicator().isVisible());
    EXPECT_TRUE (p.getDropIndicator().fits);
    EXPECT_FLOAT_EQ (tile.getAlpha(), 0.6f);
    saveScreenshot (backdrop, "graph_panel_tile_drag");

    // The release commits the drop: the drag state, indicator and transparency are all cleared,
    // and the entry is marked as placed by the user in the column.
    tile.mouseUp (mouseAt (tile, target, grab, true));
    EXPECT_FALSE (p.isTileDragActive());
    EXPECT_FALSE (p.getDropIndicator().isVisible());
    EXPECT_EQ (p.getLayoutResult().findTile (GraphKind::spectrum)->region, column);
    EXPECT_TRUE (stored().findEntry (GraphKind::spectrum)->userPlaced);
    EXPECT_EQ (stored().findEntry (GraphKind::spectrum)->region, column);
    EXPECT_FLOAT_EQ (tile.getAlpha(), 1.0f);
    saveScreenshot (backdrop, "graph_panel_tile_dropped");
}

TEST_F (GraphPanelTest, DropThatWouldNotFitIsShownRedAndChangesNothing)
{
    auto& p = addExampleGraphs (build());
    // A full copy of the stored layout, so the comparison after the drop covers every field that
    // the state's equality looks at, not just the region.
    const auto before = stored();
    auto& scope = *p.findTile (GraphKind::vectorscope);
    const auto overBands = tileBounds (GraphKind::spectrum).getCentre();
    const auto target = scope.getLocalPoint (&p, overBands);

    // The grab point must lie in the title strip. The tile layout test below puts the title at y 6
    // to 30, so y = 12 starts a drag and y = 100 does not.
    const juce::Point<int> grab (30, 12);
    scope.mouseDown (mouseAt (scope, grab, grab));
    // One long move passes the threshold at once. The indicator is still shown for a drop that
    // does not fit; only its fits flag differs.
    scope.mouseDrag (mouseAt (scope, target, grab, true));
    EXPECT_TRUE (p.getDropIndicator().isVisible());
    EXPECT_FALSE (p.getDropIndicator().fits);
    scope.mouseUp (mouseAt (scope, target, grab, true));
    EXPECT_EQ (stored(), before);

    // A press outside the title strip never starts a drag.
    scope.mouseDown (mouseAt (scope, { 30, 100 }, { 30, 100 }));
    scope.mouseDrag (mouseAt (scope, { 300, 300 }, { 30, 100 }, true));
    EXPECT_FALSE (p.isTileDragActive());
}

TEST_F (GraphPanelTest, ColumnDividerDraggedWidensTheColumnAndIsCommittedOnRelease)
{
    auto& p = addExampleGraphs (build());
    // This refers to the live layout result, which a drag lays out anew, so it is read only before
    // the drag.
    const auto& dividers = p.getLayoutResult().dividers;
    auto index = -1;
    // The handle is found by what it divides, since its position in the list depends on the
    // arrangement. The same index then selects the component through getDivider.
    for (size_t i = 0; i < dividers.size(); ++i)
        if (dividers[i].betweenTiles == 0 && dividers[i].divider == columnWidth)
            index = (int) i;
    ASSERT_GE (index, 0);
    auto* handle = p.getDivider (index);
    ASSERT_NE (handle, nullptr);
    EXPECT_TRUE (takesClicks (*handle));

    const auto startWidth = tileBounds (GraphKind::vectorscope).getWidth();
    const auto committedBefore = stored();
    // From x = 4 to x = -56 is 60 pixels to the left. The column lies to the right of the handle,
    // so it grows by 60, and the 40 pixels of vertical movement have no effect.
    dragOn (*handle, { 4, 100 }, { -56, 140 });
    EXPECT_EQ (tileBounds (GraphKind::vectorscope).getWidth(), startWidth + 60);
    // The neighbouring tile gives way by the same amount, keeping the 8 pixel gap that holds the
    // divider.
    EXPECT_EQ (tileBounds (GraphKind::spectrogram).getRight() + 8, tileBounds (GraphKind::vectorscope).getX());

    const auto s = stored();
    EXPECT_NE (s, committedBefore);
    // The size is stored in pixels together with its arrangement and divider, so the search has to
    // match all three.
    auto found = false;
    for (auto& d : s.dividers)
        found = found || (d.macro == heroColumnBands && d.divider == columnWidth && d.px == startWidth + 60);
    EXPECT_TRUE (found);
    saveScreenshot (backdrop, "graph_panel_divider_dragged");
}

TEST_F (GraphPanelTest, TileDividerMovesOnlyItsTwoNeighbours)
{
    auto& p = build (split, {}, 500, 900);
    for (auto kind : { GraphKind::spectrum, GraphKind::waveform, GraphKind::metering })
        p.addGraph (kind);
    ASSERT_EQ (p.getTiles().size(), 3u);
    const auto third = tileBounds (GraphKind::metering).getHeight();
    const auto first = tileBounds (GraphKind::spectrum).getHeight();
    // The three calls are the drag protocol: begin, move by an offset, end. An offset of -30 takes
    // 30 pixels from the first tile; the unchanged third tile shows that the difference stays with
    // the pair at the divider.
    p.beginDividerDrag (0);
    p.dragDivider (-30);
    p.endDividerDrag();
    EXPECT_EQ (tileBounds (GraphKind::spectrum).getHeight(), first - 30);
    EXPECT_EQ (tileBounds (GraphKind::metering).getHeight(), third);
}

TEST_F (GraphPanelTest, LockedTileKeepsItsSizeAndFreezesItsDividers)
{
    auto& p = build (split, {}, 500, 900);
    p.addGraph (GraphKind::spectrum);
    p.addGraph (GraphKind::waveform);
    auto& tile = *p.findTile (GraphKind::spectrum);
    const auto height = tile.getHeight();
    // The toggle is set silently and the callback called by hand, so the lock handler runs from
    // this test's call alone.
    tile.getLockButton().setToggleState (true, juce::dontSendNotification);
    tile.onLockToggled (true);
    EXPECT_TRUE (tile.isLocked());
    // The lock records the height the tile has at that moment, so later layouts have a fixed
    // number to keep.
    EXPECT_EQ (stored (split).findEntry (GraphKind::spectrum)->lockedPx, height);
    EXPECT_FALSE (takesClicks (*p.getDivider (0)));

    // The panel loses 200 pixels of height, and none of them may come from the locked tile.
    panel->setSize (500, 700);
    EXPECT_EQ (tile.getHeight(), height);
}

TEST_F (GraphPanelTest, DrainFeedsEachTileFromItsOwnCursorAtMost2048PerTick)
{
    // Placeholder content counts the frames it is given. The builders are set before the tiles are
    // added, because a tile's content is made when the tile is.
    usePlaceholderBuilder (GraphKind::vectorscope);
    usePlaceholderBuilder (GraphKind::spectrum);
    auto& p = build();
    p.addGraph (GraphKind::vectorscope);
    p.addGraph (GraphKind::spectrum);
    // More than one tick's limit of 2048 but less than two, so a single drain has to leave a
    // remainder.
    for (int i = 0; i < 3000; ++i)
        processor->vectorscopeBuffer.push ({ 0.5f, -0.5f });   // one output ring: the spectrum reads these too

    auto* scope = dynamic_cast<GraphPlaceholderView*> (p.findTile (GraphKind::vectorscope)->getContent());
    auto* spectrum = dynamic_cast<GraphPlaceholderView*> (p.findTile (GraphKind::spectrum)->getContent());
    ASSERT_NE (scope, nullptr);
    ASSERT_NE (spectrum, nullptr);

    // The first call takes 2048 of the 3000 frames, the second the remaining 952. No messages are
    // pumped in between, so the counts come from these calls alone.
    p.drainGraph (*p.findTile (GraphKind::vectorscope));
    EXPECT_EQ (scope->getFramesReceived(), 2048);
    EXPECT_TRUE (scope->isGraphActive());
    p.drainGraph (*p.findTile (GraphKind::vectorscope));
    EXPECT_EQ (scope->getFramesReceived(), 3000);
    EXPECT_EQ (processor->vectorscopeBuffer.numAvailable (1), 0);
    EXPECT_EQ (processor->vectorscopeBuffer.numAvailable (0), 3000);   // the window's cursor is its own

    p.drainGraph (*p.findTile (GraphKind::spectrum));
    EXPECT_EQ (spectrum->getFramesReceived(), 2048);
    // After 3000 - 2048 = 952 the spectrum tile's cursor still has frames waiting, while cursor 4
    // on the same ring has not moved.
    EXPECT_EQ (processor->fftBuffer.numAvailable (2), 952);
    EXPECT_EQ (processor->fftBuffer.numAvailable (4), 3000);
}

TEST_F (GraphPanelTest, ActivityParameterStartsAndStopsTheDrain)
{
    auto& p = build (full, "nav1_button");
    p.addGraph (GraphKind::polar_sample);
    EXPECT_TRUE (p.areGraphsActive());
    state.getParameter ("nav1_button")->setValueNotifyingHost (0.0f);
    // The panel is checked only after pumping, since the parameter change reaches it through the
    // message loop.
    brisolan::test::pumpMessages();
    EXPECT_FALSE (p.areGraphsActive());
    // The content is reached through the sink interface, so the check does not depend on which
    // view the kind is built with.
    auto* view = dynamic_cast<GraphFrameSink*> (p.findTile (GraphKind::polar_sample)->getContent());
    ASSERT_NE (view, nullptr);
    EXPECT_FALSE (view->isGraphActive());
    state.getParameter ("nav1_button")->setValueNotifyingHost (1.0f);
    brisolan::test::pumpMessages();
    EXPECT_TRUE (view->isGraphActive());
}

TEST_F (GraphPanelTest, BroadcastReloadsTilesFromTheStateAndMacroPickerPins)
{
    auto& p = addExampleGraphs (build());
    state.state.setProperty ("graph_layout_full", "<GraphLayout pinned=\"1\" macro=\"hero-over-bands-full-column\"><Graph kind=\"loudness\"/></GraphLayout>", nullptr);
    EXPECT_EQ (p.getTiles().size(), 3u);   // a property change alone rebuilds nothing
    // The synchronous form calls the listeners before it returns, so the reload is complete on the
    // next line without pumping.
    processor->getGraphDefaultsBroadcaster().sendSynchronousChangeMessage();
    ASSERT_EQ (p.getTiles().size(), 1u);
    EXPECT_NE (p.findTile (GraphKind::loudness), nullptr);
    ASSERT_NE (p.getMacroPicker(), nullptr);
    // Item 0 is the automatic choice, so the arrangements start at item 1. The pinned arrangement
    // from the text is the second one, hence index 2.
    EXPECT_EQ (p.getMacroPicker()->getComboBox().getSelectedItemIndex(), 2);

    // Going back to automatic only removes the pin. The last arrangement stays in the state until
    // another one is chosen.
    p.chooseMacro (0);
    EXPECT_FALSE (stored().pinned);
    EXPECT_EQ (stored().macro, heroOverBandsFullColumn);
    p.chooseMacro (1);
    EXPECT_TRUE (stored().pinned);
    EXPECT_EQ (stored().macro, heroColumnBands);
}

TEST_F (GraphPanelTest, OpenButtonMovesTheGraphIntoItsWindow)
{
    auto& p = addExampleGraphs (build());
    // The tile is removed during its own callback, so it has to be looked up again afterwards
    // instead of being kept in a variable.
    p.findTile (GraphKind::spectrum)->onOpenClicked();
    EXPECT_EQ (p.findTile (GraphKind::spectrum), nullptr);
    auto* window = DetachedWindows::find (*processor, GraphKind::spectrum);
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_GT (state.getParameter ("spectrumButton")->getValue(), 0.5f);
}

TEST (GraphSelectorBar, RowsAndPreferredHeights)
{
    GraphSelectorBar bar;
    // The bar gets plain pointers, so this vector keeps the buttons alive while the bar uses them.
    std::vector<std::unique_ptr<juce::TextButton>> owned;
    std::vector<juce::Button*> buttons;
    for (int i = 0; i < 8; ++i)
    {
        owned.push_back (std::make_unique<juce::TextButton> ("b" + juce::String (i)));
        buttons.push_back (owned.back().get());
    }
    bar.setButtons (buttons);

    // Eight buttons of 66 pixels take 528, which fits in 600, so one row of height 42 is enough
    // and there is nothing to collapse.
    EXPECT_FALSE (bar.isMultiRow (600));
    EXPECT_EQ (bar.getPreferredHeight (600), 42);
    bar.setBounds (0, 0, 600, 42);
    EXPECT_EQ (buttons[0]->getWidth(), 66);
    EXPECT_FALSE (bar.getCollapseButton().isVisible());

    // At half the width the same buttons need a second row, which raises the height from 42 to 80
    // and brings in the collapse button, 32 pixels from the right edge.
    EXPECT_TRUE (bar.isMultiRow (300));
    EXPECT_EQ (bar.getPreferredHeight (300), 80);
    bar.setBounds (0, 0, 300, 80);
    EXPECT_TRUE (bar.getCollapseButton().isVisible());
    EXPECT_EQ (bar.getCollapseButton().getX(), 268);

    // The toggles are set before collapsing, because a collapsed bar keeps only the lit buttons,
    // in their original order, and hides the rest.
    buttons[3]->setToggleState (true, juce::dontSendNotification);
    buttons[5]->setToggleState (true, juce::dontSendNotification);
    bar.setCollapsed (true);
    EXPECT_EQ (bar.getPreferredHeight (300), 42);
    EXPECT_EQ (bar.getCollapsedButtons(), (std::vector<juce::Button*> { buttons[3], buttons[5] }));
    EXPECT_FALSE (buttons[0]->isVisible());
}

TEST_F (GraphPanelTest, DrainFeedsTheMetersOfStereoViewsOnly)
{
    auto& p = build();
    p.addGraph (GraphKind::polar_level);
    p.addGraph (GraphKind::spectrum);
    // Frame 10 has a NaN on the left. NaN minus NaN is still NaN, so once added to a running sum
    // it could not be subtracted out again; it has to be replaced on the way in.
    for (int i = 0; i < 600; ++i)   // one output ring feeds both tiles
        processor->polarLevelBuffer.push ({ i == 10 ? std::numeric_limits<float>::quiet_NaN() : 0.5f, 0.5f });
    p.drainGraph (*p.findTile (GraphKind::polar_level));
    p.drainGraph (*p.findTile (GraphKind::spectrum));

    auto* polar = dynamic_cast<StereoFieldContainer*> (p.findTile (GraphKind::polar_level)->getContent());
    ASSERT_NE (polar, nullptr);
    EXPECT_NEAR (polar->getPolarityDisplay().targetCorrelation(), 1.0f, 1.0e-6f);   // the NaN entered as 0
    // Equal levels on both sides put the balance in the centre, which is 0.
    EXPECT_NEAR (polar->getBalanceDisplay().targetBalance(), 0.0f, 1.0e-6f);
    // A null here is how a view says it has no stereo meters, so code that feeds them must check
    // for it.
    EXPECT_EQ (dynamic_cast<GraphFrameSink*> (p.findTile (GraphKind::spectrum)->getContent())->getStereoWindows(), nullptr);
}

TEST (GraphTileLayout, ButtonsTitleAndContentShareTheStrip)
{
    GraphTile tile (GraphKind::spectrum, "FFT", std::make_unique<juce::Component>());
    // The header is laid out from the right: the X ends at 368 + 26 = 394, leaving a margin of 6;
    // OPEN ends at 364 and LOCK at 308, each 4 before its neighbour. The title takes the 248
    // pixels left over, and the content starts at 34, 4 below the strip.
    tile.setSize (400, 300);
    EXPECT_EQ (tile.getRemoveButton().getBounds(), juce::Rectangle<int> (368, 6, 26, 24));
    EXPECT_EQ (tile.getOpenButton().getBounds(), juce::Rectangle<int> (312, 6, 52, 24));
    EXPECT_EQ (tile.getLockButton().getBounds(), juce::Rectangle<int> (260, 6, 48, 24));
    EXPECT_EQ (tile.getTitleLabel().getBounds(), juce::Rectangle<int> (6, 6, 248, 24));
    EXPECT_EQ (tile.getContent()->getBounds(), juce::Rectangle<int> (6, 34, 388, 260));

    // The margins of 6 on both sides use up all 12 pixels, so every part must shrink to an empty
    // size and not a negative one.
    tile.setSize (12, 12);
    for (juce::Component* c : { (juce::Component*) &tile.getRemoveButton(), (juce::Component*) &tile.getOpenButton(),
                                (juce::Component*) &tile.getLockButton(), (juce::Component*) &tile.getTitleLabel(), tile.getContent() })
    {
        EXPECT_EQ (c->getWidth(), 0);
        EXPECT_EQ (c->getHeight(), 0);
    }
}

// A narrow header drops its secondary buttons, LOCK first, instead of squeezing every button over the title.
TEST (GraphTileLayout, NarrowHeadersDropLockThenOpen)
{
    // With all buttons the title gets the width less 152, as 400 gives 248. At 240 that is 88,
    // enough for the 70 required below; at 200 it would be 48, so LOCK goes. Without LOCK, 150
    // would leave about 50, so OPEN goes too.
    struct Case { int width; bool open, lock; };

    for (const auto& c : { Case { 400, true, true }, Case { 240, true, true }, Case { 200, true, false }, Case { 150, false, false } })
    {
        GraphTile tile (GraphKind::spectrum, "FFT", std::make_unique<juce::Component>());
        tile.setSize (c.width, 300);
        EXPECT_EQ (tile.getOpenButton().isVisible(), c.open) << c.width;
        EXPECT_EQ (tile.getLockButton().isVisible(), c.lock) << c.width;
        EXPECT_TRUE (tile.getRemoveButton().isVisible()) << c.width;
        EXPECT_EQ (tile.getRemoveButton().getWidth(), 26) << c.width;

        // Nothing shown overlaps, and every shown button has its full width.
        juce::Rectangle<int> occupied = tile.getRemoveButton().getBounds();
        for (auto* button : { &tile.getOpenButton(), &tile.getLockButton() })
            if (button->isVisible())
            {
                EXPECT_FALSE (button->getBounds().intersects (occupied)) << c.width;
                EXPECT_GE (button->getWidth(), 48) << c.width;
                occupied = occupied.getUnion (button->getBounds());
            }

        EXPECT_FALSE (tile.getTitleLabel().getBounds().intersects (occupied)) << c.width;
        EXPECT_GE (tile.getTitleLabel().getWidth(), 70) << c.width;
    }
}

TEST (ColumnResizeDivider, LineIsFourteenPixelsShortOfEachEnd)
{
    ColumnResizeDividerComponent handle;
    handle.setSize (8, 200);
    // The line is 2 wide, centred in the 8 pixel handle, and runs from 14 to 186: 200 - 28 = 172.
    EXPECT_EQ (handle.lineArea(), juce::Rectangle<float> (3.0f, 14.0f, 2.0f, 172.0f));
    handle.setHorizontal (true);
    // Here 20 - 28 would be -8, so the length is clamped to 0.
    handle.setSize (20, 8);
    EXPECT_EQ (handle.lineArea().getWidth(), 0.0f);
}

TEST (GraphSelectorBar, SpectrogramButtonTakesItsShortTextWhenNarrow)
{
    GraphSelectorBar bar;
    HorizontalButton button ("SpectrogramTile");
    std::vector<juce::Button*> buttons { &button };
    bar.setButtons (buttons);
    bar.setAdaptiveText (&button, "SPECTROGRAM", "SPECTRO");
    // The text is chosen during layout, so changing the bounds is enough to switch it in either
    // direction.
    bar.setBounds (0, 0, 80, 42);
    EXPECT_EQ (button.getButtonText(), "SPECTRO");
    bar.setBounds (0, 0, 400, 42);
    EXPECT_EQ (button.getButtonText(), "SPECTROGRAM");
}

// A selector bar too narrow for the spectrogram button's text shows its short text, in the language shown:
// an abbreviation of that language's own text (the short text had been English in every language).
TEST_F (GraphPanelTest, TheSpectrogramButtonsShortTextAbbreviatesTheTextOfTheLanguageShown)
{
    // A code's position is also the language index passed to the parameter, so the order must
    // match that parameter's.
    const char* const codes[] = { "en", "ru", "jp", "pt", "de", "es", "fr" };
    auto& p = build (split, {}, 200, 400);
    for (int language = 0; language < (int) std::size (codes); ++language)
    {
        // Both steps are needed: the parameter selects the language for this state, and the
        // manager loads its texts. The pump lets the panel relabel its buttons before they are
        // read.
        LocaleStrings::setLanguageForAllParams (state, language);
        LocaleManager::getInstance().loadLocale (codes[language]);
        pumpMessages();
        const auto whole = LocaleStrings::getLocalizedText (LocaleStrings::windowbuttonpanel_spectrogram, state);
        const auto shown = p.getGraphButton (GraphKind::spectrogram).getButtonText();
        ASSERT_NE (shown, whole) << codes[language] << ": the bar is narrow enough for the short text";
        // Trailing dots are removed first, so an abbreviation such as "SPECTRO." counts as a
        // prefix of "SPECTROGRAM".
        EXPECT_TRUE (whole.startsWith (shown.trimCharactersAtEnd ("."))) << codes[language] << ": " << shown << " for " << whole;
    }
    // The manager is shared by the whole process, so English is restored for the tests that
    // follow.
    LocaleManager::getInstance().loadLocale ("en");
}

// The X and OPEN buttons remove the tile that owns them; the tile must outlive its own click.
TEST_F (GraphPanelTest, TileButtonsRemoveTheirOwnTileSafely)
{
    auto& p = addExampleGraphs (build());
    // A SafePointer becomes null when its component is deleted, which shows that the tile was
    // destroyed and not merely taken off the panel.
    juce::Component::SafePointer<juce::Component> removed (p.findTile (GraphKind::vectorscope));
    // triggerClick posts the click, so it runs from the message loop through the button's own
    // code. That code is still on the stack when the panel reacts, which calling the callback
    // directly would not reproduce.
    p.findTile (GraphKind::vectorscope)->getRemoveButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (p.findTile (GraphKind::vectorscope), nullptr);
    EXPECT_EQ (removed.getComponent(), nullptr);
    EXPECT_EQ (stored().findEntry (GraphKind::vectorscope), nullptr);

    p.findTile (GraphKind::spectrum)->getOpenButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (p.findTile (GraphKind::spectrum), nullptr);
    EXPECT_NE (DetachedWindows::find (*processor, GraphKind::spectrum), nullptr);
}

// A tile's OPEN in a panel on screen: the window opens above the panel's own top-level window.
TEST_F (GraphPanelTest, WindowOpenedFromATileIsKeptAboveThePanelsWindow)
{
    auto& p = addExampleGraphs (build());
    juce::DocumentWindow host ("Editor", juce::Colours::black, 0, true);
    // The backdrop belongs to the fixture, so the window only borrows it; line by line cleanup at
    // the end gives it back before the window goes.
    host.setContentNonOwned (&backdrop, true);
    host.setVisible (true);

    p.findTile (GraphKind::spectrogram)->onOpenClicked();
    auto* window = DetachedWindows::find (*processor, GraphKind::spectrogram);
    ASSERT_NE (window, nullptr);
    // The comparison uses native window handles, since stacking above the parent is decided by the
    // window system and not by JUCE's component tree.
    EXPECT_EQ (ChildWindowHelper::transientParentOf (window), ChildWindowHelper::nativeWindowOf (&host));
    saveScreenshot (backdrop, "graph_panel_after_open");

    // The link is cut while the host still exists; a handle of 0 afterwards means no parent. The
    // graph's window itself stays open until the fixture closes it.
    ChildWindowHelper::detachChildWindowsForParent (&host);
    EXPECT_EQ (ChildWindowHelper::transientParentOf (window), 0u);
    host.clearContentComponent();
}

namespace
{
// Whether the waveform view shows more of its plot between its transport row and its adaptive control strip
// than the row covers of it.
bool showsWaveformPlot (WaveformComponent& view)
{
    const auto plot = view.plotArea();
    const auto& row = view.getToolbar();
    // The lower limit of the visible part: the plot's own bottom, or the top of the strip if that
    // is higher. The strip sits inside the overlay, so its area is converted to the view's
    // coordinates first.
    auto clearBottom = plot.getBottom();
    if (auto* overlay = view.getOverlay())
        if (auto& strip = overlay->getControlStripPanel(); strip.isVisible() && ! strip.getBounds().isEmpty())
            clearBottom = std::min (clearBottom, view.getLocalArea (&strip, strip.getLocalBounds()).getY());
    const auto rowBottom = row.isVisible() ? row.getBottom() : plot.getY();
    // For a plot from 0 to 100 with the row ending at 30, a strip at 70 leaves 40 clear against 30
    // covered and passes; a strip at 55 leaves 25 and fails. The second test matters when the row
    // is hidden: 0 clear against 0 covered would otherwise pass.
    return clearBottom - rowBottom >= rowBottom - plot.getY() && clearBottom - rowBottom > 0;
}
} // namespace

// A waveform tile at any height from its kind's minimum to the height it can use shows its plot.
TEST_F (GraphPanelTest, AWaveformTileShowsItsPlotAtEveryHeightFromItsMinimum)
{
    WaveformGraphBuilder::registerBuilder();
    // Builders are registered for the whole process, so the guard clears this one on every way
    // out, including the early return of a failed ASSERT.
    const juce::ScopeGuard placeholderWaveform { [] { GraphContentFactory::setBuilder (GraphKind::waveform, {}); } };
    auto& p = build();
    p.getGraphButton (GraphKind::waveform).onClick();
    auto* tile = p.findTile (GraphKind::waveform);
    ASSERT_NE (tile, nullptr);
    auto* view = dynamic_cast<WaveformComponent*> (tile->getContent());
    ASSERT_NE (view, nullptr);
    ASSERT_NE (view->getOverlay(), nullptr);
    ASSERT_TRUE (view->getOverlay()->getControlStripPanel().isVisible()) << "the adaptive strip shows in a tile";

    const auto minimum = GraphSizeSpecs::minimumSize (GraphKind::waveform);
    // The useful height depends on the width, so the upper limit is worked out for each. Stepping
    // by single pixels catches a height at which the row or strip changes its layout.
    for (auto width : { minimum.w, 1000 })
        for (auto height = minimum.h; height <= GraphSizeSpecs::maxUsefulHeight (GraphKind::waveform, width); ++height)
        {
            // Sizing the tile directly bypasses the solver, so heights are covered that no
            // arrangement might produce.
            tile->setSize (width, height);
            EXPECT_TRUE (showsWaveformPlot (*view)) << width << " x " << height;
        }
}

// Seven graphs added by their buttons to the graph page's panel beside the navigation column (1016 x 836),
// where the automatic arrangement gave the waveform a tile in which its plot lay under the view's transport
// row and adaptive strip. A waveform tile now shows more of its plot between
// the two than the row covers of it; a graph that does not fit so is shown elsewhere or left out, with its
// button lit exactly while it shows; every tile shown keeps its kind's minimum size. The same at sizes that
// hold all seven.
TEST_F (GraphPanelTest, SevenGraphsInTheAutomaticArrangementShowTheWaveformsPlotOrLeaveAGraphOut)
{
    WaveformGraphBuilder::registerBuilder();
    const juce::ScopeGuard placeholderWaveform { [] { GraphContentFactory::setBuilder (GraphKind::waveform, {}); } };
    auto& p = build();
    // Starts at 1, so kind 0 is not added and serves as the one whose button must stay dark.
    for (int k = 1; k < 8; ++k)
        p.getGraphButton ((GraphKind) k).onClick();
    EXPECT_FALSE (p.getLayoutState().pinned);

    for (const auto size : { juce::Point<int> { 1016, 836 }, juce::Point<int> { 1200, 900 }, juce::Point<int> { 2340, 1900 } })
    {
        const auto name = size.toString();
        backdrop.setSize (size.x, size.y);
        panel->setBounds (backdrop.getLocalBounds());
        pumpMessages();
        saveScreenshot (backdrop, "graph_panel_seven_graphs_" + juce::String (size.x) + "x" + juce::String (size.y));

        for (const auto& t : p.getLayoutResult().tiles)
        {
            const auto minimum = GraphSizeSpecs::minimumSize (t.kind);
            EXPECT_GE (t.bounds.w, minimum.w) << name << ", kind " << (int) t.kind;
            EXPECT_GE (t.bounds.h, minimum.h) << name << ", kind " << (int) t.kind;
        }

        // At the smaller sizes the waveform may be left out, so its plot is checked only when it
        // has a tile. The check after the loop demands that tile at the largest size.
        if (p.showsTile (GraphKind::waveform))
        {
            auto* view = dynamic_cast<WaveformComponent*> (p.findTile (GraphKind::waveform)->getContent());
            ASSERT_NE (view, nullptr) << name;
            EXPECT_TRUE (showsWaveformPlot (*view)) << name;
        }

        for (int k = 0; k < 8; ++k)
        {
            auto* window = DetachedWindows::find (*processor, (GraphKind) k);
            // A graph counts as shown in either place, but a window that exists and is hidden does
            // not count.
            const auto shows = p.showsTile ((GraphKind) k) || (window != nullptr && window->isVisible());
            EXPECT_EQ (p.getGraphButton ((GraphKind) k).getToggleState(), shows) << name << ", kind " << k;
            if (k > 0)
            {
                // A graph that is not shown must still have its layout entry, otherwise a larger
                // panel could not bring it back.
                EXPECT_TRUE (shows || p.getLayoutState().findEntry ((GraphKind) k) != nullptr) << name << ", kind " << k << " is lost";
            }
        }
    }
    EXPECT_TRUE (p.showsTile (GraphKind::waveform)) << "the largest size holds it";
}

// The graph page of a new editor at 960 x 780: four tiles, then a graph that does not fit opens as its
// window, and so does the spectrogram, which the solver would have put first and so pushed out two of
// the tiles the user chose. The tiles keep their place and their buttons stay lit.
TEST_F (GraphPanelTest, AGraphThatDoesNotFitBesideTheTilesOpensAsAWindowAndTheTilesStay)
{
    const std::initializer_list<GraphKind> chosen { GraphKind::loudness, GraphKind::vectorscope, GraphKind::polar_sample, GraphKind::polar_level };
    // The editor brings its own panel, so the fixture's pointer stays null and tileBounds cannot
    // be used here. Both work on the same processor and state, which is why stored() still sees
    // what this page commits.
    IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
    editor.setBounds (0, 0, 960, 780);
    editor.setGraphPanelVisible (true);
    pumpMessages();
    auto* page = dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel"));
    ASSERT_NE (page, nullptr);
    for (auto kind : chosen)
        page->getGraphButton (kind).onClick();
    pumpMessages();
    std::map<int, juce::Rectangle<int>> placed;
    for (auto kind : chosen)
    {
        ASSERT_TRUE (page->showsTile (kind)) << "kind " << (int) kind;
        // The bounds are recorded before anything else is added, as the reference for each later
        // step.
        placed[kind] = page->findTile (kind)->getBounds();
    }
    saveScreenshot (editor, "graph_page_960x780_four_tiles");

    // The additions build up: each graph is added while the earlier ones remain in their windows,
    // and the four tiles are compared with the same recorded bounds every time.
    for (auto added : { GraphKind::spectrum, GraphKind::spectrogram, GraphKind::waveform })
    {
        page->getGraphButton (added).onClick();
        pumpMessages();
        saveScreenshot (editor, "graph_page_960x780_after_kind_" + juce::String ((int) added));
        EXPECT_FALSE (page->showsTile (added)) << "kind " << (int) added;
        EXPECT_TRUE (DetachedWindows::showsInWindow (*processor, added)) << "kind " << (int) added;
        EXPECT_TRUE (page->getGraphButton (added).getToggleState()) << "kind " << (int) added;
        for (auto kind : chosen)
        {
            EXPECT_TRUE (page->showsTile (kind)) << "kind " << (int) kind << " after kind " << (int) added;
            EXPECT_TRUE (page->getGraphButton (kind).getToggleState()) << "kind " << (int) kind << " after kind " << (int) added;
            // A missing tile has already been reported by the check above, so this only avoids
            // using a null pointer.
            if (auto* tile = page->findTile (kind))
            {
                EXPECT_EQ (tile->getBounds(), placed[kind]) << "kind " << (int) kind << " after kind " << (int) added;
            }
        }
    }
    // The graphs that went to windows left no entries behind, so the saved layout still lists just
    // the four chosen ones.
    EXPECT_EQ (stored().graphs.size(), chosen.size());
}
