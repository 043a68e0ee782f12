/*
 * Computes the geometry of a control strip and its panel, and holds the table that describes its
 * sliders. The layout functions work on plain integers and keep no state: splitStripColumns gives
 * the even six-column split, which splitBasicBand adjusts when the end columns need more room and
 * layoutFiveRows reuses for its cell width. The slider table ties each parameter to its range,
 * step, conversions and text format, and displayValueFor applies a row to a parameter value.
 */
#include "ui/visualisation/waveform/AdaptControlStrip.h"

#include <algorithm>
#include <cmath>

namespace AdaptControlStrip
{
namespace
{
// Under the default rounding mode, ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int roundHalfEven (double v) { return (int) std::nearbyint (v); }
// Ties move away from zero here, so 2.5 becomes 3.
double roundAway (double v) { return std::round (v); }

juce::String decimals (double v, int places, const char* unit) { return juce::String (v, places) + unit; }
} // namespace

namespace
{
// Columns of the given widths left to right, each cut to what remains; the last takes all that remains.
Grid columnsOf (const std::array<int, 5>& widths, int gap, int x, int y, int w, int h)
{
    Grid grid;
    // A negative width counts as zero, which makes every column empty instead of negative.
    auto remaining = std::max (w, 0);
    auto cx = x;
    for (size_t i = 0; i < grid.size(); ++i)
    {
        // Cutting each width to what remains keeps the columns inside w. In a strip too narrow for
        // all of them, the later ones end up with zero width.
        const auto width = i < 5 ? std::min (widths[i], remaining) : remaining;
        grid[i] = { cx, y, width, h };
        remaining -= width;
        const auto g = std::min (remaining, gap);
        remaining -= g;
        cx += width + g;
    }
    return grid;
}
} // namespace

Grid splitStripColumns (int x, int y, int w, int h)
{
    // The 40 is five gaps of 8. For w = 350, c is 51; five columns and their gaps use 295, and the
    // last column gets the remaining 55, including what the division dropped.
    const auto c = std::max ((w - 40) / 6, 1);
    return columnsOf ({ c, c, c, c, c }, 8, x, y, w, h);
}

Grid splitBasicBand (int x, int y, int w, int h, int firstNeed, int lastNeed)
{
    const auto grid = splitStripColumns (x, y, w, h);
    // The even split stays whenever both end columns are wide enough for their content.
    if (grid[0].getWidth() >= firstNeed && grid[5].getWidth() >= lastNeed)
        return grid;
    constexpr auto gap = 4;
    const auto first = std::max (grid[0].getWidth(), firstNeed);
    // With w = 350 and needs of 80 and 70, the four middle columns get (350 - 20 - 80 - 70) / 4 =
    // 45 each, which leaves exactly 70 for the last. If the needs exceed the width, the middle
    // ones shrink to 1 and the last takes what is left, even if that is less than its need.
    const auto middle = std::max ((w - 5 * gap - first - std::max (grid[5].getWidth(), lastNeed)) / 4, 1);
    return columnsOf ({ first, middle, middle, middle, middle }, gap, x, y, w, h);
}

std::array<juce::Rectangle<int>, 5> layoutFiveRows (juce::Rectangle<int> area)
{
    // The side margins are 8 pixels each, and a width they would use up counts as zero.
    const auto d = area.getWidth() <= 16 ? 0 : area.getWidth() - 16;
    const auto e = std::max (area.getHeight() - 8, 0);
    const auto grid = splitStripColumns (area.getX() + 8, area.getY() + 4, d, e);
    const auto f = grid[0].getWidth();
    // Five cells and four gaps of 8. The cells stand side by side, as wide as a strip column, and
    // are centred as a group: an area 366 wide gives d = 350, f = 51 and a budget of 287, so the
    // first cell starts 31 + 8 = 39 pixels in.
    auto budget = 5 * f + 32;
    auto x = area.getX() + (d - budget) / 2 + 8;
    std::array<juce::Rectangle<int>, 5> rows;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto w = std::min (f, budget);
        rows[i] = { x, area.getY() + 4, w, e };
        budget -= w;
        const auto gap = std::min (8, budget);
        budget -= gap;
        x += w + gap;
    }
    return rows;
}

