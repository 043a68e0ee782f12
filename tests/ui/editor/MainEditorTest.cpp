/*
 * Tests the main editor on its own, without the outer editor around it: routes, work areas, column
 * widths, meters, saved size, tooltips and drawers. Many tests write parameters or state
 * properties first and then open the editor, because construction reads them and may correct them;
 * others act on an open editor and compare what is visible with the parameters that mirror it. The
 * processor and its state outlive the editor, so a test can close it and read what was left
 * behind. Anything posted, from a click or another thread, takes effect only once messages are
 * pumped.
 */
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/TooltipRelay.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/meters/MeterRowWithSliders.h"
#include "ui/navigation/HelpPanel.h"
#include "ui/navigation/NavigationMasterPanel.h"
#include "ui/navigation/NavigationPanel.h"
#include "support/ManualPacerClock.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"
#include "support/X11TestDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;
using editor_test::isOn;
using editor_test::setPlain;

// A processor and, on demand, a main editor over it, sized as the outer editor would size it.
class MainEditorTest : public ::testing::Test
{
protected:
    // The new editor is built before the assignment destroys a former one, so a test that opens
    // twice resets first to keep the two from overlapping on the same state.
    Editor& open (int width = 960, int height = 780)
    {
        editor = std::make_unique<Editor> (*processor, state);
        editor->setBounds (0, 0, width, height);
        return *editor;
    }

    void setProperty (const char* name, const juce::var& value) { state.state.setProperty (name, value, nullptr); }
    juce::var property (const char* name) const { return state.state.getProperty (name); }

    // The order matters: the state is a reference into the processor, and the editor uses both, so
    // it is declared last and destroyed first.
    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<Editor> editor;
};

// Values in the feed are found by adding a channel's offset to the start of its group; the result
// is a level in decibels.
float inputPeak (const MeterPanelBase& panel) { return panel.getFeed().get (MeterValueFeed::input + MeterValueFeed::leftPrimary); }
} // namespace

TEST_F (MainEditorTest, OpensOnTheLimiterRouteWithTheFixedStartLayout)
{
    setPlain (state, "nav3_button", 1.0f);   // a project saved with the drive editor, help and test panel shown
    setPlain (state, "nav6_button", 1.0f);
    setPlain (state, "nav7_button", 1.0f);
    setPlain (state, "nav4_button", 1.0f);

    auto& e = open();

    EXPECT_EQ (e.getActiveMainRoute(), Editor::limiter);
    EXPECT_FALSE (isOn (state, "nav1_button"));
    EXPECT_TRUE (isOn (state, "nav2_button"));
    EXPECT_FALSE (isOn (state, "nav4_button"));
    EXPECT_FALSE (e.isDrivePanelVisible());
    EXPECT_FALSE (e.isHelpPanelVisible());
    EXPECT_FALSE (e.isReservePanelVisible());
    EXPECT_TRUE (e.isMeterContainerVisible());
    EXPECT_TRUE (e.isDriveRowLayout());
    EXPECT_TRUE (e.getMeterRow()->isVisible());
    EXPECT_FALSE (e.getMeterContainer()->isVisible());
    EXPECT_TRUE (e.isPersistingMainRoute());

    // Only the route the user shows is remembered, and construction writes nothing.
    EXPECT_TRUE (property ("ui_editor_last_main_route").isVoid());

    // The start layout shows the limiter panel with the meter row below it.
    const auto* limiterPanel = e.findWorkspaceChild ("limiterSlotPanel");
    ASSERT_NE (limiterPanel, nullptr);
    EXPECT_TRUE (limiterPanel->isVisible());
    // The navigation column takes 180 px and a gap of 10, hence x = 190. The panel ends at 190 +
    // 766 = 956, 4 px before the edge, and at 44 + 604 = 648, 4 px above the meter row at 652.
    EXPECT_EQ (limiterPanel->getBounds(), juce::Rectangle<int> (190, 44, 766, 604));
    EXPECT_EQ (e.getMeterRow()->getBounds(), juce::Rectangle<int> (190, 652, 766, 80));
    EXPECT_FALSE (e.findWorkspaceChild ("graphPanel")->isVisible());

    // The flags the next project will find say what shows: the hidden areas' are off.
    for (const auto* id : { "nav3_button", "nav6_button", "nav7_button" })
        EXPECT_FALSE (isOn (state, id)) << id;
    EXPECT_TRUE (isOn (state, "nav8_button"));

    editor.reset();
}

