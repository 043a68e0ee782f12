/*
 * Checks the graph layout solver against exact pixel rectangles, divider ranges and lists of
 * hidden graphs. The helpers build a GraphLayoutState from a few entries; a test then passes it
 * with an area either to layoutSelectingMacro, which picks the arrangement itself, or to layout,
 * which is told which one to use. The expected numbers share a few constants: 8 px between
 * neighbours, a floor of 48 px for a tile's height, and minimum heights such as 190 for the
 * spectrum, 250 for the waveform and 300 for the spectrogram.
 */
#include "ui/visualisation/graphs/GraphLayoutSolver.h"

#include <gtest/gtest.h>

using namespace GraphLayout;

namespace
{
// An unlocked entry that the user has not placed. Its hero region is then no more than a starting
// value: in the worked example below, all three entries carry it and end up in three different
// regions.
GraphEntry entry (GraphKind kind, float weight = 1.0f)
{
    return { kind, hero, false, false, weight, 0 };
}

GraphLayoutState fullState (std::vector<GraphEntry> graphs)
{
    GraphLayoutState s;
    s.graphs = std::move (graphs);
    return s;
}

// One region stacking vertically: the stack macro puts every graph in it.
GraphLayoutState stackState (std::vector<GraphEntry> graphs)
{
    auto s = fullState (std::move (graphs));
    s.mode = split;
    return s;
}

// The first flag lets a graph that does not fit be placed anyway; the overflow test near the end
// switches it off. The second stays on throughout these tests.
const Options both { true, true };

LayoutRect rect (int x, int y, int w, int h) { return { x, y, w, h }; }

// Tile heights in result order, so it describes a vertical stack and says nothing useful about
// tiles side by side.
std::vector<int> lengths (const Result& r)
{
    std::vector<int> out;
    for (auto& t : r.tiles)
        out.push_back (t.bounds.h);
    return out;
}
} // namespace

TEST (GraphLayoutSolver, HeroColumnBandsWorkedExample)
{
    const auto s = fullState ({ entry (GraphKind::spectrum), entry (GraphKind::vectorscope), entry (GraphKind::spectrogram) });
    const auto r = layoutSelectingMacro (s, rect (0, 0, 1000, 700), both);

    EXPECT_EQ (r.macro, heroColumnBands);
    EXPECT_TRUE (r.hidden.empty());
    EXPECT_EQ (r.minimum.w, 372 + 8 + 160) << "the spectrogram beside the vectorscope";
    EXPECT_EQ (r.minimum.h, 300 + 8 + 190) << "above the spectrum";
    ASSERT_EQ (r.dividers.size(), 2u);
    // The band divider crosses the full width, while the column divider ends at 382, where the
    // bands begin. Heights add up as 382 + 8 + 310 = 700 and widths as 732 + 8 + 260 = 1000.
    EXPECT_EQ (r.dividers[0].bounds, rect (0, 382, 1000, 8));
    EXPECT_EQ (r.dividers[0].divider, bandHeight);
    EXPECT_EQ (r.dividers[1].bounds, rect (732, 0, 8, 382));
    EXPECT_EQ (r.dividers[1].divider, columnWidth);

    // Value, minimum and maximum of each divider. The value measures the side after the handle:
    // the bands' height, then the column's width. The maximum leaves the other side its floor: 700
    // - 8 - 48 = 644 and 1000 - 8 - 100 = 892.
    const int expectedRanges[2][3] = { { 310, 48, 644 }, { 260, 100, 892 } };
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (r.dividers[i].value, expectedRanges[i][0]);
        EXPECT_EQ (r.dividers[i].minValue, expectedRanges[i][1]);
        EXPECT_EQ (r.dividers[i].maxValue, expectedRanges[i][2]);
        EXPECT_EQ (r.dividers[i].betweenTiles, 0);
    }

    struct Expected { GraphKind kind; RegionId region; LayoutRect bounds; };
    // Result order goes by region, not by the order of the entries: the spectrogram was passed
    // last and comes first.
    const Expected tiles[] = { { GraphKind::spectrogram, hero, rect (0, 0, 732, 382) },
                               { GraphKind::vectorscope, column, rect (740, 0, 260, 382) },
                               { GraphKind::spectrum, bands, rect (0, 390, 1000, 310) } };
    ASSERT_EQ (r.tiles.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (r.tiles[i].kind, tiles[i].kind) << i;
        EXPECT_EQ (r.tiles[i].region, tiles[i].region) << i;
        EXPECT_EQ (r.tiles[i].bounds, tiles[i].bounds) << i;
        EXPECT_FALSE (r.tiles[i].belowMinimum);
    }
}

