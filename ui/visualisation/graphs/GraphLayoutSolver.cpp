/*
 * Arranges graph tiles in a rectangle by walking a binary tree of splits whose leaves are regions.
 * `layout` tries each graph in its candidate regions against the minimum size of the whole tree;
 * the solver then divides the area downwards, between nodes by divider values and within a region
 * by weights, and emits tiles and dividers. `layoutSelectingMacro` repeats this for several macros
 * and prefers the one that hides the fewest graphs. The list of placed tiles is the shared state:
 * emptiness, stacking and measurements depend on it, so placement has to finish before rectangles
 * are handed out.
 */
#include "ui/visualisation/graphs/GraphLayoutSolver.h"

#include <algorithm>
#include <cmath>

namespace GraphSizeSpecs
{
// These sizes decide whether a graph fits: `layout` sums them over the tree and counts a graph as
// hidden when no candidate region keeps the sum within the area. Raising one therefore hides
// graphs sooner.
Size minimumSize (int kind) noexcept
{
    switch (kind)
    {
        case GraphKind::vectorscope:  return { 160, 212 };
        case GraphKind::polar_sample:
        case GraphKind::polar_level:  return { 180, 172 };
        case GraphKind::spectrum:     return { 340, 190 };
        case GraphKind::spectrogram:  return { 372, 300 };
        // The waveform view lays its transport row over the top of its plot and, from 162 px up, its
        // adaptive control strip over the lower half: lower than 210 px its plot shows less between the
        // two than the row covers of it.
        case GraphKind::waveform:     return { 320, 250 };
        case GraphKind::metering:     return { 347, 160 };
        case GraphKind::loudness:     return { 592, 220 };
        default:                      return { 12, 40 };
    }
}

// Gives a divider without a stored value its starting position; it has no say in whether a graph
// fits.
Size preferredSize (int kind) noexcept
{
    switch (kind)
    {
        case GraphKind::vectorscope:  return { 260, 312 };
        case GraphKind::polar_sample:
        case GraphKind::polar_level:  return { 280, 222 };
        case GraphKind::spectrum:     return { 340, 310 };
        case GraphKind::spectrogram:  return { 700, 420 };
        case GraphKind::waveform:     return { 320, 250 };
        case GraphKind::metering:     return { 347, 335 };
        case GraphKind::loudness:     return { 592, 370 };
        default:                      return { 12, 40 };
    }
}

// The result 0 means unlimited, not a height of nothing. A vectorscope 260 px wide gives c = 200
// and a height of 312, a polar view 280 px wide gives c = 110 and 222, both equal to their
// preferred heights. At widths of 60 or less c is 0, so these kinds then report no limit.
int32_t maxUsefulHeight (int kind, int32_t width) noexcept
{
    switch (kind)
    {
        case GraphKind::vectorscope:
        {
            const auto c = std::max (width, 60) - 60;
            return c > 0 ? std::max (212, c + 112) : 0;
        }
        case GraphKind::polar_sample:
        case GraphKind::polar_level:
        {
            const auto c = (int32_t) ((float) (std::max (width, 60) - 60) / 2.0f + 0.5f);
            return c > 0 ? std::max (172, c + 112) : 0;
        }
        case GraphKind::spectrum:    return 400;
        case GraphKind::spectrogram:
        {
            const auto c = (int32_t) (0.6f * (float) (std::max (width, 12) - 12) + 0.5f);
            return c > 0 ? std::max (300, c + 40) : 0;
        }
        case GraphKind::waveform:    return 320;
        case GraphKind::metering:    return 390;
        case GraphKind::loudness:    return 360;
        default:                     return 0;
    }
}

// Again 0 means unlimited. The two kinds with a limit cannot use more than their minimum width.
int32_t maxUsefulWidth (int kind) noexcept
{
    return kind == GraphKind::metering ? 347 : kind == GraphKind::loudness ? 592 : 0;
}
} // namespace GraphSizeSpecs