TEST_F (MainEditorTest, MinimumSizeFollowsTheStartLayout)
{
    // Set before the editor opens, so the start layout already has to allow for the wider control
    // panel.
    setPlain (state, "controlPanelWidthIncrement", 3.0f);
    auto& e = open();

    EXPECT_EQ (e.computeMinimumSize(), juce::Point<int> (1350 + 300, 310));
    ASSERT_NE (e.getConstrainer(), nullptr);
    EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), 1650);
    EXPECT_EQ (e.getConstrainer()->getMaximumWidth(), 2550);
    EXPECT_EQ (e.getConstrainer()->getMaximumHeight(), 2040);
}

// The navigation column narrows to its rail below the default width, and widens again above it.
TEST_F (MainEditorTest, NavigationTakesItsRailWhenTheEditorIsNarrowerThanTheDefault)
{
    auto& e = open();

    // 959 and 960 are the two sides of the switch, and the last 900 shows that the rail comes back
    // after the column was wide. The panel beside it starts 10 px further on, at 60 or 190.
    for (const auto& [width, rail] : { std::pair { 900, true }, std::pair { 959, true }, std::pair { 960, false }, std::pair { 1400, false },
                                      std::pair { 900, true } })
    {
        e.setSize (width, 560);
        EXPECT_EQ (e.getNavigationPanel()->isRailMode(), rail) << width;
        EXPECT_EQ (e.getNavigationMaster()->getWidth(), rail ? 50 : 180) << width;
        EXPECT_EQ (e.findWorkspaceChild ("limiterSlotPanel")->getX(), (rail ? 50 : 180) + 10) << width;
    }

    brisolan::test::saveScreenshotOnDarkBackground (e, "main_editor_navigation_rail_900x560");
}

// One saved route and the route expected from it. The name becomes the end of the test's name, so
// it has to be unique and hold only letters, digits and underscores.
struct SavedRouteCase
{
    const char* name;
    const char* stored;
    int expectedRoute;
};

// The parameter interface is added by itself because the fixture already derives from
// ::testing::Test.
class MainEditorSavedRoute : public MainEditorTest, public ::testing::WithParamInterface<SavedRouteCase> {};