TEST (GraphLayoutSolver, LoudnessIsNeverPromotedAndWaveformTakesItsMaximumHeight)
{
    const auto s = fullState ({ entry (GraphKind::loudness), entry (GraphKind::waveform) });
    const auto r = layoutSelectingMacro (s, rect (0, 0, 1000, 700), both);
    ASSERT_NE (r.findTile (GraphKind::waveform), nullptr);
    EXPECT_EQ (r.findTile (GraphKind::waveform)->region, hero);
    // The waveform stops at 320 although more height is free; the loudness below gets the rest,
    // 700 - 320 - 8 = 372. The loudness was listed first, so entry order does not decide the hero.
    EXPECT_EQ (r.findTile (GraphKind::waveform)->bounds, rect (0, 0, 1000, 320));
    EXPECT_EQ (r.findTile (GraphKind::loudness)->region, bands);
    EXPECT_EQ (r.findTile (GraphKind::loudness)->bounds, rect (0, 328, 1000, 372));
}

// Sharing one region's height among its tiles.
TEST (GraphLayoutSolver, RegionSharingTable)
{
    struct Case { int height; std::vector<float> weights; std::vector<int> expected; bool belowMinimum; };
    // Gaps come off first, then weights share the rest. 300 leaves 284, of which weight 0.1 would
    // get about 13, so that tile is raised to 48 and the others split 236 into 118 each. 100
    // leaves 84, too little for three floors of 48, hence 28 each. 620 leaves 604: the waveform
    // takes 250 and the spectrum 190, since an equal share of the remaining 354 would be 177, and
    // 164 is left.
    const Case cases[] = {
        { 520, { 1.0f, 1.0f }, { 256, 256 }, false },
        { 300, { 1.0f, 1.0f, 0.1f }, { 118, 118, 48 }, true },
        { 100, { 1.0f, 1.0f, 1.0f }, { 28, 28, 28 }, true },
        // Room for both minimums: the weight no longer shares the waveform below its 250.
        { 500, { 3.0f, 1.0f }, { 242, 250 }, false },
        { 620, { 1.0f, 1.0f, 1.0f }, { 190, 250, 164 }, false },
    };
    // Weights pair with kinds by index, so a case can have at most three weights.
    const GraphKind kinds[] = { GraphKind::spectrum, GraphKind::waveform, GraphKind::metering };

    for (auto& c : cases)
    {
        std::vector<GraphEntry> graphs;
        for (size_t i = 0; i < c.weights.size(); ++i)
            graphs.push_back (entry (kinds[i], c.weights[i]));
        const auto r = layout (stackState (graphs), stack, rect (0, 0, 400, c.height), both);
        EXPECT_EQ (lengths (r), c.expected) << c.height;
        EXPECT_EQ (r.tiles.back().belowMinimum, c.belowMinimum) << c.height;
    }

    const auto r = layout (stackState ({ entry (GraphKind::spectrum), entry (GraphKind::waveform) }), stack, rect (0, 0, 400, 520), both);
    EXPECT_EQ (r.tiles[1].bounds.y, 264);
    ASSERT_EQ (r.dividers.size(), 1u);
    EXPECT_EQ (r.dividers[0].betweenTiles, 1);
    EXPECT_EQ (r.dividers[0].value, 256);
    EXPECT_EQ (r.dividers[0].minValue, 48);
    // The range belongs to the upper tile: 520 - 8 = 512 px are shared, and the lower tile keeps
    // 48 of them.
    EXPECT_EQ (r.dividers[0].maxValue, 464);
    EXPECT_EQ (r.dividers[0].kindA, GraphKind::spectrum);
    EXPECT_EQ (r.dividers[0].kindB, GraphKind::waveform);
}

