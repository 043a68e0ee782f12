// The navigation column inside a real editor: the cards' parameter bindings, the click rules between the
// work areas, the power switches that mirror host changes without writing them back, the adaptive-drive
// readout, its timer and its commit, the column's layout, and screenshots of each of its modes.
#include "support/MessagePump.h"
#include "support/Screenshots.h"
#include "ui/navigation/NavigationMasterPanel.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/NowPlayingStatusPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;
using NavCard = NavigationPanel::Card;

// Counts every value a parameter is given, so a write-back shows up as a second change.
struct ParameterWriteCounter : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and unregisters on destruction, so the parameter has to outlive
    // the counter. Writes made before it existed are not counted.
    explicit ParameterWriteCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWriteCounter() override { parameter.removeListener (this); }
    // Runs on whichever thread changes the parameter. The plain int is enough because the one test
    // that writes from another thread joins it before reading the count.
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}
    juce::AudioProcessorParameter& parameter;
    int writes = 0;
};

// Gives every test its own processor and a real editor at the default size, so parameter values
// and routes do not carry over from one test to the next.
class NavigationPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor = std::make_unique<Editor> (*processor, state);
        editor->setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
        // Delivers what the editor posted while it was built and sized, so a test does not start
        // with that work still queued.
        editor_test::pumpMessages();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which lets panel()
        // dereference the pointer without a check of its own.
        ASSERT_NE (editor->getNavigationPanel(), nullptr);
    }

    // Goes through the editor on each call, so neither this nor card() may be used once a test has
    // reset the editor.
    NavigationPanel& panel() { return *editor->getNavigationPanel(); }
    NavigationCardButton& card (NavCard c) { return *panel().getCard (c); }
    bool on (const char* id) { return editor_test::isOn (state, id); }
    // Takes the plain value, not the normalised one, and pumps before it returns, so callers can
    // check cards and areas right away.
    void set (const char* id, float plain)
    {
        editor_test::setPlain (state, id, plain);
        brisolan::test::pumpMessages();
    }
    void click (NavCard c)
    {
        // JUCE's triggerClick posts the click rather than running it. Without the pump below, the
        // checks would still see the state before the click.
        card (c).triggerClick();
        brisolan::test::pumpMessages();
    }
    // Puts the leveling into its idle state by hand: no slow stage, and no analysis armed or
    // active. The on/off parameter is left alone, so "on and idle" can be tested separately from
    // "off".
    void settleLeveling()
    {
        auto& leveling = processor->getAdaptiveLeveling();
        leveling.adaptSlowStage.store (AdaptiveInputLeveling::noStage);
        leveling.adaptAnalysisArmed.store (false);
        leveling.adaptAnalysisActive.store (false);
    }

    // The order of these three members matters. The state reference is bound from the processor,
    // and the editor comes last so that it is destroyed first, while the processor and its
    // parameters still exist.
    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<Editor> editor;
};
} // namespace

