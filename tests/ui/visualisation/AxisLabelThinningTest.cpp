#include "ui/visualisation/graphs/AxisLabelThinning.h"

#include <gtest/gtest.h>

namespace
{
// A column of level labels 16 px high whose centres lie `spacing` apart, as a plot of that height draws them.
std::vector<AxisLabelThinning::Label> column (int count, float spacing)
{
    std::vector<AxisLabelThinning::Label> labels;
    for (int i = 0; i < count; ++i)
        labels.push_back ({ { 20.0f, (float) i * spacing, 24.0f, 16.0f } });
    return labels;
}
} // namespace

TEST (AxisLabelThinning, KeepsLabelsThatDoNotTouch)
{
    struct Case { const char* name; std::vector<AxisLabelThinning::Label> labels; std::vector<bool> expected; };
    const Case cases[] = {
        { "room_for_all", column (6, 20.0f), { true, true, true, true, true, true } },
        { "crowded", column (6, 12.0f), { true, false, true, false, false, true } },
        // The floor label pushed up against the one above it (a plot lower than its labels) leaves that
        // one out rather than printing over it.
        { "ends_first", { { { 20, 0, 24, 16 } }, { { 20, 40, 24, 16 } }, { { 20, 80, 24, 16 } }, { { 20, 90, 24, 16 } } },
          { true, true, false, true } },
        { "lower_rank_first", { { { 20, 0, 24, 16 }, 0 }, { { 20, 20, 24, 16 }, 1 }, { { 20, 30, 24, 16 }, 0 }, { { 20, 60, 24, 16 }, 0 } },
          { true, false, true, true } },
        { "one_label", column (1, 0.0f), { true } },
        { "empty_box_is_never_drawn", { { { 0, 0, 0, 16 } }, { { 0, 40, 20, 16 } } }, { false, true } },
        { "none", {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto kept = AxisLabelThinning::choose (c.labels);
        EXPECT_EQ (kept, c.expected) << c.name;

        for (size_t i = 0; i < c.labels.size(); ++i)
            for (size_t j = i + 1; j < c.labels.size(); ++j)
                EXPECT_FALSE (kept[i] && kept[j] && c.labels[i].box.intersects (c.labels[j].box)) << c.name << " " << i << "/" << j;
    }
}

TEST (AxisLabelThinning, TextBoxFollowsTheJustification)
{
    const juce::Font font (10.0f);
    const juce::Rectangle<float> cell (0.0f, 0.0f, 38.0f, 16.0f);
    const auto width = font.getStringWidthFloat ("-100");

    const auto right = AxisLabelThinning::textBox (font, "-100", cell, juce::Justification::centredRight);
    EXPECT_FLOAT_EQ (right.getRight(), 38.0f);
    EXPECT_FLOAT_EQ (right.getWidth(), width);

    const auto centred = AxisLabelThinning::textBox (font, "-100", cell, juce::Justification::centred);
    EXPECT_FLOAT_EQ (centred.getCentreX(), 19.0f);

    // A text wider than its cell is clipped to the cell, as the drawing clips it.
    EXPECT_FLOAT_EQ (AxisLabelThinning::textBox (font, "a very long label", cell, juce::Justification::centred).getWidth(), 38.0f);
}