TEST_P (MainEditorSavedRoute, ReopensOnlyInputLimiterOrGraphs)
{
    // Has to be stored before the editor opens, as the route is restored during construction.
    setProperty ("ui_editor_last_main_route", GetParam().stored);
    auto& e = open();

    EXPECT_EQ (e.getActiveMainRoute(), GetParam().expectedRoute);
    EXPECT_EQ (isOn (state, "nav1_button"), GetParam().expectedRoute == Editor::graphs);
    EXPECT_EQ (isOn (state, "nav2_button"), GetParam().expectedRoute == Editor::limiter);
    EXPECT_EQ (isOn (state, "nav5_button"), GetParam().expectedRoute == Editor::input);
    EXPECT_EQ (e.isMeterHiddenByRoute(), GetParam().expectedRoute == Editor::graphs);
    // Opening leaves the stored text as it was, even where it was not accepted: "macro" opens the
    // limiter and is still "macro" afterwards.
    EXPECT_EQ (property ("ui_editor_last_main_route").toString(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P (Routes, MainEditorSavedRoute, ::testing::Values (
    SavedRouteCase { "graphs", "graphs", Editor::graphs },
    SavedRouteCase { "input", "input", Editor::input },
    SavedRouteCase { "limiter", "limiter", Editor::limiter },
    SavedRouteCase { "capitalised_name_is_unknown", "Graphs", Editor::limiter },
    SavedRouteCase { "macro_is_never_reopened", "macro", Editor::limiter },
    SavedRouteCase { "crossfeed_is_never_reopened", "crossfeed", Editor::limiter },
    SavedRouteCase { "nothing_saved", "", Editor::limiter }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (MainEditorTest, StoredColumnWidthsAreBroughtIntoRange)
{
    struct Case { juce::var right, reserve; int expectedRight, expectedReserve; };
    // Widths of 100 are raised to the minimums of 240 and 220. A right column of 900 is cut to
    // 700, while a reserve of 5000 is kept. A void value stands for nothing stored and gives the
    // defaults, 600 and 281.
    const Case cases[] = { { 100, 100, 240, 220 }, { 900, 5000, 700, 5000 }, { {}, {}, 600, 281 }, { 450, 300, 450, 300 } };

    for (const auto& c : cases)
    {
        // All cases share one processor, so what the case before stored has to be removed or the
        // void case would find it.
        state.state.removeProperty ("ui_editor_right_column_width", nullptr);
        state.state.removeProperty ("ui_editor_limiter_reserve_width", nullptr);

        if (! c.right.isVoid())
            setProperty ("ui_editor_right_column_width", c.right);

        if (! c.reserve.isVoid())
            setProperty ("ui_editor_limiter_reserve_width", c.reserve);

        auto& e = open();
        EXPECT_EQ (e.getRightColumnWidth(), c.expectedRight) << c.right.toString();
        EXPECT_EQ (e.getLimiterReserveWidth(), c.expectedReserve) << c.reserve.toString();
        // Closed inside the loop, so the next case opens on a state that no living editor is still
        // using.
        editor.reset();
    }
}

TEST_F (MainEditorTest, SavedAdaptiveInputViewLeavesTheWaveformSwitchedOn)
{
    // Input on with the limiter off is the saved view meant here: opening turns the waveform on
    // and the input flag off.
    setPlain (state, "waveformON", 0.0f);
    setPlain (state, "nav5_button", 1.0f);
    setPlain (state, "nav2_button", 0.0f);
    open();

    EXPECT_TRUE (isOn (state, "waveformON"));
    EXPECT_FALSE (isOn (state, "nav5_button"));
    editor.reset();

    // The same flags, but with the limiter on as well: this is not the saved view, so the waveform
    // stays switched off.
    setPlain (state, "waveformON", 0.0f);
    setPlain (state, "nav5_button", 1.0f);
    setPlain (state, "nav2_button", 1.0f);
    open();
    EXPECT_FALSE (isOn (state, "waveformON"));
}

TEST_F (MainEditorTest, DiagnosticsFlagIsClearedWhenTheEditorOpensAndCloses)
{
    setPlain (state, "nav4_button", 1.0f);
    open();
    EXPECT_FALSE (isOn (state, "nav4_button"));

    // Raised again while the editor is open, so that the check after the reset can only pass
    // through what closing does.
    setPlain (state, "nav4_button", 1.0f);
    editor.reset();
    EXPECT_FALSE (isOn (state, "nav4_button"));
}

TEST_F (MainEditorTest, GraphPageHidesTheMetersAndLeavingItRestoresThem)
{
    auto& e = open();

    e.setGraphPanelVisible (true);
    EXPECT_EQ (e.getActiveMainRoute(), Editor::graphs);
    EXPECT_FALSE (e.isMeterContainerVisible());
    EXPECT_TRUE (e.findWorkspaceChild ("graphPanel")->isVisible());
    EXPECT_FALSE (e.findWorkspaceChild ("limiterSlotPanel")->isVisible());
    EXPECT_EQ (property ("ui_editor_last_main_route").toString(), "graphs");

    // Switching the graph page off leads to the input route, although the editor was on the
    // limiter before the page was shown.
    e.setGraphPanelVisible (false);
    EXPECT_EQ (e.getActiveMainRoute(), Editor::input);
    EXPECT_TRUE (e.isMeterContainerVisible());
    EXPECT_TRUE (e.findWorkspaceChild ("waveformContainer")->isVisible());
    EXPECT_EQ (property ("ui_editor_last_main_route").toString(), "input");

    // Meters hidden before the graph page stay hidden after it.
    e.setMeterContainerVisible (false);
    e.setGraphPanelVisible (true);
    e.setGraphPanelVisible (false);
    EXPECT_FALSE (e.isMeterContainerVisible());

    // Shown while on the graph page, they come back when it is left: the remembered value wins.
    e.setGraphPanelVisible (true);
    e.setMeterContainerVisible (true);
    // Leaves the page by a route change this time. The meters were hidden when the page was
    // entered, so they are hidden again, whatever was shown on the page itself.
    e.setActiveMainRoute (Editor::limiter);
    EXPECT_FALSE (e.isMeterContainerVisible());
}

// Through the editor's own calls and the navigation cards alike, every parameter that mirrors a work area
// says what the editor shows, and every card is lit exactly while its parameter is on: the meters' card goes
// out while the graph page hides the meters, and "graph_inspector_active" follows the inspector on screen.
TEST_F (MainEditorTest, EveryNavigationParameterAndCardSaysWhatTheEditorShows)
{
    auto& e = open();
    using Card = NavigationPanel::Card;
    // A card's click is posted, so messages are pumped before the caller looks at the result.
    const auto click = [&e] (Card c)
    {
        e.getNavigationPanel()->getCard (c)->triggerClick();
        editor_test::pumpMessages();
    };

    // A label for failure messages and an action; std::function lets lambdas with different
    // captures share one array.
    struct Step
    {
        const char* what;
        std::function<void()> make;
    };
    // The steps build on each other: each starts from the layout the one before left, so moving or
    // removing one changes what the later ones test. The width of 385 leaves the right column no
    // room while it stays open, and 1400 gives the room back.
    const Step steps[] = {
        { "the start", [] {} },
        { "help shown", [&] { e.setHelpPanelVisible (true); } },
        { "test panel shown", [&] { e.setReservePanelVisible (true); } },
        { "drive panel shown", [&] { e.setDrivePanelVisible (true); } },
        { "right column opened", [&] { e.setRightColumnOpen (true); } },
        { "graph page by its card", [&] { click (Card::graphs); } },
        { "meters shown on the graph page", [&] { click (Card::meters); } },
        { "meters hidden on the graph page", [&] { click (Card::meters); } },
        { "meters shown again on the graph page", [&] { click (Card::meters); } },
        { "the graph page left for the limiter", [&] { click (Card::limiter); } },
        { "test panel closed by its own button", [&] { e.setReservePanelVisible (false); } },
        { "help closed by its card", [&] { click (Card::help); } },
        { "no room for the right column", [&] { e.setSize (385, 560); } },
        { "room again", [&] { e.setSize (1400, 900); } },
        { "inspector hidden", [&] { e.setGraphInspectorPanelVisible (false); } },
        { "split by its card", [&] { click (Card::split); } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.make();
        editor_test::pumpMessages();

        auto* inspector = e.findWorkspaceChild ("graphInspectorPanel");
        const auto metersShown = e.getMeterRow()->isVisible() || e.getMeterContainer()->isVisible();
        // Where it can, the expected side comes from the components or the editor's own state and
        // not from the parameters, so a stale flag cannot confirm itself. The inspector needs both
        // conditions, as a component can be visible and yet have empty bounds.
        const std::pair<const char*, bool> shown[] = {
            { "nav1_button", e.findWorkspaceChild ("graphPanel")->isVisible() },
            { "nav2_button", e.getActiveMainRoute() == Editor::limiter },
            { "nav3_button", e.isDrivePanelVisible() },
            { "nav6_button", e.isReservePanelVisible() },
            { "nav7_button", e.getHelpPanel()->isVisible() },
            { "nav8_button", metersShown },
            { "right_column_open", e.isRightColumnOpen() },
            { "graph_inspector_active", inspector->isVisible() && ! inspector->getBounds().isEmpty() },
        };
        for (const auto& [id, on] : shown)
            EXPECT_EQ (isOn (state, id), on) << id;

        // Walks the whole Card enumeration up to numCards, so a card added there is checked here
        // too.
        for (int c = 0; c < NavigationPanel::numCards; ++c)
            EXPECT_EQ (e.getNavigationPanel()->getCard ((Card) c)->getToggleState(), isOn (state, NavigationPanel::parameterIdFor ((Card) c)))
                << NavigationPanel::parameterIdFor ((Card) c);
    }
    EXPECT_EQ (e.getActiveMainRoute(), Editor::limiter);
}

TEST_F (MainEditorTest, OnlyTheShownMeterLayoutIsFedAtTheNextTick)
{
    auto& e = open();
    auto& column = *e.getMeterContainer();
    auto& row = *e.getMeterRow();
    // Each panel ticks itself; the editor only tells it whether it is shown.
    const auto tickMeters = [&column, &row]
    {
        // Runs the panels' ticks by hand, so the readings do not depend on how soon a timer fires.
        Tick::stepTicksOf (column);
        Tick::stepTicksOf (row);
    };

    editor_test::writeSineFrames (processor->meterBuffer, 800, 0.5f);
    tickMeters();
    // A sine of amplitude 0.5 peaks at 20 log10 (0.5) = -6.02 dB. The hidden column was fed
    // nothing and still reads -100.
    EXPECT_NEAR (inputPeak (row), -6.02f, 0.05f);
    EXPECT_FLOAT_EQ (inputPeak (column), -100.0f);

    row.getDriveSection().getLayoutArrow().getButton().triggerClick();
    editor_test::pumpMessages();
    ASSERT_FALSE (e.isDriveRowLayout());
    EXPECT_TRUE (column.isVisible());
    EXPECT_FALSE (row.isVisible());

    // Each panel's feed reads the shared buffer with a cursor of its own, so this is the number of
    // frames that this panel has not taken yet.
    const auto waitingFor = [this] (const MeterPanelBase& panel) { return processor->meterBuffer.numAvailable (panel.getFeed().getCursor()); };

    editor_test::writeSineFrames (processor->meterBuffer, 800, 0.25f);
    // Taken after the new frames are written and before the tick; an equal count afterwards proves
    // that the row read none of them.
    const auto rowBacklog = waitingFor (row);
    tickMeters();
    EXPECT_TRUE (column.isActive());
    EXPECT_FALSE (row.isActive());
    EXPECT_FALSE (row.isTicking());
    EXPECT_FALSE (row.getInputSection().isMeterActive());
    // Amplitude 0.25 gives 20 log10 (0.25) = -12.04 dB.
    EXPECT_NEAR (inputPeak (column), -12.04f, 0.05f);
    EXPECT_EQ (waitingFor (column), 0);
    EXPECT_EQ (waitingFor (row), rowBacklog);   // the hidden row took nothing

    // Hidden meters rest entirely.
    e.setMeterContainerVisible (false);
    editor_test::writeSineFrames (processor->meterBuffer, 800, 1.0f);
    editor_test::pumpMessages();
    tickMeters();
    EXPECT_FALSE (column.isActive());
    EXPECT_FALSE (column.isTicking());
    // The column had caught up to 0 before it was hidden, so all 800 frames of the last write are
    // still waiting.
    EXPECT_EQ (waitingFor (column), 800);

    // The column's arrow brings the row back.
    e.setMeterContainerVisible (true);
    column.getDriveSection().getLayoutArrow().getButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_TRUE (e.isDriveRowLayout());
}

TEST_F (MainEditorTest, RouteChangesFromAnotherThreadHappenLaterOnTheMessageThread)
{
    auto& e = open();

    std::thread worker ([&e] { e.setActiveMainRoute (Editor::graphs); e.setRightColumnOpen (true); });
    // After the join both calls have returned, yet nothing has changed: the changes wait in the
    // message queue until this thread pumps it.
    worker.join();
    EXPECT_EQ (e.getActiveMainRoute(), Editor::limiter);
    EXPECT_FALSE (e.isRightColumnOpen());

    editor_test::pumpMessages();
    EXPECT_EQ (e.getActiveMainRoute(), Editor::graphs);
    EXPECT_TRUE (e.isRightColumnOpen());

    // Work posted for an editor that is gone does nothing.
    std::thread late ([&e] { e.setGraphPanelVisible (false); });
    late.join();
    // The editor goes while the call is still queued; pumping then runs a call whose target no
    // longer exists, and the test passes if that does no harm.
    editor.reset();
    editor_test::pumpMessages();
}

TEST_F (MainEditorTest, InspectorFlagFollowsWhetherTheRightColumnFits)
{
    auto& e = open (1400, 900);
    e.setRightColumnOpen (true);
    EXPECT_TRUE (e.findWorkspaceChild ("graphInspectorPanel")->isVisible());
    EXPECT_TRUE (isOn (state, "graph_inspector_active"));
    // The column has its default width of 600 and ends 4 px before the edge: 1400 - 4 - 600 = 796.
    EXPECT_EQ (e.findWorkspaceChild ("graphInspectorPanel")->getBounds(), juce::Rectangle<int> (796, 44, 600, 812 - 88));

    e.setSize (385, 560);   // the column is a 50 px rail: available 321, no room
    EXPECT_FALSE (e.findWorkspaceChild ("graphInspectorPanel")->isVisible());
    EXPECT_FALSE (isOn (state, "graph_inspector_active"));
}

TEST_F (MainEditorTest, DividerDragsStayWithinTheRoom)
{
    auto& e = open (1394, 900);
    e.setRightColumnOpen (true);
    // The room is the editor's width less the navigation column and 14 px: 1394 - 180 - 14 = 1200.
    // With the 50 px rail, 564 gives 564 - 50 - 14 = 500.
    ASSERT_EQ (e.getRightColumnAvailableWidth(), 1200);

    e.rightColumnDragStarted();
    // A drag to the right narrows the column, 600 - 50 = 550; one to the left widens it, and -500
    // runs into the upper limit of 700.
    e.rightColumnDragged (50);
    EXPECT_EQ (e.getRightColumnWidth(), 550);
    e.rightColumnDragged (-500);
    EXPECT_EQ (e.getRightColumnWidth(), 700);
    e.persistTwoColumnLayoutState();
    EXPECT_EQ ((int) property ("ui_editor_right_column_width"), 700);

    e.setSize (564, 900);   // the column is a 50 px rail: available 500, m = 179
    e.rightColumnDragStarted();
    e.rightColumnDragged (-300);
    // The drag stops 321 px short of the available width: 500 - 321 = 179. For the test column
    // below the same sum gives 1000 - 321 = 679.
    EXPECT_EQ (e.getRightColumnWidth(), 179);

    e.setSize (364, 900);   // available 300: no room
    // Without room even a drag that has not moved sets the width to 0, and does not keep the
    // former one.
    e.rightColumnDragged (0);
    EXPECT_EQ (e.getRightColumnWidth(), 0);

    e.setRightColumnOpen (false);
    e.setSize (1194, 900);
    e.setReservePanelVisible (true);   // the test column on the limiter route: available 1000, range 220..679
    e.limiterReserveDragStarted();
    e.limiterReserveDragged (-700);
    EXPECT_EQ (e.getLimiterReserveWidth(), 679);
    e.limiterReserveDragged (500);
    EXPECT_EQ (e.getLimiterReserveWidth(), 220);

    // Closing has to clear both the flag and the panel, so the flag is set by hand first to make
    // sure there is something to clear.
    setPlain (state, "nav6_button", 1.0f);
    e.closeReservePanel();
    EXPECT_FALSE (isOn (state, "nav6_button"));
    EXPECT_FALSE (e.isReservePanelVisible());
}

TEST_F (MainEditorTest, WindowSizeIsWrittenOnceAfterABurstOfResizes)
{
    // The debounce runs on the message thread's clock, held still here from before the editor opens: however
    // long the framework's timer takes to fire on the wall clock, only the test's steps of that clock let a
    // write through. Held any later, a layout of the opening (a panel's posted one) could have set its
    // deadline on the wall clock, which the test's clock then overtakes.
    brisolan::test::ManualPacerClock clock;
    constexpr auto delayMs = EditorSizePersistence::delayMs;
    // Long enough on the wall clock for the debounce's timer to fire more than once.
    constexpr int timerFiresMs = 3 * delayMs;

    auto& e = open();
    // Lets the write of the opening size through, so it is over before the counter below starts
    // listening.
    clock.advance (delayMs);
    const auto openingSizeWritten = brisolan::test::pumpUntil ([this]
    {
        return (int) property ("ui_editor_main_w") == 960 && (int) property ("ui_editor_main_h") == 780;
    });
    ASSERT_TRUE (openingSizeWritten) << "the opening size was never written";

    // The writes of the width.
    struct Counter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override
        {
            if (id == juce::Identifier ("ui_editor_main_w"))
                ++writes;
        }

        int writes = 0;
    } counter;

    // Added only after the opening size was written, so that the count belongs to the burst alone.
    state.state.addListener (&counter);

    // Eleven resizes, from 1000 to 1200 in steps of 20, at one height; a single write with the
    // last width is expected from them.
    for (int w = 1000; w <= 1200; w += 20)
        e.setSize (w, 800);

    // Nothing is written while the burst lasts, nor until the debounce's time has passed since its first resize.
    clock.advance (delayMs - 1);
    editor_test::pumpFor (timerFiresMs);
    EXPECT_EQ (counter.writes, 0) << "the size was written before the debounce's time had passed";

    clock.advance (1);
    ASSERT_TRUE (brisolan::test::pumpUntil ([&counter] { return counter.writes > 0; })) << "the size was never written";
    editor_test::pumpFor (timerFiresMs);
    ASSERT_EQ (counter.writes, 1);
    EXPECT_EQ ((int) property ("ui_editor_main_w"), 1200);
    EXPECT_EQ ((int) property ("ui_editor_main_h"), 800);

    // The size already written is not written again.
    e.setSize (1200, 800);
    // setSize with an unchanged size does not call resized(), so it is called directly to ask for
    // a write once more.
    e.resized();
    clock.advance (delayMs);
    editor_test::pumpFor (timerFiresMs);
    EXPECT_EQ (counter.writes, 1);

    // The counter is a local and goes before the state does, so it must not stay registered.
    state.state.removeListener (&counter);
}

TEST_F (MainEditorTest, TurningTooltipsOffHidesTheShowingTooltip)
{
    // Showing a tooltip opens a real window, which cannot be done without a display.
    if (! brisolan::test::hasDisplay())
        GTEST_SKIP() << "the tooltip window needs a display";

    brisolan::test::prepareX11ForWindows();
    auto& e = open();
    auto* tooltip = e.getTooltipWindow();
    ASSERT_NE (tooltip, nullptr);
    EXPECT_EQ (tooltip->showDelayMs, 900);

    tooltip->showTooltip ("Input metering.", e.getMeterRow());
    ASSERT_EQ (tooltip->getTooltipText(), "Input metering.");

    // A host may change a parameter on a thread of its own; the tooltip can only be hidden on the
    // message thread, hence the wait after the join.
    std::thread host ([this] { setPlain (state, "tooltip_enabled", 0.0f); });
    host.join();
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ! tooltip->isShowingTooltip(); }));

    EXPECT_FALSE (tooltip->isShowingTooltip());
    EXPECT_TRUE (tooltip->getTooltipText().isEmpty());
}

TEST_F (MainEditorTest, DrawersOpenOneAtATimeAndStackInTheirFixedOrder)
{
    auto& e = open (1200, 800);
    int built = 0;
    // Counts how often a panel is really built, which shows whether opening a drawer again reuses
    // the one it has.
    const auto makePanel = [&built] { ++built; return std::make_unique<juce::Component>(); };

    auto& settings = e.openDrawer (Editor::Drawer::generalSettings, makePanel);
    EXPECT_TRUE (settings.isShown());
    // The drawer starts just outside the right edge, at x = 1200 in an editor 1200 wide, and
    // slides in from there.
    EXPECT_EQ (settings.getBounds().getX(), 1200);

    auto& colours = e.openDrawer (Editor::Drawer::colourPanel, makePanel);
    EXPECT_FALSE (settings.isShown());
    EXPECT_TRUE (colours.isShown());
    EXPECT_EQ (built, 2);

    // Both are visible while one slides out and the other in: the later one in the fixed order is on top.
    EXPECT_GT (e.getIndexOfChildComponent (&settings), e.getIndexOfChildComponent (&colours));

    e.openDrawer (Editor::Drawer::generalSettings, makePanel);
    // Opening the settings a second time builds nothing: the count stays at 2 and the host is the
    // same object as before.
    EXPECT_EQ (built, 2);
    EXPECT_EQ (e.getDrawerHost (Editor::Drawer::generalSettings), &settings);
}

TEST (TooltipRelay, CopiesTheNearestTooltipAndRestoresTheDefaultMessage)
{
    juce::Component root;
    // Only the outer label has a tooltip. From the inner label the search climbs one level to
    // "Input gain"; from the plain component it climbs to the root and finds none.
    juce::Label withTip, inner;
    juce::Component plain;
    withTip.setTooltip ("Input gain");
    withTip.addAndMakeVisible (inner);
    root.addAndMakeVisible (withTip);
    root.addAndMakeVisible (plain);

    juce::StringArray shown;
    int cleared = 0;
    Editor::TooltipRelay relay (root, [&shown] (const juce::String& text) { shown.add (text); }, [&cleared] { ++cleared; });

    relay.relayFrom (&inner);
    relay.relayFrom (&withTip);   // the same text is not written again
    relay.relayFrom (&plain);
    relay.relayFrom (nullptr);

    EXPECT_EQ (shown, juce::StringArray ("Input gain"));
    // The plain component clears the text and the null pointer after it finds it cleared already,
    // so the default message is restored once.
    EXPECT_EQ (cleared, 1);
}
