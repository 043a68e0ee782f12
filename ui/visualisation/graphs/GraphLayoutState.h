#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The graph kinds; 8 (mobile) is never laid out and also stands for "no kind". Written GraphKind::spectrum;
// the names stay out of the global scope.
struct GraphKindValues
{
enum GraphKind : int32_t
{
    vectorscope = 0,
    polar_sample = 1,
    polar_level = 2,
    spectrum = 3,
    spectrogram = 4,
    waveform = 5,
    metering = 6,
    loudness = 7,
    mobile = 8
};
};
using GraphKind = GraphKindValues::GraphKind;

namespace GraphSizeSpecs
{
enum ShapeClass : int32_t
{
    wide = 0,
    square = 1,
    hero = 2,
    meter = 3,
    loudness = 4
};

// Kinds above 7 count as wide where a shape is needed.
ShapeClass shapeOf (int kind) noexcept;
} // namespace GraphSizeSpecs

namespace GraphLayout
{
enum PanelMode : int32_t { full = 0, split = 1 };
enum MacroId : int32_t { heroColumnBands = 0, heroOverBandsFullColumn = 1, stack = 2 };
enum RegionId : int32_t { hero = 0, column = 1, bands = 2, stackRegion = 3 };
enum DividerId : int32_t { columnWidth = 0, bandHeight = 1 };

constexpr int numPlaceableKinds = 8;

struct GraphEntry
{
    GraphKind kind = GraphKind::mobile;
    RegionId region = hero;
    bool userPlaced = false;
    bool locked = false;
    float weight = 1.0f;
    int32_t lockedPx = 0;

    bool operator== (const GraphEntry&) const = default;
};

struct DividerValue
{
    MacroId macro = heroColumnBands;
    DividerId divider = columnWidth;
    int32_t px = 0;

    bool operator== (const DividerValue&) const = default;
};

struct RegionDef
{
    RegionId id = hero;
    std::vector<GraphSizeSpecs::ShapeClass> shapes;
    int32_t stacking = 0;   // 0 vertical, 1 horizontal, 2 automatic
    int32_t primaryShapes = 0;
};

struct SplitNode
{
    int32_t axis = 0;   // 0 leaf, 1 columns, 2 rows
    RegionId region = hero;
    DividerId divider = columnWidth;
    bool valueIsSecond = false;
    int32_t first = -1, second = -1;
};

struct MacroDef
{
    MacroId id = heroColumnBands;
    std::string name;
    std::vector<RegionDef> regions;
    std::vector<SplitNode> nodes;
    int32_t root = 0;
    int32_t heroMinColumnTiles = 0;

    const RegionDef* findRegion (int regionId) const noexcept;
};

// What the user decided about a panel's arrangement. Plain data, copied freely for trial edits.
struct GraphLayoutState
{
    PanelMode mode = full;
    bool pinned = false;
    MacroId macro = heroColumnBands;
    std::vector<GraphEntry> graphs;
    std::vector<DividerValue> dividers;

    const std::vector<MacroId>& macroPreference() const;
    void setDivider (MacroId macroId, DividerId dividerId, int32_t px);
    void moveGraph (GraphKind kind, RegionId region, const std::vector<GraphKind>& members, int32_t index);

    GraphEntry* findEntry (int kind) noexcept;
    const GraphEntry* findEntry (int kind) const noexcept;
    void removeEntries (int kind);

    bool operator== (const GraphLayoutState&) const = default;
};

const MacroDef& getMacro (int macroId);
const std::vector<MacroId>& getSplitMacroPreference();
const std::vector<MacroId>& getFullWidthMacroPreference();
} // namespace GraphLayout