TEST_F (NavigationPanelTest, EachCardFollowsItsParameterAndOpensItsArea)
{
    struct Binding
    {
        NavCard card;
        const char* parameterId;
        // Asks the editor rather than the card, so a card that lights up without opening its area
        // fails the test.
        std::function<bool (Editor&)> areaOpen;
    };
    // Adaptive drive is recognised by the input route together with a closed limiter panel. The
    // route alone would not tell whether the limiter had been left open above it.
    const Binding bindings[] = {
        { NavCard::graphs, "nav1_button", [] (Editor& e) { return e.isGraphPanelVisible() && e.getActiveMainRoute() == Editor::graphs; } },
        { NavCard::limiter, "nav2_button", [] (Editor& e) { return e.isLimiterPanelVisible() && e.getActiveMainRoute() == Editor::limiter; } },
        { NavCard::drive, "nav3_button", [] (Editor& e) { return e.isDrivePanelVisible(); } },
        { NavCard::adaptiveDrive, "nav5_button", [] (Editor& e) { return e.getActiveMainRoute() == Editor::input && ! e.isLimiterPanelVisible(); } },
        { NavCard::test, "nav6_button", [] (Editor& e) { return e.isReservePanelVisible(); } },
        { NavCard::help, "nav7_button", [] (Editor& e) { return e.isHelpPanelVisible(); } },
        { NavCard::split, "right_column_open", [] (Editor& e) { return e.isRightColumnOpen(); } },
    };

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.parameterId);
        EXPECT_STREQ (NavigationPanel::parameterIdFor (b.card), b.parameterId);
        // Going to 0 first makes the following 1 a real change whatever the starting state. The
        // limiter needs this, as its card is already on in a fresh editor.
        set (b.parameterId, 0.0f);
        set (b.parameterId, 1.0f);
        EXPECT_TRUE (card (b.card).getToggleState()) << "the parameter clicks its card";
        EXPECT_TRUE (b.areaOpen (*editor)) << "the card's rule opens the area";
        // Only the card is checked after switching off. What remains open for graphs, limiter and
        // adaptive drive depends on the click rules, which the next test follows step by step.
        set (b.parameterId, 0.0f);
        EXPECT_FALSE (card (b.card).getToggleState());
    }

    // Meters are on from the start: switching the parameter off hides them, on shows them again.
    EXPECT_STREQ (NavigationPanel::parameterIdFor (NavCard::meters), "nav8_button");
    // Set to 1 first so that the 0 is a change even if the parameter and the visible meters did
    // not start out in agreement.
    set ("nav8_button", 1.0f);
    set ("nav8_button", 0.0f);
    EXPECT_FALSE (editor->isMeterContainerVisible());
    set ("nav8_button", 1.0f);
    EXPECT_TRUE (editor->isMeterContainerVisible());
    EXPECT_TRUE (card (NavCard::meters).getToggleState());
}

// The rows are one continuous session in a single editor. Each starts from what the row before
// left behind, so a row cannot be moved, added or dropped without working out the following ones
// again.
TEST_F (NavigationPanelTest, ClickRulesKeepGraphsLimiterAndAdaptiveDriveExclusive)
{
    struct Step
    {
        const char* what;
        NavCard click;
        // Parameters and card toggles are expected separately, because a rule that clears a card
        // but forgets its parameter, or the reverse, would leave the host and the column showing
        // different things.
        bool nav1, nav2, nav5;
        bool graphsCard, limiterCard, adaptiveCard;
        int route;
    };
    // Clicking a lit card switches it off, and the route then falls back to input with no card on.
    // Input therefore appears both with nav5 true and with nav5 false, and the route alone does
    // not say whether adaptive drive is selected.
    const Step steps[] = {
        { "adaptive drive while the limiter is open", NavCard::adaptiveDrive, false, false, true, false, false, true, Editor::input },
        { "limiter while the adaptive input is open", NavCard::limiter, false, true, false, false, true, false, Editor::limiter },
        { "graphs on clears both", NavCard::graphs, true, false, false, true, false, false, Editor::graphs },
        { "graphs off only hides the graph panel", NavCard::graphs, false, false, false, false, false, false, Editor::input },
        { "limiter on again", NavCard::limiter, false, true, false, false, true, false, Editor::limiter },
        { "limiter off closes its route", NavCard::limiter, false, false, false, false, false, false, Editor::input },
        { "adaptive drive on", NavCard::adaptiveDrive, false, false, true, false, false, true, Editor::input },
        { "adaptive drive off", NavCard::adaptiveDrive, false, false, false, false, false, false, Editor::input },
    };

    // The first row is only meaningful from here: it shows that adaptive drive closes an open
    // limiter. Starting elsewhere, it would pass without testing that.
    ASSERT_TRUE (card (NavCard::limiter).getToggleState()) << "the editor starts on the limiter route";

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        click (s.click);
        EXPECT_EQ (on ("nav1_button"), s.nav1);
        EXPECT_EQ (on ("nav2_button"), s.nav2);
        EXPECT_EQ (on ("nav5_button"), s.nav5);
        EXPECT_EQ (card (NavCard::graphs).getToggleState(), s.graphsCard);
        EXPECT_EQ (card (NavCard::limiter).getToggleState(), s.limiterCard);
        EXPECT_EQ (card (NavCard::adaptiveDrive).getToggleState(), s.adaptiveCard);
        EXPECT_EQ (editor->getActiveMainRoute(), s.route);
        // Leaves out the two graphs rows, third and fourth, so the limiter panel's own flag is not
        // pinned down there. In the other six rows it must agree with the limiter card.
        if (s.route != Editor::graphs && s.click != NavCard::graphs)
        {
            EXPECT_EQ (editor->isLimiterPanelVisible(), s.limiterCard) << "the limiter route's own flag";
        }
        EXPECT_EQ (editor->isGraphPanelVisible(), s.graphsCard);
    }
}