TEST (GraphLayoutSolver, LockedTilesHoldTheirLengthAndFreezeTheirDivider)
{
    auto locked = entry (GraphKind::spectrum);
    locked.locked = true;
    locked.lockedPx = 150;
    const auto r = layout (stackState ({ locked, entry (GraphKind::waveform) }), stack, rect (0, 0, 400, 400), both);
    // The lock outranks both minimums: the spectrum stays at 150, under its 190, and the waveform
    // gets 400 - 8 - 150 = 242, under its 250.
    EXPECT_EQ (lengths (r), (std::vector<int> { 150, 242 }));
    EXPECT_EQ (r.dividers[0].minValue, 150);
    EXPECT_EQ (r.dividers[0].maxValue, 150);
}

TEST (GraphLayoutSolver, StoredDividersAreClampedOrIgnored)
{
    auto s = fullState ({ entry (GraphKind::spectrum), entry (GraphKind::vectorscope), entry (GraphKind::spectrogram) });
    s.setDivider (heroColumnBands, columnWidth, 5000);
    s.setDivider (heroColumnBands, bandHeight, -4);
    const auto r = layout (s, heroColumnBands, rect (0, 0, 1000, 700), both);
    EXPECT_EQ (r.dividers[1].value, 992 - 372) << "clamped, and the spectrogram beside keeps its minimum width";
    // A negative stored value counts as not set, so the band height is the 310 of the worked
    // example and not a value clamped to the lower limit.
    EXPECT_EQ (r.dividers[0].value, 310);
}

// A divider stored while the panel was small (a graph added at the default size freezes it) does not keep
// a tile below its minimum once the panel has room, nor leave one side beyond what it can use while the
// other could use more; the handle's range stays the region floors'. In 2340 px the spectrogram uses at
// most 1437 px of height, the spectrum and the waveform 400 and 320.
TEST (GraphLayoutSolver, StoredDividersKeepBothSidesAtTheirMinimumWhenTheyFit)
{
    struct Case { const char* name; std::vector<GraphKind> bands; int storedBandHeight; LayoutRect area; int expected, floor; };
    const std::vector<GraphKind> spectrumAndWaveform { GraphKind::spectrum, GraphKind::waveform };
    // With 1950 px, 1942 are shared and the spectrogram can use 1437, so the bands grow from 150
    // to 505. With 800 px, the bands' minimum of 448 decides and leaves the spectrogram 344. In
    // the last case 242 px face minimums of 190 + 300, so the bands get 190 * 242 / 490 = 93 in
    // integer division, and the stored 150 has no effect.
    const Case cases[] = {
        { "small_value_raised_to_the_spectrogram_use", spectrumAndWaveform, 150, rect (0, 0, 2340, 1950), 1942 - 1437, 2 * 48 + 8 },
        { "small_value_raised_to_the_minimum", spectrumAndWaveform, 150, rect (0, 0, 1000, 800), 190 + 8 + 250, 2 * 48 + 8 },
        { "value_within_minimums_kept", spectrumAndWaveform, 600, rect (0, 0, 2340, 1850), 600, 2 * 48 + 8 },
        { "large_value_lowered_to_the_bands_use", spectrumAndWaveform, 1700, rect (0, 0, 2340, 1850), 400 + 8 + 320, 2 * 48 + 8 },
        { "large_value_leaves_the_hero_its_minimum", spectrumAndWaveform, 1700, rect (0, 0, 1000, 800), 792 - 300, 2 * 48 + 8 },
        // Neither side can have its minimum: both fall short in proportion and the handle cannot move.
        { "no_room_for_both_shares_in_proportion", { GraphKind::spectrum }, 150, rect (0, 0, 1000, 250), 190 * 242 / (190 + 300), 190 * 242 / (190 + 300) },
    };

    for (const auto& c : cases)
    {
        auto s = fullState ({ entry (GraphKind::spectrogram) });
        for (auto kind : c.bands)
            s.graphs.push_back (entry (kind));
        s.setDivider (heroColumnBands, bandHeight, c.storedBandHeight);
        const auto r = layout (s, heroColumnBands, c.area, both);
        ASSERT_FALSE (r.dividers.empty()) << c.name;
        EXPECT_EQ (r.dividers[0].divider, bandHeight) << c.name;
        EXPECT_EQ (r.dividers[0].value, c.expected) << c.name;
        // Two stacked bands need 2 * 48 + 8 = 104 px, so the handle can go lower than the value
        // the solver settles on.
        EXPECT_EQ (r.dividers[0].minValue, c.floor) << c.name;
    }
}