namespace GraphLayout
{
namespace
{
using GraphSizeSpecs::Size;

// Separates neighbouring tiles as well as the two sides of a split, and is also the thickness of a
// divider's handle.
constexpr int32_t gap = 8;
// The lengths tiles may shrink to once the minimums of their kinds no longer fit; only when even
// these do not fit are tiles squeezed further.
constexpr int32_t floorWidth = 100, floorHeight = 48;

struct Placed
{
    GraphKind kind;
    RegionId region;
    float weight;
    bool locked;
    int32_t lockedPx;
};

// Sum of two lengths where 0 means unlimited.
int32_t addLimited (int32_t a, int32_t b, int32_t extra) { return a == 0 || b == 0 ? 0 : a + b + extra; }
// One unlimited side makes the pair unlimited: 400 and 0 give 0, while 400 and 320 give 400. A
// plain maximum would mistake 0 for the smallest limit.
int32_t maxLimited (int32_t a, int32_t b) { return a == 0 || b == 0 ? 0 : std::max (a, b); }

// Keeps references to the macro and the state, so both have to outlive it. `layout` pushes to and
// pops from `placed` while it tries regions; the measuring methods cache nothing and read the list
// afresh on each call.
class Solver
{
public:
    Solver (const MacroDef& m, const GraphLayoutState& s, LayoutRect r) : macro (m), state (s), rect (r) {}

    const MacroDef& macro;
    const GraphLayoutState& state;
    LayoutRect rect;
    std::vector<Placed> placed;

    // The pointers lead into `placed`, so they must not be kept across a push. Members come in
    // placement order, which becomes their order on screen within the region.
    std::vector<const Placed*> inRegion (int region) const
    {
        std::vector<const Placed*> members;
        for (auto& p : placed)
            if (p.region == region)
                members.push_back (&p);
        return members;
    }

    // Nodes link only to their children, hence the search. The root yields -1, which ends the
    // climb in `regionStacksVertically`.
    int parentOf (int node) const
    {
        for (size_t i = 0; i < macro.nodes.size(); ++i)
            if (macro.nodes[i].axis != 0 && (macro.nodes[i].first == node || macro.nodes[i].second == node))
                return (int) i;
        return -1;
    }

    // Stacking 0 is vertical and 1 is side by side; any other value is decided by the
    // surroundings. The nearest split whose other side holds tiles counts: if it sets its sides
    // next to each other (axis 1), this region is a column and stacks downwards, otherwise its
    // tiles run across. With no such split the shape of the whole area decides, so a lone region
    // in 800 by 600 places its tiles side by side.
    bool regionStacksVertically (int region) const
    {
        const auto* def = macro.findRegion (region);
        if (def == nullptr || def->stacking == 0)
            return true;
        if (def->stacking == 1)
            return false;

        auto node = -1;
        for (size_t i = 0; i < macro.nodes.size() && node < 0; ++i)
            if (macro.nodes[i].axis == 0 && macro.nodes[i].region == region)
                node = (int) i;

        // The bound on the steps ends the climb even if the links of a macro's nodes formed a
        // cycle.
        for (auto steps = 0; node >= 0 && steps <= (int) macro.nodes.size(); ++steps)
        {
            const auto parent = parentOf (node);
            if (parent < 0)
                break;
            const auto& p = macro.nodes[(size_t) parent];
            const auto other = p.first == node ? p.second : p.first;
            // An empty side gives up its space in `layoutNode`, so such a split does not shape
            // this region and the climb continues.
            if (! nodeEmpty (other))
                return p.axis == 1;
            node = parent;
        }
        return rect.h >= rect.w;
    }

    bool validNode (int node) const { return node >= 0 && node < (int) macro.nodes.size(); }

    bool nodeEmpty (int node) const
    {
        if (! validNode (node))
            return true;
        const auto& n = macro.nodes[(size_t) node];
        if (n.axis == 0)
            return inRegion (n.region).empty();
        return nodeEmpty (n.first) && nodeEmpty (n.second);
    }

