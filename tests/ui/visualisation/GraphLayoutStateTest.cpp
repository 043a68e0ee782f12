/*
 * Checks the layout state on its own, without files or a panel: macro lookup with fallbacks,
 * dividers kept by key, and the order that moving a graph leaves behind. The move cases build a
 * fresh state with one helper and read its order back with the other.
 */
#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <gtest/gtest.h>

using namespace GraphLayout;

namespace
{
GraphLayoutState stateWith (std::vector<GraphKind> kinds)
{
    GraphLayoutState s;
    for (auto k : kinds)
        s.graphs.push_back ({ k, column, false, false, 1.0f, 0 });
    return s;
}

std::vector<GraphKind> order (const GraphLayoutState& s)
{
    std::vector<GraphKind> kinds;
    for (auto& g : s.graphs)
        kinds.push_back (g.kind);
    return kinds;
}

constexpr auto A = GraphKind::vectorscope, B = GraphKind::polar_sample, C = GraphKind::polar_level;
} // namespace

TEST (GraphLayoutState, MacroTableAndPreferences)
{
    // Ids 7 and -1 both fall back to heroColumnBands.
    EXPECT_EQ (getMacro (7).id, heroColumnBands);
    EXPECT_EQ (getMacro (-1).id, heroColumnBands);
    EXPECT_EQ (getMacro (1).name, "hero-over-bands-full-column");
    EXPECT_EQ (getMacro (2).regions.size(), 1u);
    EXPECT_EQ (getMacro (2).heroMinColumnTiles, -1);

    GraphLayoutState s;
    // A mode value outside the enum gets the full-width preference.
    s.mode = (PanelMode) 5;
    EXPECT_EQ (s.macroPreference(), getFullWidthMacroPreference());
    s.mode = split;
    EXPECT_EQ (s.macroPreference(), std::vector<MacroId> { stack });
}

TEST (GraphLayoutState, SetDividerKeepsOneValuePerMacroAndDivider)
{
    GraphLayoutState s;
    s.setDivider (heroColumnBands, bandHeight, 100);
    // Same macro and divider as the 100 before it, so 200 replaces that value and the list ends
    // with two entries.
    s.setDivider (heroColumnBands, bandHeight, 200);
    s.setDivider (heroOverBandsFullColumn, bandHeight, 50);
    ASSERT_EQ (s.dividers.size(), 2u);
    EXPECT_EQ (s.dividers[0].px, 200);
    EXPECT_EQ (s.dividers[1].px, 50);
}

TEST (GraphLayoutState, MoveGraphOrders)
{
    struct Case { GraphKind kind; std::vector<GraphKind> members; int index; std::vector<GraphKind> expected; };
    // The index counts among the other members: A at 1 lands between B and C. 5 and -3 clamp to
    // the ends, and with no other member A goes last.
    const Case cases[] = {
        { A, { A, B, C }, 1, { B, A, C } },
        { A, { A, B, C }, 5, { B, C, A } },
        { A, { A }, 0, { B, C, A } },
        { C, { A, B, C }, 0, { C, A, B } },
        { A, { A, B, C }, -3, { A, B, C } },
    };
    for (auto& c : cases)
    {
        auto s = stateWith ({ A, B, C });
        s.moveGraph (c.kind, bands, c.members, c.index);
        EXPECT_EQ (order (s), c.expected) << c.index;
        EXPECT_TRUE (s.findEntry (c.kind)->userPlaced);
        EXPECT_EQ (s.findEntry (c.kind)->region, bands);
    }

    auto s = stateWith ({ A, B });
    const auto before = s;
    s.moveGraph (GraphKind::spectrum, bands, { A, B }, 0);
    EXPECT_EQ (s, before);
}