TEST_F (NavigationPanelTest, IndependentCardsSwitchTheirOwnAreasOnly)
{
    struct Case
    {
        NavCard card;
        const char* parameterId;
        std::function<bool (Editor&)> areaOpen;
    };
    const Case cases[] = {
        { NavCard::help, "nav7_button", [] (Editor& e) { return e.isHelpPanelVisible(); } },
        { NavCard::meters, "nav8_button", [] (Editor& e) { return e.isMeterContainerVisible(); } },
        { NavCard::split, "right_column_open", [] (Editor& e) { return e.isRightColumnOpen(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);
        // The starting state is read rather than assumed, since these cards do not all start
        // alike: the meters are on from the start. Each check is then made against the opposite of
        // it.
        const auto before = card (c.card).getToggleState();
        click (c.card);
        EXPECT_EQ (card (c.card).getToggleState(), ! before);
        EXPECT_EQ (on (c.parameterId), ! before) << "a click writes the card's parameter";
        EXPECT_EQ (c.areaOpen (*editor), ! before);
        EXPECT_TRUE (card (NavCard::limiter).getToggleState()) << "the work area is left alone";
        // The second click proves that the area follows in both directions, and it puts the editor
        // back as it was for the next row.
        click (c.card);
        EXPECT_EQ (c.areaOpen (*editor), before);
    }
}

TEST_F (NavigationPanelTest, HostChangesOfPowerParametersAreMirroredWithoutWritingBack)
{
    struct Case
    {
        NavCard card;
        const char* parameterId;
        float value;
        // The expected state of the card's switch, which is not always the parameter's value:
        // limiter_bypass at 1 means that the limiter's switch is off.
        bool switchOn;
    };
    // The rows come in pairs that go away from a value and back. They end with the limiter not
    // bypassed and the leveling off, which the two user clicks after the loop rely on to turn both
    // parameters on.
    const Case cases[] = {
        { NavCard::adaptiveDrive, "inputLevelingEnabled", 1.0f, true },
        { NavCard::adaptiveDrive, "inputLevelingEnabled", 0.0f, false },
        { NavCard::limiter, "limiter_bypass", 1.0f, false },
        { NavCard::limiter, "limiter_bypass", 0.0f, true },
        { NavCard::help, "tooltip_enabled", 0.0f, false },
        { NavCard::help, "tooltip_enabled", 1.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameterId) + " " + juce::String (c.value));
        // Created anew for each row, so the count starts at zero and leaves out the writes of
        // earlier rows.
        ParameterWriteCounter counter (*state.getParameter (c.parameterId));
        // Takes a normalised value from 0 to 1 and notifies listeners as a host change would. For
        // these switches, 0 and 1 are simply off and on.
        state.getParameter (c.parameterId)->setValueNotifyingHost (c.value);
        brisolan::test::pumpMessages();
        EXPECT_EQ (card (c.card).getPowerToggleState(), c.switchOn);
        // Read after the pump, so a write-back that the panel posted would be included. If the
        // mirrored switch wrote its parameter again, the count would be 2.
        EXPECT_EQ (counter.writes, 1) << "only the host's own change";
    }

    // The user's switch writes its parameter, the limiter's inverted.
    card (NavCard::limiter).getPowerToggle()->triggerClick();
    editor_test::pumpMessages();
    EXPECT_TRUE (on ("limiter_bypass"));
    // This power switch is not inverted. One click takes the leveling from off, where the table
    // left it, to on.
    card (NavCard::adaptiveDrive).getPowerToggle()->triggerClick();
    editor_test::pumpMessages();
    EXPECT_TRUE (on ("inputLevelingEnabled"));
}

TEST_F (NavigationPanelTest, PowerChangesFromOtherThreadsArrivePostedAndOutliveNoPanel)
{
    ParameterWriteCounter counter (*state.getParameter ("limiter_bypass"));
    // join() ends the other thread before the next line, while this thread has not pumped any
    // messages. The parameter has changed by then, but the update of the switch can only be
    // waiting in the queue.
    std::thread ([this] { state.getParameter ("limiter_bypass")->setValueNotifyingHost (1.0f); }).join();
    EXPECT_TRUE (card (NavCard::limiter).getPowerToggleState()) << "nothing happens off the message thread";
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return ! card (NavCard::limiter).getPowerToggleState(); }));
    EXPECT_EQ (counter.writes, 1);

    std::thread ([this] { state.getParameter ("inputLevelingEnabled")->setValueNotifyingHost (1.0f); }).join();
    // The editor goes while the job posted by the change above is still queued, and the pump then
    // runs that job with no panel left. From here on only the parameter state may be read.
    editor.reset();
    editor_test::pumpMessages();
    EXPECT_TRUE (on ("inputLevelingEnabled")) << "a job posted for a panel that went does nothing";
}

