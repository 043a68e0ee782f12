#pragma once

#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <vector>

namespace GraphSizeSpecs
{
struct Size
{
    int32_t w = 0, h = 0;
};

Size minimumSize (int kind) noexcept;
Size preferredSize (int kind) noexcept;
// 0 means unlimited.
int32_t maxUsefulHeight (int kind, int32_t tileWidth) noexcept;
int32_t maxUsefulWidth (int kind) noexcept;
} // namespace GraphSizeSpecs

namespace GraphLayout
{
struct LayoutRect
{
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator== (const LayoutRect&) const = default;
};

struct Options
{
    bool placeOverflowing = false;
    bool allowSecondaryShapes = false;
};

struct TileOut
{
    GraphKind kind = GraphKind::mobile;
    RegionId region = hero;
    LayoutRect bounds;
    bool belowMinimum = false;
};

struct DividerOut
{
    int32_t betweenTiles = 0;
    bool vertical = false;
    LayoutRect bounds;
    MacroId macro = heroColumnBands;
    DividerId divider = columnWidth;
    bool valueIsSecond = false;
    RegionId region = hero;
    GraphKind kindA = GraphKind::mobile, kindB = GraphKind::mobile;
    int32_t value = 0, minValue = 0, maxValue = 0;
};

struct Result
{
    MacroId macro = heroColumnBands;
    std::vector<TileOut> tiles;
    std::vector<DividerOut> dividers;
    std::vector<GraphKind> hidden;
    int32_t fallbackPlacements = 0;
    // The smallest rectangle that holds every placed graph at its kind's minimum size.
    GraphSizeSpecs::Size minimum;

    const TileOut* findTile (int kind) const noexcept;
    bool isHidden (int kind) const noexcept;
};

// Solves the layout of a state for one macro in a rectangle. Pure; any rectangle, an empty one included.
Result layout (const GraphLayoutState& state, MacroId macro, LayoutRect area, Options options);

// Tries the macros the state allows and keeps the best result.
Result layoutSelectingMacro (const GraphLayoutState& state, LayoutRect area, Options options);
} // namespace GraphLayout
