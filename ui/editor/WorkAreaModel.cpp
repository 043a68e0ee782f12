/*
 * Computes each new work area state as a pure step from the old one: the requested change is
 * applied first, then the rule that hides the meters on the graph page. The result replaces the
 * current state only if some field differs, and the return value tells the caller whether it did.
 * The mirroring parameters are derived from the state on request and are not stored.
 */
#include "ui/editor/WorkAreaModel.h"


namespace
{
using State = WorkAreaModel::State;

// Leaving the limiter route does not clear limiterPanel, so the flag can be true on another route;
// only openLimiterRoute() with off clears it.
void enterRoute (State& s, int route)
{
    s.route = route;

    // The cards of the three routes follow the route: the limiter card opens the limiter panel with it, the
    // adaptive input belongs to the input route.
    if (route == WorkAreaModel::limiter)
        s.limiterPanel = true;

    if (route != WorkAreaModel::input)
        s.adaptiveInput = false;
}

void showGraphPage (State& s, bool on)
{
    if (on)
        enterRoute (s, WorkAreaModel::graphs);
    else if (s.route == WorkAreaModel::graphs)
        enterRoute (s, WorkAreaModel::input);
}

void openLimiterRoute (State& s, bool on)
{
    if (on)
    {
        s.adaptiveInput = false;
        enterRoute (s, WorkAreaModel::limiter);
        return;
    }

    s.limiterPanel = false;

    // Closing from another route only drops the panel flag and leaves that route alone.
    if (s.route == WorkAreaModel::limiter)
        enterRoute (s, WorkAreaModel::input);
}

void openAdaptiveInput (State& s, bool on)
{
    if (on)
        enterRoute (s, WorkAreaModel::input);

    s.adaptiveInput = on;
}

void setMeterRow (State& s, bool on)
{
    // On entering the graph page meters becomes false, so a row or column request there is
    // ignored.
    if (s.meters)
        s.meterRow = on;
}

void openDrawer (State& s, int drawer)
{
    // The range check comes before the cast, so -1 or 5 closes the open drawer instead of storing
    // a value that names none.
    s.drawer = drawer >= 0 && drawer < WorkAreaModel::numDrawers ? (WorkAreaModel::Drawer) drawer : WorkAreaModel::Drawer::none;
}

void closeDrawer (State& s, int drawer)
{
    // A late close for a drawer that has already been replaced must not close its successor.
    if ((int) s.drawer == drawer)
        s.drawer = WorkAreaModel::Drawer::none;
}

// While the graph page is shown the meters are hidden; leaving it brings back what they were before it,
// whatever was switched meanwhile.
void applyMeterHidingRule (State& s)
{
    if (s.graphPage())
    {
        // The meters are remembered once per visit. A second pass would otherwise record the false
        // written below, and the meters would stay off after leaving.
        if (! s.metersHiddenByRoute)
        {
            s.metersBeforeRoute = s.meters;
            s.metersHiddenByRoute = true;
            s.meters = false;
        }
    }
    else if (s.metersHiddenByRoute)
    {
        s.metersHiddenByRoute = false;
        s.meters = s.metersBeforeRoute;
    }
}

void applyWorkAreaChange (State& s, WorkAreaModel::Change change)
{
    using Kind = WorkAreaModel::Kind;
    const auto v = change.value;
    const auto on = v != 0;

    switch (change.kind)
    {
        case Kind::route:           enterRoute (s, v); return;
        case Kind::graphPage:       showGraphPage (s, on); return;
        case Kind::limiterRoute:    openLimiterRoute (s, on); return;
        case Kind::adaptiveInput:   openAdaptiveInput (s, on); return;
        case Kind::rightColumn:     s.rightColumn = on; return;
        // Whether the inspector shows is derived from the column and its room, so this opens the
        // column; without room, inspector() still returns false.
        case Kind::inspector:       s.rightColumn = on; return;
        case Kind::rightColumnRoom: s.rightColumnRoom = on; return;
        case Kind::drivePanel:      s.drivePanel = on; return;
        case Kind::testPanel:       s.testPanel = on; return;
        case Kind::helpPanel:       s.helpPanel = on; return;
        case Kind::meters:          s.meters = on; return;
        case Kind::meterRow:        setMeterRow (s, on); return;
        case Kind::openDrawer:      openDrawer (s, v); return;
        case Kind::closeDrawer:     closeDrawer (s, v); return;
    }
}
} // namespace

WorkAreaModel::State WorkAreaModel::startState (bool rightColumnOpen)
{
    State s;
    s.rightColumn = rightColumnOpen;
    return s;
}

WorkAreaModel::Parameters WorkAreaModel::parametersFor (const State& s) noexcept
{
    Parameters p;
    p.graphs = s.route == graphs;
    // This follows the route and not limiterPanel: after going from the limiter to the graphs,
    // limiterPanel is still true while this is false.
    p.limiter = s.route == limiter;
    p.drivePanel = s.drivePanel;
    p.diagnostics = s.drawer == Drawer::diagnostics;
    p.adaptiveInput = s.adaptiveInput;
    p.testPanel = s.testPanel;
    p.helpPanel = s.helpPanel;
    p.meters = s.meters;
    p.rightColumn = s.rightColumn;
    p.inspector = s.inspector();
    return p;
}

WorkAreaModel::State WorkAreaModel::transition (State s, Change change)
{
    applyWorkAreaChange (s, change);
    // The rule must see the route that results from the change, so it runs second; before it,
    // entering the graph page would leave the meters on until the next change.
    applyMeterHidingRule (s);
    return s;
}

bool WorkAreaModel::apply (Change change)
{
    return reset (transition (current, change));
}

// The given state is taken as it is, without the meter hiding rule, so the caller passes one that
// is already consistent.
bool WorkAreaModel::reset (const State& newState)
{
    if (newState == current)
        return false;

    current = newState;
    return true;
}