TEST_F (NavigationPanelTest, LevelingSwitchAddsAndDropsTheReadoutStrip)
{
    set ("inputLevelingEnabled", 0.0f);
    // Measured without the strip, so the test depends on the 40 px shift and not on where the
    // column happens to place the limiter card.
    const auto limiterTopWithout = card (NavCard::limiter).getY();
    EXPECT_FALSE (panel().getReadoutValue().isVisible());

    set ("inputLevelingEnabled", 1.0f);
    EXPECT_TRUE (panel().getReadoutValue().isVisible());
    EXPECT_TRUE (panel().getCommitButton().isVisible());
    EXPECT_EQ (card (NavCard::limiter).getY(), limiterTopWithout + 40) << "a 4 px gap and a 36 px row";
    const auto adaptive = card (NavCard::adaptiveDrive).getBounds();
    // The caption sits 2 px inside the card on both sides and leaves 71 px at its right. The
    // button's 25 and its caption's 42, checked below, take 67 of them.
    EXPECT_EQ (panel().getReadoutCaption().getBounds(), juce::Rectangle<int> (adaptive.getX() + 2, adaptive.getBottom() + 4, adaptive.getWidth() - 4 - 71, 13));
    EXPECT_EQ (panel().getCommitButton().getWidth(), 25);
    EXPECT_EQ (panel().getCommitCaption().getWidth(), 42);

    processor->getAdaptiveLeveling().adaptDriveDb.store (2.0f);
    // The stored value is not watched. The readout picks it up when it is refreshed, and the test
    // does that directly instead of waiting for the timer.
    panel().updateAdaptiveDriveReadout();
    EXPECT_EQ (panel().getReadoutValue().getText(), "2.0 dB") << "one decimal even for whole numbers";

    set ("inputLevelingEnabled", 0.0f);
    EXPECT_FALSE (panel().getReadoutValue().isVisible());
    // Back to exactly the first position, so switching repeatedly cannot make the cards drift
    // downwards.
    EXPECT_EQ (card (NavCard::limiter).getY(), limiterTopWithout);
}

