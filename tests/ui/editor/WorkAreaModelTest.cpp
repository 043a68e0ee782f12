// The editor's work-area model: every change of the table, from every state the model can reach, does what
// its row says, touches nothing else, and reported again changes nothing.

#include "ui/editor/WorkAreaModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
using Model = WorkAreaModel;
using State = WorkAreaModel::State;
using Change = WorkAreaModel::Change;
using Kind = WorkAreaModel::Kind;
using Drawer = WorkAreaModel::Drawer;

// Builds the list of inputs that both the state search and the table test run through. Routes come
// from their own loop, the on/off kinds are added once with false and once with true, and each
// drawer number gets an open and a close.
std::vector<Change> everyChange()
{
    std::vector<Change> changes;

    for (int route = Model::input; route <= Model::essentials; ++route)
        changes.push_back (Change::toRoute (route));

    for (auto kind : { Kind::graphPage, Kind::limiterRoute, Kind::adaptiveInput, Kind::rightColumn, Kind::inspector,
                       Kind::rightColumnRoom, Kind::drivePanel, Kind::testPanel, Kind::helpPanel, Kind::meters, Kind::meterRow })
        for (auto on : { false, true })
            changes.push_back (Change::set (kind, on));

    // Starts at -1, one below the first drawer, so opening and closing with no real drawer named
    // is tried as well.
    for (int drawer = -1; drawer < Model::numDrawers; ++drawer)
    {
        changes.push_back (Change::drawer (Kind::openDrawer, (Drawer) drawer));
        changes.push_back (Change::drawer (Kind::closeDrawer, (Drawer) drawer));
    }

    return changes;
}

// Names a state in failure messages. Flags that are off are left out, so a missing name means
// false.
std::string describe (const State& s)
{
    std::string text = "route " + std::to_string (s.route) + ", drawer " + std::to_string ((int) s.drawer);
    const std::pair<const char*, bool> flags[] = { { "limiter", s.limiterPanel }, { "adaptive", s.adaptiveInput },
                                                   { "right", s.rightColumn },    { "room", s.rightColumnRoom },
                                                   { "drive", s.drivePanel },     { "test", s.testPanel },
                                                   { "help", s.helpPanel },       { "meters", s.meters },
                                                   { "row", s.meterRow },         { "hidden", s.metersHiddenByRoute },
                                                   { "before", s.metersBeforeRoute } };

    for (const auto& [name, on] : flags)
        if (on)
            text += std::string (", ") + name;

    return text;
}

// Packs a state into one number so a set can tell which states were seen. The drawer plus one
// takes the low four bits below the route, then eleven flags are shifted in, which leaves the
// route from bit 15 upwards. A state field missing here would let two different states pass as
// one, and the search would drop the second.
std::uint32_t key (const State& s)
{
    std::uint32_t k = (std::uint32_t) s.route << 4 | (std::uint32_t) ((int) s.drawer + 1);
    for (auto flag : { s.limiterPanel, s.adaptiveInput, s.rightColumn, s.rightColumnRoom, s.drivePanel, s.testPanel, s.helpPanel,
                       s.meters, s.meterRow, s.metersHiddenByRoute, s.metersBeforeRoute })
        k = k << 1 | (flag ? 1u : 0u);
    return k;
}

// Every state reached from the start, with the right column stored open or closed, through any changes.
std::vector<State> reachableStates()
{
    std::vector<State> seen;
    std::set<std::uint32_t> keys;
    // Both starts are queued, because the stored right column is an input to the start and not a
    // change.
    std::deque<State> waiting { Model::startState (false), Model::startState (true) };

    while (! waiting.empty())
    {
        // Taken as a copy, since pop_front destroys the element a reference would point to.
        const auto s = waiting.front();
        waiting.pop_front();

        // insert reports false in second for a key it already holds. The check is made on leaving
        // the queue, so a state may wait there several times but is expanded once; that is what
        // ends the loop, as the possible keys are finite.
        if (! keys.insert (key (s)).second)
            continue;

        seen.push_back (s);

        for (const auto& change : everyChange())
            waiting.push_back (Model::transition (s, change));
    }

    return seen;
}