    bool nodeHasLocked (int node) const
    {
        if (! validNode (node))
            return false;
        const auto& n = macro.nodes[(size_t) node];
        if (n.axis == 0)
        {
            for (auto* p : inRegion (n.region))
                if (p->locked)
                    return true;
            return false;
        }
        return nodeHasLocked (n.first) || nodeHasLocked (n.second);
    }

    // Combines leaf sizes upwards. An empty side adds neither length nor gap, just as `layoutNode`
    // hands the whole rectangle to the other side; if the two treated emptiness differently, the
    // size tested during placement would not match the layout produced.
    template <typename LeafMeasure, typename Combine>
    Size measure (int node, LeafMeasure leafMeasure, Combine combine) const
    {
        if (! validNode (node))
            return {};
        const auto& n = macro.nodes[(size_t) node];
        if (n.axis == 0)
            return leafMeasure (n.region);
        const auto emptyA = nodeEmpty (n.first), emptyB = nodeEmpty (n.second);
        if (emptyA && emptyB)
            return {};
        if (emptyA)
            return measure (n.second, leafMeasure, combine);
        if (emptyB)
            return measure (n.first, leafMeasure, combine);
        return combine (n.axis, measure (n.first, leafMeasure, combine), measure (n.second, leafMeasure, combine));
    }

    // Lengths add up along the split and the larger one counts across it: 340 by 190 beside 160 by
    // 212 gives 508 by 212.
    static Size combinePlain (int axis, Size a, Size b)
    {
        if (axis == 1)
            return { a.w + b.w + gap, std::max (a.h, b.h) };
        return { std::max (a.w, b.w), a.h + b.h + gap };
    }

    static Size combineLimited (int axis, Size a, Size b)
    {
        if (axis == 1)
            return { addLimited (a.w, b.w, gap), maxLimited (a.h, b.h) };
        return { maxLimited (a.w, b.w), addLimited (a.h, b.h, gap) };
    }

    template <typename TileSize>
    Size regionSize (int region, TileSize tileSize) const
    {
        const auto members = inRegion (region);
        if (members.empty())
            return {};
        const auto vertical = regionStacksVertically (region);
        Size total;
        for (size_t i = 0; i < members.size(); ++i)
        {
            const auto s = tileSize (members[i]->kind);
            const auto extra = i == 0 ? 0 : gap;
            if (vertical)
                total = { std::max (total.w, s.w), total.h + s.h + extra };
            else
                total = { total.w + s.w + extra, std::max (total.h, s.h) };
        }
        return total;
    }

    // For three stacked tiles this is 100 wide and 3 * 48 + 2 * 8 = 160 high.
    Size regionFloor (int region) const
    {
        const auto n = (int32_t) inRegion (region).size();
        if (n == 0)
            return {};
        if (regionStacksVertically (region))
            return { floorWidth, n * floorHeight + (n - 1) * gap };
        return { n * floorWidth + (n - 1) * gap, floorHeight };
    }

    // Useful heights depend on a tile's width, which is not known yet for tiles side by side, so
    // they are assumed to share the width equally whatever their weights: three tiles in 616 px
    // count as 200 each.
    Size regionMaxUseful (int region, int32_t width) const
    {
        const auto members = inRegion (region);
        const auto n = (int32_t) members.size();
        if (n == 0)
            return {};
        const auto vertical = regionStacksVertically (region);
        const auto tileWidth = vertical ? width : std::max (0, (width - gap * (n - 1)) / n);
        Size total;
        for (int32_t i = 0; i < n; ++i)
        {
            const auto kind = members[(size_t) i]->kind;
            const Size s { GraphSizeSpecs::maxUsefulWidth (kind), GraphSizeSpecs::maxUsefulHeight (kind, tileWidth) };
            // The first tile has to set the total outright. Adding it to an empty size would read
            // the zeros as unlimited, and the total would stay 0 for good.
            if (i == 0)
                total = s;
            else if (vertical)
                total = { maxLimited (total.w, s.w), addLimited (total.h, s.h, gap) };
            else
                total = { addLimited (total.w, s.w, gap), maxLimited (total.h, s.h) };
        }
        return total;
    }