TEST_F (NavigationPanelTest, ReadoutTimerRunsFasterWhileTheLevelingIsBusyAndThePulseStartsAtHalf)
{
    set ("inputLevelingEnabled", 1.0f);
    // Sets the idle state explicitly, so the 10 Hz check does not depend on anything that
    // switching the leveling on has started.
    settleLeveling();
    panel().stepActivityPulse();
    panel().updateReadoutTick();
    EXPECT_EQ (panel().getReadoutRateHz(), 10) << "on and idle";

    // Being in a slow stage is enough to count as busy. The two analysis flags are still false
    // here.
    processor->getAdaptiveLeveling().adaptSlowStage.store (AdaptiveInputLeveling::laneAPass);
    panel().stepActivityPulse();
    // The new rate is chosen inside the tick itself, so a change of stage shows in
    // getReadoutRateHz() only after the next tick.
    panel().updateReadoutTick();
    EXPECT_EQ (panel().getReadoutRateHz(), 30);
    EXPECT_FLOAT_EQ (card (NavCard::adaptiveDrive).activityLevel, 0.5f) << "the first tick jumps to half brightness";

    // Twenty steps on top of the first one, which gave 0.5, lead to the peak of 1.0. The tolerance
    // leaves room for rounding in the steps.
    for (int i = 0; i < 20; ++i)
        panel().stepActivityPulse();
    EXPECT_NEAR (card (NavCard::adaptiveDrive).activityLevel, 1.0f, 0.001f) << "half a cycle of 40 ticks";

    settleLeveling();
    // One step after the leveling goes idle ends the pulse and sets the level to exactly 0,
    // instead of letting the cycle run out from its peak.
    panel().stepActivityPulse();
    EXPECT_FALSE (panel().isPulseRunning());
    EXPECT_EQ (card (NavCard::adaptiveDrive).activityLevel, 0.0f);
    panel().updateReadoutTick();
    EXPECT_EQ (panel().getReadoutRateHz(), 10);

    set ("inputLevelingEnabled", 0.0f);
    settleLeveling();
    // The timer has three rates: 30 while busy, 10 while on and idle, and 0 while off. The tick
    // that finds the leveling off is the one that stops it.
    panel().updateReadoutTick();
    EXPECT_EQ (panel().getReadoutRateHz(), 0) << "stopped with the leveling off";
}

// planCommit is static and works on plain numbers, so the rules of a commit are tested here
// without a processor or an editor.
TEST (NavigationPanelCommit, PlanAddsThePositiveDriveWithinTheRange)
{
    struct Case
    {
        float applied, drive;
        bool leveling;
        float target;
        // The two flags are independent. The drive is written only if the target differs from it,
        // while a history step is recorded if the applied drive is positive or the leveling was
        // on. For 3.5 on 18, the sum 21.5 is cut to 20 and both are true; for 1 on 20, only the
        // history step remains.
        bool writeDrive, recordHistory;
    };
    const Case cases[] = {
        { 3.5f, 18.0f, true, 20.0f, true, true },      // clamped at the top of the range
        { 3.5f, 10.0f, false, 13.5f, true, true },
        { -2.0f, 10.0f, false, 10.0f, false, false },  // a negative drive adds nothing
        { 0.0f, 5.0f, true, 5.0f, false, true },       // switching the leveling off is a step of its own
        { 0.0f, 20.0f, false, 20.0f, false, false },
        { 1.0f, 20.0f, false, 20.0f, false, true },    // nothing to add at the top, still a commit
    };

    for (const auto& c : cases)
    {
        const auto plan = NavigationPanel::planCommit (c.applied, c.drive, c.leveling);
        EXPECT_FLOAT_EQ (plan.target, c.target) << c.applied << " + " << c.drive;
        EXPECT_EQ (plan.writeDrive, c.writeDrive) << c.applied << " + " << c.drive;
        EXPECT_EQ (plan.recordHistory, c.recordHistory) << c.applied << " + " << c.drive;
        EXPECT_EQ (plan.switchLevelingOff, c.leveling);
    }
}