// The fields of the state that differ between two states.
std::set<std::string> changedFields (const State& a, const State& b)
{
    std::set<std::string> fields;
    const auto note = [&fields] (const char* name, bool differs)
    {
        if (differs)
            fields.insert (name);
    };

    note ("route", a.route != b.route);
    note ("limiterPanel", a.limiterPanel != b.limiterPanel);
    note ("adaptiveInput", a.adaptiveInput != b.adaptiveInput);
    note ("rightColumn", a.rightColumn != b.rightColumn);
    note ("rightColumnRoom", a.rightColumnRoom != b.rightColumnRoom);
    note ("drivePanel", a.drivePanel != b.drivePanel);
    note ("testPanel", a.testPanel != b.testPanel);
    note ("helpPanel", a.helpPanel != b.helpPanel);
    // The three meter fields count as one name, so a route change that saves or restores the
    // meters needs just "meters" in its row's list.
    note ("meters", a.meters != b.meters || a.metersHiddenByRoute != b.metersHiddenByRoute || a.metersBeforeRoute != b.metersBeforeRoute);
    note ("meterRow", a.meterRow != b.meterRow);
    note ("drawer", a.drawer != b.drawer);
    return fields;
}

// One line of the table: which fields a change is allowed to touch, and a check of what it must
// do. The list is an upper limit, as a change that finds its value already set touches nothing.
struct Row
{
    const char* name;
    Kind kind;
    std::set<std::string> mayChange;
    // What the change makes of the state before it (value: on/off, the route or the drawer).
    std::function<void (const State& before, int value, const State& after)> check;
};

// Defined above the table because objects in one source file are initialised in order of
// definition, and the rows copy this set.
const std::set<std::string> routeFields { "route", "limiterPanel", "adaptiveInput", "meters" };

// The test picks a row by the number of the change's kind, so the rows must stand in the order of
// the Kind values. A row out of place would judge changes by another kind's rules.
const Row rows[] = {
    { "a route", Kind::route, routeFields, [] (const State& b, int route, const State& a)
      {
          EXPECT_EQ (a.route, route);
          // Leaving the limiter route does not close the panel: open before means open after,
          // whatever the new route is.
          EXPECT_EQ (a.limiterPanel, b.limiterPanel || route == Model::limiter) << "the limiter route opens its panel";
          EXPECT_EQ (a.adaptiveInput, b.adaptiveInput && route == Model::input) << "the adaptive input belongs to the input route";
      } },
    { "the graph page", Kind::graphPage, routeFields, [] (const State& b, int on, const State& a)
      {
          // Switching the page off matters only when it is showing: from graphs the route falls
          // back to input, while from limiter it stays limiter.
          EXPECT_EQ (a.route, on ? (int) Model::graphs : b.route == Model::graphs ? (int) Model::input : b.route);
          EXPECT_FALSE (a.adaptiveInput && on);
      } },
    { "the limiter route", Kind::limiterRoute, routeFields, [] (const State& b, int on, const State& a)
      {
          EXPECT_EQ (a.limiterPanel, on != 0);
          // Off closes the panel from any route, but moves the route to input only if it was the
          // limiter's.
          EXPECT_EQ (a.route, on ? (int) Model::limiter : b.route == Model::limiter ? (int) Model::input : b.route);
          EXPECT_FALSE (a.adaptiveInput && on);
      } },
    { "the adaptive input", Kind::adaptiveInput, routeFields, [] (const State& b, int on, const State& a)
      {
          EXPECT_EQ (a.adaptiveInput, on != 0);
          EXPECT_EQ (a.route, on ? (int) Model::input : b.route) << "closing it keeps the route";
          EXPECT_EQ (a.limiterPanel, b.limiterPanel);
      } },
    { "the right column", Kind::rightColumn, { "rightColumn" }, [] (const State&, int on, const State& a) { EXPECT_EQ (a.rightColumn, on != 0); } },
    { "the inspector", Kind::inspector, { "rightColumn" }, [] (const State&, int on, const State& a)
      {
          EXPECT_EQ (a.rightColumn, on != 0) << "the right column opens and closes with its inspector";
          // The column can be open without its inspector: switched on with no room, rightColumn is
          // true and inspector() false.
          EXPECT_EQ (a.inspector(), on != 0 && a.rightColumnRoom);
      } },
    { "the right column's room", Kind::rightColumnRoom, { "rightColumnRoom" }, [] (const State& b, int room, const State& a)
      {
          // Uses the column's state before the change, so a change of room that also opened or
          // closed the column would show up here.
          EXPECT_EQ (a.inspector(), b.rightColumn && room != 0) << "the inspector shows only where the column has room";
      } },
    { "the drive panel", Kind::drivePanel, { "drivePanel" }, [] (const State&, int on, const State& a) { EXPECT_EQ (a.drivePanel, on != 0); } },
    { "the test panel", Kind::testPanel, { "testPanel" }, [] (const State&, int on, const State& a) { EXPECT_EQ (a.testPanel, on != 0); } },
    { "the help panel", Kind::helpPanel, { "helpPanel" }, [] (const State&, int on, const State& a) { EXPECT_EQ (a.helpPanel, on != 0); } },
    { "the meters", Kind::meters, { "meters" }, [] (const State& b, int on, const State& a)
      {
          EXPECT_EQ (a.meters, on != 0);
          EXPECT_EQ (a.metersHiddenByRoute, b.metersHiddenByRoute) << "switched on the graph page, they are still the page's to restore";
          EXPECT_EQ (a.metersBeforeRoute, b.metersBeforeRoute);
      } },
    { "the meter row", Kind::meterRow, { "meterRow" }, [] (const State& b, int on, const State& a)
      {
          // With the meters off the request is ignored and the row keeps its earlier value, even
          // if that differs from the one asked for.
          EXPECT_EQ (a.meterRow, b.meters ? on != 0 : b.meterRow) << "only while the meters are shown";
      } },
    { "a drawer opened", Kind::openDrawer, { "drawer" }, [] (const State&, int drawer, const State& a) { EXPECT_EQ ((int) a.drawer, drawer); } },
    { "a drawer closed", Kind::closeDrawer, { "drawer" }, [] (const State& b, int drawer, const State& a)
      {
          EXPECT_EQ (a.drawer, (int) b.drawer == drawer ? Drawer::none : b.drawer) << "another drawer stays open";
      } },
};
} // namespace