TEST (GraphLayoutSolver, EmptyRectangleHidesEveryGraph)
{
    auto s = fullState ({ entry (GraphKind::spectrum), entry (GraphKind::mobile), entry (GraphKind::loudness) });
    const auto r = layoutSelectingMacro (s, rect (0, 0, 0, 500), both);
    EXPECT_TRUE (r.tiles.empty());
    EXPECT_TRUE (r.dividers.empty());
    // Hidden graphs keep the order of the entries. The mobile graph was passed too, yet is
    // reported neither as a tile nor as hidden.
    EXPECT_EQ (r.hidden, (std::vector<GraphKind> { GraphKind::spectrum, GraphKind::loudness }));
}

TEST (GraphLayoutSolver, UserPlacementInAMissingRegionIsRankedNormally)
{
    auto placed = entry (GraphKind::spectrum);
    placed.userPlaced = true;
    placed.region = bands;
    const auto r = layout (stackState ({ placed }), stack, rect (0, 0, 400, 400), both);
    ASSERT_EQ (r.tiles.size(), 1u);
    // The stack has no bands region, so the placement is dropped but the graph is still shown.
    EXPECT_EQ (r.tiles[0].region, stackRegion);
}

TEST (GraphLayoutSolver, GraphThatDoesNotFitIsHiddenOrPlacedWhenOverflowing)
{
    const auto s = stackState ({ entry (GraphKind::spectrogram), entry (GraphKind::loudness) });
    const auto strict = layout (s, stack, rect (0, 0, 400, 400), { false, true });
    EXPECT_EQ (strict.hidden, (std::vector<GraphKind> { GraphKind::loudness }));
    EXPECT_EQ (strict.tiles.size(), 1u);

    const auto overflowing = layout (s, stack, rect (0, 0, 400, 400), { true, true });
    // Two graphs give two tiles and one hidden entry, so a graph placed by overflow is still
    // listed as hidden. Code that reads hidden must not take it to mean that there is no tile.
    EXPECT_EQ (overflowing.hidden.size(), 1u);
    EXPECT_EQ (overflowing.tiles.size(), 2u);
}

TEST (GraphSizeSpecs, MaximumUsefulHeights)
{
    using namespace GraphSizeSpecs;
    EXPECT_EQ (maxUsefulHeight (GraphKind::vectorscope, 1000), 1052);
    EXPECT_EQ (maxUsefulHeight (GraphKind::vectorscope, 30), 0);
    EXPECT_EQ (maxUsefulHeight (GraphKind::polar_level, 61), 172);
    EXPECT_EQ (maxUsefulHeight (GraphKind::spectrogram, 1000), 633);
    // Too narrow a width gives 0 for the spectrogram and the vectorscope, while the loudness keeps
    // its 360 even at 5 px.
    EXPECT_EQ (maxUsefulHeight (GraphKind::spectrogram, 5), 0);
    EXPECT_EQ (maxUsefulHeight (GraphKind::loudness, 5), 360);
    EXPECT_EQ (maxUsefulWidth (GraphKind::metering), 347);
    // Zero is not a width of nothing here: the worked example spreads the spectrum over the full
    // 1000 px.
    EXPECT_EQ (maxUsefulWidth (GraphKind::spectrum), 0);
}
