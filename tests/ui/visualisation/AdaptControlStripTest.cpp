#include "ui/visualisation/waveform/AdaptControlStrip.h"

#include "processor/IXENLimiterAudioProcessor.h"

#include <gtest/gtest.h>

using namespace AdaptControlStrip;

TEST (AdaptControlStrip, ColumnGridAndFiveRows)
{
    // 600 wide: c = 93; five columns of 93 with 8 px gaps, the sixth takes the rest (95).
    auto grid = splitStripColumns (8, 5, 600, 40);
    EXPECT_EQ (grid[0], juce::Rectangle<int> (8, 5, 93, 40));
    EXPECT_EQ (grid[1], juce::Rectangle<int> (109, 5, 93, 40));
    EXPECT_EQ (grid[4], juce::Rectangle<int> (412, 5, 93, 40));
    EXPECT_EQ (grid[5], juce::Rectangle<int> (513, 5, 95, 40));

    // Narrow: columns shrink to what remains, gaps too; c is at least 1.
    grid = splitStripColumns (0, 0, 20, 10);
    EXPECT_EQ (grid[0].getWidth(), 1);
    EXPECT_EQ (grid[5].getRight(), 20);
    grid = splitStripColumns (0, 0, 0, 10);
    for (const auto& r : grid)
        EXPECT_EQ (r.getWidth(), 0);

    // Five rows on 616 x 40: d = 600, f = 93, group 497 wide centred: start = (600 - 497) / 2 + 8 = 59.
    const auto rows = layoutFiveRows ({ 0, 50, 616, 40 });
    EXPECT_EQ (rows[0], juce::Rectangle<int> (59, 54, 93, 32));
    EXPECT_EQ (rows[1].getX(), 59 + 101);
    EXPECT_EQ (rows[4].getRight(), 59 + 497);
}

TEST (AdaptControlStrip, BasicBandGivesTheReadoutAndButtonsTheirRoom)
{
    struct Case
    {
        int w, firstNeed, lastNeed;
        std::array<int, 6> widths;
    };
    const Case cases[] = {
        { 600, 60, 86, { 93, 93, 93, 93, 93, 95 } },   // the grid already gives both their need
        { 289, 71, 86, { 71, 28, 28, 28, 28, 86 } },   // both re-divided, 4 px gaps
        { 289, 20, 86, { 41, 35, 35, 35, 35, 88 } },   // only the buttons short: the first keeps the grid's width
        { 100, 71, 86, { 71, 1, 1, 1, 1, 5 } },        // no room: what is left goes to the last
    };
    for (const auto& c : cases)
    {
        const auto grid = splitBasicBand (8, 5, c.w, 40, c.firstNeed, c.lastNeed);
        for (size_t i = 0; i < grid.size(); ++i)
            EXPECT_EQ (grid[i].getWidth(), c.widths[i]) << c.w << " wide, column " << i;
        EXPECT_EQ (grid[5].getRight(), 8 + c.w) << c.w;
        for (size_t i = 1; i < grid.size(); ++i)
            EXPECT_GE (grid[i].getX(), grid[i - 1].getRight()) << c.w << ", column " << i;
    }
}

TEST (AdaptControlStrip, PanelSitsAtTheBottomOfTheLowerHalf)
{
    struct Case
    {
        int w, h;
        bool advanced;
        juce::Rectangle<int> expected;
    };
    for (const auto& c : { Case { 1000, 500, false, { 67, 418, 921, 50 } }, Case { 1000, 500, true, { 67, 298, 921, 170 } },
                           Case { 600, 300, true, { 67, 155, 521, 113 } }, // reference height 113 < 170
                           Case { 600, 171, false, { 67, 90, 521, 48 } } }) // 90.5 and 48.5 round to even
        EXPECT_EQ (panelBounds (c.w, c.h, c.advanced), c.expected) << c.w << "x" << c.h;
}

TEST (AdaptControlStrip, SliderMappingsAndValueTexts)
{
    const auto& rows = sliderRows();
    struct Case
    {
        int row;
        double parameter, display;
        const char* text;
    };
    const Case cases[] = {
        { 0, 1.0, 100.0, "100%" },  { 0, 0.555, 55.5, "56%" },   { 1, 1.5, 1.5, "1.50" },      { 2, 2.0, 2.0, "2" },
        { 2, 16.0, 10.0, "10" },    { 2, 2.5, 3.0, "3" },        { 3, 12.0, 12.0, "12.0 dB" }, { 4, 0.25, 0.25, "0.25 dB" },
        { 5, 0.95, 0.95, "0.9500" }, { 6, 0.5, 0.5, "0.5 dB/s" }, { 7, 50.0, 50.0, "50 ms" },  { 8, 0.0, 0.0, "0.000" },
        { 9, 1.0, 1.0, "1.00x" },   { 13, 2.0, 2.0, "2.00x" },
    };
    for (const auto& c : cases)
    {
        const auto& row = rows[(size_t) c.row];
        const auto shown = displayValueFor (row, c.parameter);
        EXPECT_NEAR (shown, c.display, 1e-9) << row.parameterId;
        EXPECT_EQ (row.formatValue (shown), c.text) << row.parameterId;
    }
    EXPECT_NEAR (rows[0].fromDisplay (55.0), 0.55, 1e-12);
    EXPECT_EQ (rows[2].fromDisplay (12.0), 10.0);
}

TEST (AdaptControlStrip, ShowingAnOutOfRangeGrCountWritesNothing)
{
    // The GR count parameter runs 1..16 while its row shows 1..10: showing 16 as 10 must leave 16 in place.
    IXENLimiterAudioProcessor processor;
    auto& state = processor.getParameterTree();
    auto* parameter = state.getParameter ("adaptGrEngagementEvals");
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (16.0f));
    const auto& row = sliderRows()[2];
    EXPECT_EQ (displayValueFor (row, parameter->convertFrom0to1 (parameter->getValue())), 10.0);
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), 16.0f);

    // Every row names a parameter the processor has.
    for (const auto& r : sliderRows())
        EXPECT_NE (state.getParameter (r.parameterId), nullptr) << r.parameterId;
}