    Size nodeMin (int node) const
    {
        return measure (node, [this] (int r) { return regionSize (r, GraphSizeSpecs::minimumSize); }, combinePlain);
    }

    Size nodePreferred (int node) const
    {
        return measure (node, [this] (int r) { return regionSize (r, GraphSizeSpecs::preferredSize); }, combinePlain);
    }

    Size nodeFloor (int node) const
    {
        return measure (node, [this] (int r) { return regionFloor (r); }, combinePlain);
    }

    Size nodeMaxUseful (int node, int32_t width) const
    {
        return measure (node, [this, width] (int r) { return regionMaxUseful (r, width); }, combineLimited);
    }

    // A divider's value is stored per macro, so both ids have to match; the first match wins.
    const DividerValue* storedDivider (DividerId id) const
    {
        for (auto& d : state.dividers)
            if (d.macro == macro.id && d.divider == id)
                return &d;
        return nullptr;
    }

    // Splits `r` between the two sides, records the divider and descends, so an outer divider
    // precedes the inner ones in the result. A split with an empty side produces no divider at
    // all.
    void layoutNode (int node, LayoutRect r, Result& result) const
    {
        if (! validNode (node))
            return;
        const auto& n = macro.nodes[(size_t) node];
        if (n.axis == 0)
        {
            layoutRegion (n.region, r, result);
            return;
        }

        const auto emptyA = nodeEmpty (n.first), emptyB = nodeEmpty (n.second);
        if (emptyA && emptyB)
            return;
        if (emptyA || emptyB)
        {
            layoutNode (emptyA ? n.second : n.first, r, result);
            return;
        }

        const auto columns = n.axis == 1;
        const auto along = [columns] (Size s) { return columns ? s.w : s.h; };
        // The divider's value is the length of one side, and `valueIsSecond` says which. Below,
        // names ending in O belong to that measured side and names ending in P to the other, while
        // `t` is the length both share once the gap is taken off.
        const auto measured = n.valueIsSecond ? n.second : n.first;
        const auto otherChild = n.valueIsSecond ? n.first : n.second;
        const auto t = std::max ((columns ? r.w : r.h) - gap, 0);
        const auto fO = along (nodeFloor (measured)), fP = along (nodeFloor (otherChild));
        auto minValue = fO, maxValue = std::max (t - fP, fO);
        int32_t value = 0;

        const auto mO = along (nodeMin (measured)), mP = along (nodeMin (otherChild));
        // Between these bounds both sides keep their minimums; if they cross, the minimums do not
        // fit together.
        const auto lower = std::max (fO, mO), upper = std::min (t - mP, maxValue);
        // Both sides may be asked with the full width: in rows each side really has it, and in
        // columns only the width limit is read, which does not depend on this argument.
        const auto maxO = along (nodeMaxUseful (measured, r.w)), maxP = along (nodeMaxUseful (otherChild, r.w));

        // Not even the floors fit, so the sides shrink in proportion to them: floors of 100 and
        // 100 in 150 px give 75 each. The product is formed in 64 bits because it could overflow
        // 32.
        if (fO + fP > t)
        {
            value = fO + fP > 0 ? (int32_t) ((int64_t) fO * t / (fO + fP)) : 0;
            minValue = maxValue = value;
        }
        else if (lower > upper)
        {
            // Where the two minimums do not fit, both sides fall short of them in proportion, whatever value
            // was stored at another size; the handle cannot move, since any other value starves one side.
            value = std::clamp (mO + mP > 0 ? (int32_t) ((int64_t) mO * t / (mO + mP)) : t / 2, minValue, maxValue);
            minValue = maxValue = value;
        }
        else if (const auto* stored = storedDivider (n.divider); stored != nullptr && stored->px >= 0)
        {
            // A value stored at another size never squeezes a side below its minimum, nor leaves one side
            // beyond what it can use while the other could use more.
            value = stored->px;
            // With t = 600 and limits of 300 for the measured side and 200 for the other, this
            // line raises the value to at least 300 and the next limits it to 400. Anywhere
            // between, neither side lacks usable length, so the stored value decides who gets the
            // surplus of 100.
            if (maxP > 0)
                value = std::max (value, maxO > 0 ? std::min (t - maxP, maxO) : t - maxP);
            if (maxO > 0)
                value = std::min (value, maxP > 0 ? std::max (maxO, t - maxP) : maxO);
            value = std::clamp (value, lower, upper);
        }
        else
        {
            auto preferred = along (nodePreferred (measured));
            if (preferred <= 0)
                preferred = mO;
            value = std::clamp (preferred, lower, upper);
            if (maxO > 0)
                value = std::max (std::min (value, maxO), lower);
            // Coming after the measured side's own limit, this one prevails: with t = 600 and
            // limits of 300 and 200 the value becomes 400, so without a stored value the surplus
            // goes to the measured side. The final clamp still protects the floors.
            if (maxP > 0)
                value = std::max (value, t - maxP);
            value = std::clamp (value, minValue, maxValue);
        }

        // A locked tile on either side pins the handle, because moving the split could change the
        // length the lock is meant to keep. Equal bounds leave nothing to drag.
        if (nodeHasLocked (n.first) || nodeHasLocked (n.second))
            minValue = maxValue = value;

        const auto firstExtent = n.valueIsSecond ? t - value : value;
        const auto secondExtent = t - firstExtent;

        DividerOut d;
        d.betweenTiles = 0;
        d.vertical = columns;
        d.macro = macro.id;
        d.divider = n.divider;
        d.valueIsSecond = n.valueIsSecond;
        d.value = value;
        d.minValue = minValue;
        d.maxValue = maxValue;

        LayoutRect firstRect, secondRect;
        if (columns)
        {
            firstRect = { r.x, r.y, firstExtent, r.h };
            // In a rectangle narrower than the gap the handle is cut to what is left, so it does
            // not reach past the edge.
            d.bounds = { r.x + firstExtent, r.y, std::min (std::max (r.w - firstExtent, 0), gap), r.h };
            secondRect = { r.x + firstExtent + gap, r.y, secondExtent, r.h };
        }
        else
        {
            firstRect = { r.x, r.y, r.w, firstExtent };
            d.bounds = { r.x, r.y + firstExtent, r.w, std::min (std::max (r.h - firstExtent, 0), gap) };
            secondRect = { r.x, r.y + firstExtent + gap, r.w, secondExtent };
        }

        result.dividers.push_back (d);
        layoutNode (n.first, firstRect, result);
        layoutNode (n.second, secondRect, result);
    }

