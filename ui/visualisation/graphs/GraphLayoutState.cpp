/*
 * Holds the fixed table of layout macros and the edits made to a GraphLayoutState. A macro pairs
 * its regions with a binary split tree stored as a flat node list, where nodes name their children
 * by list index. The state's mode picks which macros may be tried, and getMacro turns such an id
 * into its definition. Entries and dividers are found by linear search in the state's vectors, and
 * the order of the graphs vector carries the order that moveGraph edits.
 */
#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <algorithm>

namespace GraphSizeSpecs
{
// Spectrum and waveform take the default, as does any value outside the enum.
ShapeClass shapeOf (int kind) noexcept
{
    switch (kind)
    {
        case GraphKind::vectorscope:
        case GraphKind::polar_sample:
        case GraphKind::polar_level: return square;
        case GraphKind::spectrogram: return hero;
        case GraphKind::metering:    return meter;
        case GraphKind::loudness:    return loudness;
        default:            return wide;
    }
}
} // namespace GraphSizeSpecs

namespace GraphLayout
{
namespace
{
namespace GS = GraphSizeSpecs;

RegionDef heroRegion() { return { hero, { GS::ShapeClass::hero, GS::square, GS::wide, GS::meter, GS::ShapeClass::loudness }, 0, 1 }; }
RegionDef columnRegion() { return { column, { GS::square, GS::meter, GS::wide, GS::ShapeClass::loudness }, 0, 4 }; }
RegionDef bandsRegion() { return { bands, { GS::wide, GS::ShapeClass::loudness, GS::meter }, 0, 3 }; }
RegionDef stackRegionDef() { return { stackRegion, { GS::ShapeClass::hero, GS::wide, GS::square, GS::meter, GS::ShapeClass::loudness }, 0, 5 }; }

SplitNode leaf (RegionId region) { return { 0, region, columnWidth, false, -1, -1 }; }
SplitNode splitNode (int axis, int first, int second, DividerId divider) { return { axis, hero, divider, true, first, second }; }

MacroDef makeHeroColumnBands()
{
    // The split nodes refer to positions in this list, so reordering it breaks the tree. Node 3
    // puts hero (0) beside column (1), and root 4 puts that pair above bands (2).
    return { heroColumnBands, "hero-column-bands", { heroRegion(), columnRegion(), bandsRegion() },
             { leaf (hero), leaf (column), leaf (bands), splitNode (1, 0, 1, columnWidth), splitNode (2, 3, 2, bandHeight) }, 4, 0 };
}

MacroDef makeHeroOverBandsFullColumn()
{
    // Here node 3 stacks hero over bands, and root 4 sets column beside both, so column spans the
    // full height.
    return { heroOverBandsFullColumn, "hero-over-bands-full-column", { heroRegion(), columnRegion(), bandsRegion() },
             { leaf (hero), leaf (column), leaf (bands), splitNode (2, 0, 2, bandHeight), splitNode (1, 3, 1, columnWidth) }, 4, 0 };
}

MacroDef makeStack()
{
    return { stack, "stack", { stackRegionDef() }, { leaf (stackRegion) }, 0, -1 };
}
} // namespace

const RegionDef* MacroDef::findRegion (int regionId) const noexcept
{
    for (auto& r : regions)
        if (r.id == regionId)
            return &r;
    return nullptr;
}

// The array order must match the MacroId values. An id other than 1 or 2 yields heroColumnBands,
// and the returned reference stays valid because the table is static.
const MacroDef& getMacro (int macroId)
{
    static const MacroDef macros[] = { makeHeroColumnBands(), makeHeroOverBandsFullColumn(), makeStack() };
    return macroId == 1 ? macros[1] : macroId == 2 ? macros[2] : macros[0];
}

const std::vector<MacroId>& getSplitMacroPreference()
{
    static const std::vector<MacroId> list { stack };
    return list;
}

const std::vector<MacroId>& getFullWidthMacroPreference()
{
    static const std::vector<MacroId> list { heroColumnBands, heroOverBandsFullColumn };
    return list;
}

const std::vector<MacroId>& GraphLayoutState::macroPreference() const
{
    return mode == split ? getSplitMacroPreference() : getFullWidthMacroPreference();
}

// Overwrites an existing value for the pair, so repeated calls never add a second one. The pixels
// are stored unclamped.
void GraphLayoutState::setDivider (MacroId macroId, DividerId dividerId, int32_t px)
{
    for (auto& d : dividers)
    {
        if (d.macro == macroId && d.divider == dividerId)
        {
            d.px = px;
            return;
        }
    }
    dividers.push_back ({ macroId, dividerId, px });
}

// The pointer goes into the vector, so adding or removing entries can invalidate it.
GraphEntry* GraphLayoutState::findEntry (int kind) noexcept
{
    for (auto& g : graphs)
        if (g.kind == kind)
            return &g;
    return nullptr;
}

const GraphEntry* GraphLayoutState::findEntry (int kind) const noexcept
{
    return const_cast<GraphLayoutState*> (this)->findEntry (kind);
}

void GraphLayoutState::removeEntries (int kind)
{
    graphs.erase (std::remove_if (graphs.begin(), graphs.end(), [kind] (const GraphEntry& g) { return g.kind == kind; }),
                  graphs.end());
}

// The index counts places among members without the moved graph. With graphs spectrum, metering,
// waveform, loudness and members spectrum, waveform, moving loudness to index 1 puts it just
// before waveform, and index 2 just after. An unknown kind changes nothing.
void GraphLayoutState::moveGraph (GraphKind kind, RegionId region, const std::vector<GraphKind>& members, int32_t index)
{
    auto found = std::find_if (graphs.begin(), graphs.end(), [kind] (const GraphEntry& g) { return g.kind == kind; });
    if (found == graphs.end())
        return;

    // Copied first, since erasing invalidates the iterator.
    auto moved = *found;
    graphs.erase (found);
    moved.userPlaced = true;
    moved.region = region;

    std::vector<GraphKind> others;
    for (auto k : members)
        if (k != kind)
            others.push_back (k);

    auto positionOf = [this] (GraphKind k)
    {
        return std::find_if (graphs.begin(), graphs.end(), [k] (const GraphEntry& g) { return g.kind == k; });
    };

    auto insertAt = graphs.end();
    if (! others.empty())
    {
        if (index < (int32_t) others.size())
        {
            insertAt = positionOf (others[(size_t) std::max (index, 0)]);
        }
        else
        {
            // A last member without an entry leaves the end iterator, which must not be advanced.
            insertAt = positionOf (others.back());
            if (insertAt != graphs.end())
                ++insertAt;
        }
    }
    graphs.insert (insertAt, moved);
}
} // namespace GraphLayout