TEST_F (NavigationPanelTest, CommitMovesTheDriveZeroesTheLevelingAndRestartsIt)
{
    struct Case
    {
        float applied, drive;
        bool leveling;
        float driveAfter;
        bool history;
    };
    const Case cases[] = {
        { 3.5f, 18.0f, true, 20.0f, true },
        { -2.0f, 10.0f, false, 10.0f, false },
        { 2.25f, 5.0f, false, 7.25f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.applied) + " dB on " + juce::String (c.drive));
        // This setup may itself request a restart or leave a history step pending, so both are
        // dealt with below before the commit runs.
        set ("drive", c.drive);
        set ("inputLevelingEnabled", c.leveling ? 1.0f : 0.0f);
        editor_test::pumpMessages();
        processor->runDeferredWork();
        // The result is dropped on purpose. It takes any restart requested so far, so the one
        // found after the commit must come from the commit.
        processor->getChainRequests().takeLevelingRestart();
        // A label that is still pending would be kept by the commit, as the next test shows, and
        // the history check would then compare the wrong text. The first row leaves a label, so
        // the deferred work has to clear it before the second.
        ASSERT_TRUE (processor->getPendingHistoryLabel().isEmpty());

        auto& leveling = processor->getAdaptiveLeveling();
        leveling.adaptDriveDb.store (c.applied);
        leveling.adaptLaneDriveDb.store (c.applied);
        // Offset by 1 so that all three values are non-zero in every row. A value that the commit
        // forgot to clear would then show up below.
        leveling.adaptUnscaledDriveDb.store (c.applied + 1.0f);

        panel().commitAdaptiveDrive();

        // Compared with a tolerance, because the parameter keeps a normalised value and the
        // conversion to dB and back can round.
        EXPECT_NEAR (editor_test::plainValue (state, "drive"), c.driveAfter, 0.01f);
        // The leveling is zeroed in the row with -2 dB too, where nothing is added and the drive
        // stays at 10.
        EXPECT_EQ (leveling.adaptDriveDb.load(), 0.0f);
        EXPECT_EQ (leveling.adaptLaneDriveDb.load(), 0.0f);
        EXPECT_EQ (leveling.adaptUnscaledDriveDb.load(), 0.0f);
        EXPECT_FALSE (on ("inputLevelingEnabled"));
        // Expected in every row, including the one that neither writes the drive nor records
        // history.
        EXPECT_TRUE (processor->getChainRequests().takeLevelingRestart());
        EXPECT_EQ (processor->getPendingHistoryLabel(), c.history ? "Commit adaptive drive" : "");
        // The strip disappears only once the queued messages have run, so its visibility is
        // checked after the pump.
        editor_test::pumpMessages();
        EXPECT_FALSE (panel().getReadoutValue().isVisible());
    }
}

TEST_F (NavigationPanelTest, ASecondCommitKeepsTheLabelThatIsStillPending)
{
    processor->recordHistoryStep ("Drive");
    processor->getAdaptiveLeveling().adaptDriveDb.store (1.0f);
    // A positive drive of 1 dB would normally record its own step. The earlier label wins because
    // it has not been taken yet.
    panel().commitAdaptiveDrive();
    EXPECT_EQ (processor->getPendingHistoryLabel(), "Drive");
}

TEST_F (NavigationPanelTest, StartsFromTheEditorsStateAndClicksDoNothingWithoutAnEditor)
{
    EXPECT_TRUE (card (NavCard::limiter).getToggleState());
    EXPECT_FALSE (card (NavCard::graphs).getToggleState());
    EXPECT_FALSE (card (NavCard::drive).getToggleState());
    EXPECT_EQ (card (NavCard::meters).getToggleState(), editor->isMeterContainerVisible());

    // This second panel shares the parameters with the fixture's editor, whose own panel stays
    // alive. The checks on cards below therefore use loose.getCard and not card().
    NavigationPanel loose (state, *processor, nullptr);
    loose.setBounds (0, 0, 180, 600);
    loose.getCard (NavCard::graphs)->triggerClick();
    editor_test::pumpMessages();
    EXPECT_TRUE (loose.getCard (NavCard::graphs)->getToggleState());
    EXPECT_TRUE (on ("nav1_button")) << "the card writes its parameter";
    EXPECT_FALSE (loose.getCard (NavCard::limiter)->getToggleState()) << "no rule without an editor";
}