    // Shares a region's length among its tiles: locked ones take their stored length, the others
    // divide the rest by weight without falling below their floor. If the floors do not fit, all
    // shrink in proportion. Either way the lengths add up to exactly `t`.
    void layoutRegion (RegionId region, LayoutRect r, Result& result) const
    {
        const auto members = inRegion (region);
        const auto n = (int32_t) members.size();
        if (n == 0)
            return;

        const auto vertical = regionStacksVertically (region);
        const auto u = vertical ? floorHeight : floorWidth;
        const auto avail = (vertical ? r.h : r.w) - gap * (n - 1);
        const auto t = std::max (avail, 0);

        std::vector<int32_t> lengths ((size_t) n, 0);
        std::vector<float> weights ((size_t) n);
        std::vector<int32_t> lockedLength ((size_t) n, 0);
        std::vector<int32_t> floors ((size_t) n, u);
        int64_t floorSum = 0, minimumSum = 0;
        for (size_t i = 0; i < (size_t) n; ++i)
        {
            // A weight of zero or less counts as 1, so each unlocked tile gets a share and the
            // divisor stays positive.
            weights[i] = members[i]->weight > 0.0f ? members[i]->weight : 1.0f;
            lockedLength[i] = members[i]->locked && members[i]->lockedPx > 0 ? members[i]->lockedPx : 0;
            floorSum += std::max (u, lockedLength[i]);
            const auto minimum = GraphSizeSpecs::minimumSize (members[i]->kind);
            floors[i] = std::max (u, vertical ? minimum.h : minimum.w);
            minimumSum += lockedLength[i] > 0 ? std::max (u, lockedLength[i]) : floors[i];
        }

        // While the region holds every unlocked tile at its kind's minimum beside the locked lengths, no weight
        // shares a tile below it; a locked tile keeps the length the user gave it.
        if ((int64_t) avail < minimumSum)
            std::fill (floors.begin(), floors.end(), u);

        // Two unlocked stacked tiles in 60 px need 96, so each gets 48 * 60 / 96 = 30. Locked
        // lengths shrink here too.
        if ((int64_t) avail < floorSum)
        {
            int64_t used = 0;
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                lengths[i] = (int32_t) ((int64_t) std::max (u, lockedLength[i]) * t / floorSum);
                used += lengths[i];
            }
            // The divisions round down, so the last tile takes the pixels left over.
            if (t - used > 0)
                lengths.back() += (int32_t) (t - used);
        }
        else
        {
            std::vector<bool> fixed ((size_t) n, false);
            int64_t remaining = t;
            float weightSum = 0.0f;
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                if (lockedLength[i] > 0)
                {
                    fixed[i] = true;
                    lengths[i] = std::max (u, lockedLength[i]);
                    remaining -= lengths[i];
                }
                else
                {
                    weightSum += weights[i];
                }
            }