juce::Rectangle<int> panelBounds (int viewWidth, int viewHeight, bool advancedRowsShown)
{
    const auto top = (viewHeight - 70) * 0.5 + 40.0;
    const auto referenceHeight = (double) viewHeight - 32.0 - top;
    // The panel's bottom stays about 32 pixels above the view's, and its height is capped by the
    // space below top. A view 400 high leaves 163, so the advanced panel gets 163 instead of 170,
    // while the plain one keeps its 50 and starts at 318.
    const auto ph = std::min (referenceHeight, advancedRowsShown ? 170.0 : 50.0);
    return { 67, roundHalfEven (viewHeight - 32.0 - ph), viewWidth - 79, roundHalfEven (ph) };
}

const std::array<SliderRowSpec, 14>& sliderRows()
{
    const auto identity = [] (double v) { return v; };
    // The five weight rows share range, step and format and differ only in their id and key.
    const auto weight = [identity] (const char* id, const char* key)
    {
        return SliderRowSpec { id, key, 0.0, 2.0, 0.01, identity, identity, [] (double v) { return decimals (v, 2, "x"); } };
    };
    // Built once on the first call, so the returned reference stays valid for later callers.
    // Limits are in displayed units, not in those of the parameter.
    static const std::array<SliderRowSpec, 14> rows {
        SliderRowSpec { "adaptTargetPercent", "dropdown_target_percent", 0.0, 200.0, 1.0, [] (double v) { return v * 100.0; },
                        [] (double v) { return v / 100.0; }, [] (double v) { return juce::String ((int) roundAway (v)) + "%"; } },
        SliderRowSpec { "adaptAccelThreshold", "dropdown_bend", 0.0, 5.0, 0.01, identity, identity, [] (double v) { return decimals (v, 2, ""); } },
        SliderRowSpec { "adaptGrEngagementEvals", "adapt_timeline_gr_count", 1.0, 10.0, 1.0,
                        [] (double v) { return std::clamp (roundAway (v), 1.0, 10.0); },
                        [] (double v) { return std::clamp (roundAway (v), 1.0, 10.0); },
                        [] (double v) { return juce::String ((int) std::clamp (roundAway (v), 1.0, 10.0)); } },
        SliderRowSpec { "adaptMaxDriveDb", "adapt_timeline_max_db", 0.0, 24.0, 0.5, identity, identity, [] (double v) { return decimals (v, 1, " dB"); } },
        SliderRowSpec { "adaptGrEngagementDb", "dropdown_gr_thresh", 0.0, 1.0, 0.01, identity, identity, [] (double v) { return decimals (v, 2, " dB"); } },
        SliderRowSpec { "peakAdaptThreshold", "ramptimeline_peak_thr", 0.8, 1.0, 0.001, identity, identity, [] (double v) { return decimals (v, 4, ""); } },
        SliderRowSpec { "adaptRampRateDbSec", "ramptimeline_ramp", 0.1, 5.0, 0.1, identity, identity, [] (double v) { return decimals (v, 1, " dB/s"); } },
        SliderRowSpec { "adaptEvalIntervalMs", "ramptimeline_eval", 5.0, 100.0, 1.0, identity, identity,
                        [] (double v) { return juce::String ((int) roundAway (v)) + " ms"; } },
        SliderRowSpec { "adaptVelocityFloor", "ramptimeline_vel_flr", 0.0, 0.5, 0.001, identity, identity, [] (double v) { return decimals (v, 3, ""); } },
        weight ("adaptWeightA1Momentary", "adapt_timeline_weight_a1_mom"),
        weight ("adaptWeightBRms", "adapt_timeline_weight_b_rms"),
        weight ("adaptWeightBMomentary", "adapt_timeline_weight_b_mom"),
        weight ("adaptWeightCRms", "adapt_timeline_weight_c_rms"),
        weight ("adaptWeightCMomentary", "adapt_timeline_weight_c_mom"),
    };
    return rows;
}

double displayValueFor (const SliderRowSpec& row, double parameterValue)
{
    // Conversion comes before the clamp because the limits are display values: a target parameter
    // of 1.5 shows as 150, and 2.5 would be 250 but is held at 200.
    return std::clamp (row.toDisplay (parameterValue), row.minimum, row.maximum);
}
} // namespace AdaptControlStrip