TEST (NavigationPanelLayout, WorkspaceCardsCollapseFromTheBottomOfTheStack)
{
    // The required height shrinks with each collapse: 250, 236, 222, 208. At 249 one collapse is
    // enough, since 236 fits, while 235 needs a second. At 10 nothing fits, but the count stops at
    // the three cards there are. The leveling strip adds 40 and moves the first limit to 290.
    struct Case
    {
        int available;
        bool leveling;
        int collapsed;
    };
    // Three full cards: 3 x 59 = 177, the tile row 73: 250; each collapse saves 14.
    const Case cases[] = {
        { 250, false, 0 }, { 249, false, 1 }, { 236, false, 1 }, { 235, false, 2 }, { 222, false, 2 },
        { 221, false, 3 }, { 10, false, 3 }, { 290, true, 0 }, { 289, true, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NavigationPanel::chooseCollapsedCount (c.available, 3, 0, c.leveling, true, 2.0f), c.collapsed) << c.available;

    // With the tile row, 177 would fall short even of the 208 needed after three collapses. With
    // that flag off, the same height collapses nothing.
    EXPECT_EQ (NavigationPanel::chooseCollapsedCount (177, 3, 0, false, false, 2.0f), 0) << "no tile row, no budget";
}

TEST_F (NavigationPanelTest, ColumnLayoutPlacesCardsTilesAndDivider)
{
    auto& master = *editor->getNavigationMaster();
    master.setBounds (0, 40, 180, 560);
    auto& p = panel();
    // The panel ends at 510 and the now-playing strip starts at 514, so the 4 px taken off are the
    // gap between them.
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, 180, 560 - 46 - 4));
    EXPECT_EQ (editor->getNowPlayingPanel()->getBounds(), juce::Rectangle<int> (0, 514, 180, 46));

    // A card is 54 px high and the next begins 59 px further down, which leaves a gap of 5 px. The
    // top margin is 9.
    EXPECT_EQ (card (NavCard::adaptiveDrive).getBounds(), juce::Rectangle<int> (5, 9, 170, 54));
    EXPECT_EQ (card (NavCard::limiter).getY(), 9 + 59);
    EXPECT_EQ (card (NavCard::graphs).getY(), 9 + 2 * 59);
    EXPECT_EQ (card (NavCard::graphs).getDisplayMode(), NavigationCardButton::DisplayMode::card);
    EXPECT_FALSE (card (NavCard::drive).isVisible());
    EXPECT_FALSE (card (NavCard::test).isVisible());
    EXPECT_FLOAT_EQ (p.getDividerY(), 9.0f + 3 * 59);

    const auto tiles = { card (NavCard::meters).getBounds(), card (NavCard::help).getBounds(), card (NavCard::split).getBounds() };
    auto x = 5;
    for (const auto& t : tiles)
    {
        EXPECT_EQ (t.getX(), x);
        // The cards end their steps at 9 + 177 = 186, where the divider lies, and the tiles begin
        // 7 px below it at 193.
        EXPECT_EQ (t.getY(), 9 + 3 * 59 + 2 + 5);
        EXPECT_EQ (t.getHeight(), 66) << "never above 66";
        x = t.getRight() + 5;
    }
    // The three tiles share 170 - 2 x 5 = 160 px, which does not divide evenly. The last one
    // absorbs the remainder so that the row still ends 5 px from the edge.
    EXPECT_EQ (card (NavCard::split).getRight(), 175) << "the last tile takes what is left";

    master.setBounds (0, 40, 180, 46);
    // 46 - 46 - 4 would be negative, so the height has to stop at 0.
    EXPECT_EQ (p.getHeight(), 0) << "a column of 46 px gives it all to the now-playing line";
    EXPECT_EQ (editor->getNowPlayingPanel()->getHeight(), 46);
}

TEST_F (NavigationPanelTest, RailModeListsWhatDoesNotFitInTheMoreMenu)
{
    auto& p = panel();
    p.setRailMode (true);
    p.setBounds (0, 0, 50, 200);
    EXPECT_EQ (card (NavCard::adaptiveDrive).getDisplayMode(), NavigationCardButton::DisplayMode::rail);
    // Fatal, because front() and back() are called on this list further down and would be
    // undefined on an empty one.
    ASSERT_FALSE (p.getRailOverflow().empty());
    EXPECT_TRUE (p.getMoreButton().isVisible());
    EXPECT_LE (p.getMoreButton().getBottom(), 200);

    for (auto* hidden : p.getRailOverflow())
        EXPECT_FALSE (hidden->isVisible());

    const auto menu = p.buildRailOverflowMenu();
    EXPECT_EQ (menu.getNumItems(), (int) p.getRailOverflow().size());

    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    const auto& first = items.getItem();
    // The suffix with the power state is expected only for a card that shows a power switch. "Off"
    // is fixed in the text, so the first overflowing card must have its switch off in a fresh
    // editor.
    EXPECT_EQ (first.text, p.getRailOverflow().front()->title.toUpperCase() + (p.getRailOverflow().front()->powerToggleVisible ? juce::String (juce::CharPointer_UTF8 ("  \xc2\xb7  ")) + "Off" : juce::String()));

    auto* chosen = p.getRailOverflow().back();
    const auto before = chosen->getToggleState();
    // Menu items are numbered from 1, because JUCE reserves 0 for a menu closed without a choice.
    // The size of the list is therefore the number of its last card.
    p.chooseRailOverflowItem ((int) p.getRailOverflow().size());
    editor_test::pumpMessages();
    EXPECT_NE (chosen->getToggleState(), before) << "choosing an item clicks its card";

    p.setRailMode (false);
    EXPECT_FALSE (p.getMoreButton().isVisible());
}

