#pragma once

// The editor's main routes; the work areas and the editor share them.
struct WorkAreaRoutes
{
    enum MainRoute : int
    {
        input = 0,
        hearingCorrection = 1,
        limiter = 2,
        crossfeed = 3,
        correctiveEq = 4,
        macro = 5,
        graphs = 6,
        essentials = 7
    };
};

// The editor's work areas as plain state: the main route, the panels beside it, the right-hand drawer, and
// the navigation parameters that mirror them. Every change goes through apply(), which looks it up in one
// table of transitions. A change that leaves the state as it was is no change: a parameter or card that
// reports back the state it was just given ends there, so nothing can bounce between them. The editor
// shows what the state says and writes every mirroring parameter from it, and from nothing else.
class WorkAreaModel : public WorkAreaRoutes
{
public:
    // The right-hand drawers, in their stacking order; none while all are closed.
    enum class Drawer : int
    {
        none = -1,
        account = 0,
        colourPanel,
        audioSettings,
        generalSettings,
        diagnostics,
        endOfDrawers    // not a drawer: what follows the last one
    };
    static constexpr int numDrawers = (int) Drawer::endOfDrawers;

    enum class Kind : int
    {
        route,          // any route; the value is the route
        graphPage,      // shown: the graphs route; hidden: from the graphs route to the input route
        limiterRoute,   // opened: the limiter route with its panel; closed: its panel, and the route to input
        adaptiveInput,  // opened: the input route with the waveform's adaptive timeline
        rightColumn,
        inspector,      // the graph inspector: the right column holds it, and opens and closes with it
        rightColumnRoom, // the window leaves the right column room, as the editor's layout finds it
        drivePanel,
        testPanel,
        helpPanel,
        meters,
        meterRow,       // the meters as a row or as a column, only while they are shown
        openDrawer,     // the value is the drawer; the others close
        closeDrawer     // the value is the drawer; closes it when it is the open one
    };

    struct Change
    {
        Kind kind;
        int value = 1;   // on (1) or off (0), or the route, or the drawer

        static Change set (Kind kind, bool on) { return { kind, on ? 1 : 0 }; }
        static Change toRoute (int route) { return { Kind::route, route }; }
        static Change drawer (Kind kind, Drawer which) { return { kind, (int) which }; }
    };

    struct State
    {
        int route = limiter;
        bool limiterPanel = true, adaptiveInput = false;
        bool rightColumn = false, rightColumnRoom = true;
        bool drivePanel = false, testPanel = false, helpPanel = false;
        bool meters = true, meterRow = true;
        // The graph page hides the meters and remembers whether they were shown.
        bool metersHiddenByRoute = false, metersBeforeRoute = false;
        Drawer drawer = Drawer::none;

        bool graphPage() const noexcept { return route == graphs; }
        // The graph inspector is on screen: the right column is open and has room.
        bool inspector() const noexcept { return rightColumn && rightColumnRoom; }
        bool operator== (const State&) const = default;
    };

    // The parameters that mirror the state, which the editor sets from it with host notification.
    struct Parameters
    {
        bool graphs = false;        // "nav1_button"
        bool limiter = false;       // "nav2_button"
        bool drivePanel = false;    // "nav3_button"
        bool diagnostics = false;   // "nav4_button"
        bool adaptiveInput = false; // "nav5_button"
        bool testPanel = false;     // "nav6_button"
        bool helpPanel = false;     // "nav7_button"
        bool meters = false;        // "nav8_button"
        bool rightColumn = false;   // "right_column_open"
        bool inspector = false;     // "graph_inspector_active"

        struct Mirror
        {
            const char* parameterId;
            bool Parameters::*value;
        };
        // One row for every field above.
        static const auto& mirrors();
    };

    // The state the editor opens with: the limiter route, the side panels hidden, the meters shown.
    static State startState (bool rightColumnOpen);

    const State& state() const noexcept { return current; }
    Parameters parameters() const noexcept { return parametersFor (current); }
    static Parameters parametersFor (const State&) noexcept;

    // Applies the change; false when the state is as it was.
    bool apply (Change change);
    bool reset (const State& newState);

    // The state after the change, without applying it.
    static State transition (State state, Change change);

private:
    State current;
};

inline const auto& WorkAreaModel::Parameters::mirrors()
{
    static constexpr Mirror table[] = {
        { "nav1_button", &Parameters::graphs },          { "nav2_button", &Parameters::limiter },
        { "nav3_button", &Parameters::drivePanel },      { "nav4_button", &Parameters::diagnostics },
        { "nav5_button", &Parameters::adaptiveInput },   { "nav6_button", &Parameters::testPanel },
        { "nav7_button", &Parameters::helpPanel },       { "nav8_button", &Parameters::meters },
        { "right_column_open", &Parameters::rightColumn }, { "graph_inspector_active", &Parameters::inspector },
    };
    static_assert (sizeof (table) / sizeof (table[0]) * sizeof (bool) == sizeof (Parameters), "a field without its row");
    return table;
}