            // Fixes one tile per pass and starts again, because a tile raised to its floor takes
            // length from the rest and may push another below its own. With 600 px, weights 1, 2,
            // 3 and floors 160, 190, 190, the first share of 100 becomes 160; the second, 200
            // before, is now 440 * 2 / 5 = 176 and becomes 190; the third keeps 250.
            for (int32_t pass = 0; pass <= n; ++pass)
            {
                auto chosen = -1;
                for (size_t i = 0; i < (size_t) n && chosen < 0; ++i)
                {
                    if (fixed[i])
                        continue;
                    if (weightSum <= 0.0f || weights[i] * (float) remaining / weightSum < (float) floors[i])
                        chosen = (int) i;
                }
                if (chosen < 0)
                    break;
                fixed[(size_t) chosen] = true;
                lengths[(size_t) chosen] = floors[(size_t) chosen];
                remaining -= floors[(size_t) chosen];
                weightSum -= weights[(size_t) chosen];
            }

            int64_t used = 0;
            auto lastUnfixed = -1;
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                if (! fixed[i])
                {
                    lengths[i] = weightSum > 0.0f ? (int32_t) std::floor (weights[i] * (float) remaining / weightSum) : 0;
                    lastUnfixed = (int) i;
                }
                used += lengths[i];
            }
            // Rounding down leaves a few pixels, which go to the last shared tile: three equal
            // weights in 500 px give 166, 166 and 168. If all tiles are fixed, the last one takes
            // the surplus even when it is locked, so no strip of the region stays empty.
            const auto difference = (int32_t) (t - used);
            if (lastUnfixed >= 0)
                lengths[(size_t) lastUnfixed] += difference;
            else if (difference > 0)
                lengths.back() += difference;
        }