TEST (WorkAreaModelTest, EveryChangeFromEveryStateDoesWhatItsRowSaysAndNothingElse)
{
    const auto states = reachableStates();
    // Guards the loops below: if the search stopped early, they would pass while checking next to
    // nothing.
    ASSERT_GT (states.size(), 100u);

    for (const auto& before : states)
    {
        for (const auto& change : everyChange())
        {
            const auto& row = rows[(size_t) change.kind];
            const auto after = Model::transition (before, change);

            row.check (before, change.value, after);

            // The row's check covers what must happen; this covers side effects, since a changed
            // field outside the row's list fails.
            for (const auto& field : changedFields (before, after))
                EXPECT_TRUE (row.mayChange.count (field) > 0) << field << " changed";

            // The graph page hides the meters, remembering them; leaving it brings back what they were.
            EXPECT_EQ (after.metersHiddenByRoute, after.graphPage());
            // Checked on entry only. A change made while already on the page must not overwrite
            // the remembered value with the hidden state.
            if (after.graphPage() && ! before.graphPage())
            {
                EXPECT_FALSE (after.meters);
                EXPECT_EQ (after.metersBeforeRoute, before.meters);
            }
            // The remembered value wins over switching done on the page: meters off before it,
            // switched on while it shows, are off again after leaving.
            if (before.graphPage() && ! after.graphPage())
            {
                EXPECT_EQ (after.meters, before.metersBeforeRoute);
            }

            // The parameters the editor writes: the three routes' cards and the diagnostics drawer.
            const auto p = Model::parametersFor (after);
            EXPECT_EQ (p.graphs, after.route == Model::graphs);
            EXPECT_EQ (p.limiter, after.route == Model::limiter);
            EXPECT_EQ (p.adaptiveInput, after.adaptiveInput);
            EXPECT_EQ (p.diagnostics, after.drawer == Drawer::diagnostics);
            // At most one of the three cards is lit, and only where its route shows: the limiter's with its
            // panel, the adaptive input's on the input route.
            EXPECT_LE ((int) p.graphs + (int) p.limiter + (int) p.adaptiveInput, 1);
            EXPECT_TRUE (! p.limiter || after.limiterPanel) << "the limiter's card is lit over a closed panel";
            EXPECT_TRUE (! p.adaptiveInput || after.route == Model::input) << "the adaptive input's card is lit off the input route";

            // Reported again, as a card's parameter reports the state back, the change is no change.
            Model model;
            // A fresh model is put straight into the resulting state, so apply() returning true
            // would mean the same change still had something left to do.
            model.reset (after);
            EXPECT_FALSE (model.apply (change));

            // Stops at the first failing pair and prints the change with both states. Without
            // this, one broken rule could repeat its failure for a great many states.
            if (HasFailure())
            {
                ADD_FAILURE() << row.name << " (" << change.value << ") from " << describe (before) << " gave " << describe (after);
                return;
            }
        }
    }
}