TEST_F (NavigationPanelTest, ScreenshotsOfTheColumnInEachMode)
{
    auto& master = *editor->getNavigationMaster();
    // Replaces the reader of the current track with fixed text, so the pictures do not depend on
    // what is playing on the machine.
    editor->getNowPlayingPanel()->readMetadata = []
    {
        NowPlayingInfo::Metadata m;
        m.title = "Glass Harbour";
        m.artist = "The Quiet Tides";
        return m;
    };
    editor->getNowPlayingPanel()->refreshNowPlaying();

    brisolan::test::saveScreenshotOnDarkBackground (*editor, "navigation_in_editor");
    master.setBounds (0, 40, 180, 640);
    brisolan::test::saveScreenshotOnDarkBackground (master, "navigation_column_cards");

    set ("inputLevelingEnabled", 1.0f);
    processor->getAdaptiveLeveling().adaptDriveDb.store (3.5f);
    processor->getAdaptiveLeveling().adaptSlowStage.store (AdaptiveInputLeveling::laneAPass);
    click (NavCard::adaptiveDrive);
    panel().updateAdaptiveDriveReadout();
    // Eight steps leave the glow between its first value of one half and its peak twenty steps
    // later, so it is visible in the picture.
    for (int i = 0; i < 8; ++i)
        panel().stepActivityPulse();
    brisolan::test::saveScreenshotOnDarkBackground (master, "navigation_column_adaptive_readout");
    settleLeveling();

    auto& limiter = card (NavCard::limiter);
    limiter.hoverEnterMs = 0;
    // Passes the time as an argument: entered at 0 and ticked at 600, the card has been hovered
    // for 600 ms without the test waiting.
    limiter.hoverTick (true, 600);
    limiter.setPointerHovering (true);
    EXPECT_EQ (limiter.getHeight(), 84) << "the panel grows the hovered card";
    brisolan::test::saveScreenshotOnDarkBackground (master, "navigation_column_expanded_card");
    limiter.hoverTick (false, 700);
    // The first tick without hover, at 700, is followed by one 200 ms later. After that the card
    // is back at its normal 54 px.
    limiter.hoverTick (false, 900);
    EXPECT_EQ (limiter.getHeight(), 54);

    master.setBounds (0, 40, 180, 330);
    // The panel gets 330 - 50 = 280 px, but three full cards with the readout strip need 290. One
    // card has to collapse, and graphs is the lowest of the stack.
    EXPECT_EQ (card (NavCard::graphs).getDisplayMode(), NavigationCardButton::DisplayMode::compact);
    brisolan::test::saveScreenshotOnDarkBackground (master, "navigation_column_compact");

    panel().setRailMode (true);
    master.setBounds (0, 40, 50, 330);
    brisolan::test::saveScreenshotOnDarkBackground (master, "navigation_column_rail");
    // Leaves 250 - 50 = 200 px for the panel, the same height at which the rail test above finds
    // cards that do not fit.
    master.setBounds (0, 40, 50, 250);
    EXPECT_TRUE (panel().getMoreButton().isVisible());
    brisolan::test::saveScreenshotOnDarkBackground (master, "navigation_column_rail_overflow");
    panel().setRailMode (false);
}