        auto position = vertical ? r.y : r.x;
        for (size_t i = 0; i < (size_t) n; ++i)
        {
            TileOut tile;
            tile.kind = members[i]->kind;
            tile.region = region;
            tile.bounds = vertical ? LayoutRect { r.x, position, r.w, lengths[i] } : LayoutRect { position, r.y, lengths[i], r.h };
            const auto minimum = GraphSizeSpecs::minimumSize (tile.kind);
            tile.belowMinimum = tile.bounds.w < minimum.w || tile.bounds.h < minimum.h;
            result.tiles.push_back (tile);

            if (i + 1 < (size_t) n)
            {
                DividerOut d;
                d.betweenTiles = 1;
                d.vertical = ! vertical;
                d.bounds = vertical ? LayoutRect { r.x, position + lengths[i], r.w, gap }
                                    : LayoutRect { position + lengths[i], r.y, gap, r.h };
                d.macro = macro.id;
                // Dividers between tiles all carry this same id, so it takes the region and the
                // two kinds to tell them apart.
                d.divider = columnWidth;
                d.region = region;
                d.kindA = members[i]->kind;
                d.kindB = members[i + 1]->kind;
                d.value = lengths[i];
                // Dragging moves length between the two neighbours alone, so the range runs from
                // the floor to their sum less the floor: stacked tiles of 200 and 150 allow 48 to
                // 302. A tile already shorter than the floor lowers the bound to its own length,
                // which keeps the current value within the range.
                d.minValue = std::min (lengths[i], u);
                d.maxValue = std::max (lengths[i] + lengths[i + 1] - u, d.minValue);
                if (members[i]->locked || members[i + 1]->locked)
                    d.minValue = d.maxValue = d.value;
                result.dividers.push_back (d);
            }
            position += lengths[i] + gap;
        }
    }
};

struct Ranked
{
    RegionId region;
    int rank;
    int position;
};

// Lists the regions that accept the entry's shape, best first. The rank is the shape's index in a
// region's own list, so a region naming it first beats an earlier region naming it second; equal
// ranks follow the macro's order. Ranks from `primaryShapes` on count only if the options allow
// secondary shapes.
std::vector<RegionId> candidateRegions (const Solver& solver, const GraphEntry& entry, Options options)
{
    const auto shape = GraphSizeSpecs::shapeOf (entry.kind);
    std::vector<Ranked> ranked;
    for (size_t i = 0; i < solver.macro.regions.size(); ++i)
    {
        const auto& region = solver.macro.regions[i];
        const auto found = std::find (region.shapes.begin(), region.shapes.end(), shape);
        if (found == region.shapes.end())
            continue;
        const auto rank = (int) (found - region.shapes.begin());
        if (rank < region.primaryShapes || options.allowSecondaryShapes)
            ranked.push_back ({ region.id, rank, (int) i });
    }
    std::stable_sort (ranked.begin(), ranked.end(), [] (const Ranked& a, const Ranked& b)
    {
        return a.rank != b.rank ? a.rank < b.rank : a.position < b.position;
    });

    std::vector<RegionId> list;
    for (auto& r : ranked)
        list.push_back (r.region);

    const auto* heroDef = solver.macro.findRegion (hero);
    // Once the column holds enough tiles, an empty hero region moves to the front, even if the
    // shape is only secondary there and was filtered out above. This depends on the tiles placed
    // so far, so the order of entries matters. A negative `heroMinColumnTiles` turns it off.
    if (solver.macro.heroMinColumnTiles >= 0 && shape != GraphSizeSpecs::loudness && heroDef != nullptr
        && solver.inRegion (hero).empty()
        && (int) solver.inRegion (column).size() >= solver.macro.heroMinColumnTiles
        && std::find (heroDef->shapes.begin(), heroDef->shapes.end(), shape) != heroDef->shapes.end())
    {
        // Removing it first keeps the region from being tried twice.
        list.erase (std::remove (list.begin(), list.end(), hero), list.end());
        list.insert (list.begin(), hero);
    }
    return list;
}

bool isPlaceable (int kind) { return kind >= 0 && kind < numPlaceableKinds; }
} // namespace

// The pointer leads into `tiles` and lasts only as long as that list is unchanged.
const TileOut* Result::findTile (int kind) const noexcept
{
    for (auto& t : tiles)
        if (t.kind == kind)
            return &t;
    return nullptr;
}

bool Result::isHidden (int kind) const noexcept
{
    return std::find (hidden.begin(), hidden.end(), (GraphKind) kind) != hidden.end();
}