TEST (WorkAreaModelTest, TheStartIsTheLimiterRouteWithTheMetersAndOnlyTheStoredRightColumn)
{
    for (auto rightColumn : { false, true })
    {
        const auto s = Model::startState (rightColumn);
        EXPECT_EQ (s.route, Model::limiter);
        EXPECT_TRUE (s.limiterPanel);
        EXPECT_TRUE (s.meters);
        EXPECT_TRUE (s.meterRow);
        EXPECT_EQ (s.rightColumn, rightColumn);
        EXPECT_FALSE (s.adaptiveInput || s.drivePanel || s.testPanel || s.helpPanel);
        // The inspector needs both an open column and room for it, so this also shows that the
        // start assumes there is room.
        EXPECT_EQ (s.inspector(), rightColumn);
        EXPECT_EQ (s.drawer, Drawer::none);
    }
}

// Every parameter that mirrors a work area says what the state says, in every state the model can reach:
// the meters' card is off while the graph page hides the meters, and "graph_inspector_active" is on exactly
// while the inspector is on screen. A parameter written so clicks its card, and the change the card then
// reports leaves every mirrored parameter as it was, so the two never bounce.
TEST (WorkAreaModelTest, EveryMirroredParameterSaysWhatTheStateSaysAndReportedBackChangesNone)
{
    // Pairs a parameter with the kind of change its card reports, so the loop below can play the
    // card's part without building any interface.
    struct Card
    {
        const char* parameterId;
        Kind kind;
    };
    // The cards bound to a mirrored parameter, and the change each reports when its parameter is written.
    const Card cards[] = { { "nav1_button", Kind::graphPage },    { "nav2_button", Kind::limiterRoute }, { "nav3_button", Kind::drivePanel },
                           { "nav5_button", Kind::adaptiveInput }, { "nav6_button", Kind::testPanel },    { "nav7_button", Kind::helpPanel },
                           { "nav8_button", Kind::meters },        { "right_column_open", Kind::rightColumn } };
    // Looks up a parameter's value by its id, through a table that pairs ids with pointers to
    // members. An id the table lacks is recorded as a failure, and false is returned just to let
    // the test go on.
    const auto mirrored = [] (const Model::Parameters& p, const char* id)
    {
        for (const auto& [mirrorId, value] : Model::Parameters::mirrors())
            if (std::string (mirrorId) == id)
                return p.*value;
        ADD_FAILURE() << id << " is mirrored by nothing";
        return false;
    };
    // Joins all mirrored values into one text, so a single comparison covers them and a failure
    // prints which ones differ.
    const auto all = [&] (const Model::Parameters& p)
    {
        std::string text;
        for (const auto& [id, value] : Model::Parameters::mirrors())
            text += std::string (id) + (p.*value ? "=1 " : "=0 ");
        return text;
    };

    for (const auto& s : reachableStates())
    {
        const auto p = Model::parametersFor (s);
        EXPECT_EQ (p.graphs, s.route == Model::graphs);
        EXPECT_EQ (p.limiter, s.route == Model::limiter);
        EXPECT_EQ (p.drivePanel, s.drivePanel);
        EXPECT_EQ (p.diagnostics, s.drawer == Drawer::diagnostics);
        EXPECT_EQ (p.adaptiveInput, s.adaptiveInput);
        EXPECT_EQ (p.testPanel, s.testPanel);
        EXPECT_EQ (p.helpPanel, s.helpPanel);
        EXPECT_EQ (p.meters, s.meters);
        // Tried from states off the page, so that the transition really enters it and has to hide
        // the meters.
        if (! s.graphPage())
        {
            EXPECT_FALSE (Model::parametersFor (Model::transition (s, Change::set (Kind::graphPage, true))).meters)
                << "the meters' card stays lit while the graph page hides the meters";
        }
        EXPECT_EQ (p.rightColumn, s.rightColumn);
        EXPECT_EQ (p.inspector, s.rightColumn && s.rightColumnRoom);

        for (const auto& card : cards)
        {
            // Feeds each card's current value back as its change. Parameters are compared and not
            // states, because the state itself may move: on the input route with the limiter panel
            // still open, reporting the limiter route as off closes that panel, yet the limiter's
            // parameter was off already and stays so.
            const auto after = Model::transition (s, Change::set (card.kind, mirrored (p, card.parameterId)));
            EXPECT_EQ (all (Model::parametersFor (after)), all (p)) << card.parameterId << " reported back from " << describe (s);
        }

        // Names the first state that fails and ends there, which keeps the output to one state's
        // mismatches.
        if (HasFailure())
        {
            ADD_FAILURE() << "in " << describe (s);
            return;
        }
    }
}