// Places graphs greedily: each keeps the first region in which everything placed so far still
// fits, and is not moved again to make room for a later one.
Result layout (const GraphLayoutState& state, MacroId macroId, LayoutRect area, Options options)
{
    Result result;
    const auto& macro = getMacro (macroId);
    result.macro = macro.id;

    if (area.w <= 0 || area.h <= 0)
    {
        for (auto& g : state.graphs)
            if (isPlaceable (g.kind))
                result.hidden.push_back (g.kind);
        return result;
    }

    // The spectrogram gets the first pick of regions wherever it stands in the state; the others
    // follow in the state's order.
    std::vector<const GraphEntry*> order;
    for (auto& g : state.graphs)
        if (g.kind == GraphKind::spectrogram)
            order.push_back (&g);
    for (auto& g : state.graphs)
        if (isPlaceable (g.kind) && g.kind != GraphKind::spectrogram)
            order.push_back (&g);

    Solver solver (macro, state, area);

    for (auto* entry : order)
    {
        std::vector<RegionId> candidates;
        // A graph the user placed or locked has this one candidate and is hidden rather than moved
        // elsewhere. If the macro lacks its region, it is treated like any other.
        if ((entry->userPlaced || entry->locked) && macro.findRegion (entry->region) != nullptr)
            candidates.push_back (entry->region);
        else
            candidates = candidateRegions (solver, *entry, options);

        if (candidates.empty())
        {
            result.hidden.push_back (entry->kind);
            continue;
        }

        const Placed placed { entry->kind, hero, entry->weight, entry->locked, entry->lockedPx };
        auto kept = false;
        for (size_t c = 0; c < candidates.size() && ! kept; ++c)
        {
            auto trial = placed;
            trial.region = candidates[c];
            solver.placed.push_back (trial);
            // The whole tree is measured, not just the region, since a new tile can change how
            // other regions stack.
            const auto minimum = solver.nodeMin (macro.root);
            if (area.w >= minimum.w && area.h >= minimum.h)
            {
                kept = true;
                // Counts automatic placements that missed their first choice and ended in a region
                // where the shape is secondary; `layoutSelectingMacro` uses the number to break
                // ties.
                if (c > 0 && ! entry->userPlaced && ! entry->locked)
                {
                    const auto& shapes = macro.findRegion (candidates[c])->shapes;
                    const auto rank = std::find (shapes.begin(), shapes.end(), GraphSizeSpecs::shapeOf (entry->kind)) - shapes.begin();
                    if (rank >= macro.findRegion (candidates[c])->primaryShapes)
                        ++result.fallbackPlacements;
                }
            }
            else
            {
                solver.placed.pop_back();
            }
        }

        if (! kept)
        {
            result.hidden.push_back (entry->kind);
            // Such a graph is listed as hidden and yet gets a tile, so `isHidden` and `findTile`
            // can both answer for the same kind. Later graphs are measured with it in place.
            if (options.placeOverflowing)
            {
                auto trial = placed;
                trial.region = candidates.front();
                solver.placed.push_back (trial);
            }
        }
    }

    result.minimum = solver.nodeMin (macro.root);
    solver.layoutNode (macro.root, area, result);
    return result;
}

// Tries all candidate macros with primary shapes only, then again with the caller's options, and
// returns the first result that hides nothing. Failing that, the fewest hidden graphs win, then
// the fewest fallback placements, then the earlier attempt.
Result layoutSelectingMacro (const GraphLayoutState& state, LayoutRect area, Options options)
{
    std::vector<MacroId> candidates;
    if (state.pinned)
        candidates.push_back (getMacro (state.macro).id);
    else
        candidates = state.macroPreference();

    Result best;
    auto haveBest = false;
    for (int pass = 0; pass < 2; ++pass)
    {
        auto passOptions = options;
        if (pass == 0)
            passOptions.allowSecondaryShapes = false;

        for (auto macro : candidates)
        {
            auto result = layout (state, macro, area, passOptions);
            if (result.hidden.empty())
                return result;
            if (! haveBest || result.hidden.size() < best.hidden.size()
                || (result.hidden.size() == best.hidden.size() && result.fallbackPlacements < best.fallbackPlacements))
            {
                best = std::move (result);
                haveBest = true;
            }
        }
    }
    return best;
}
} // namespace GraphLayout
