/*
 * Checks where a switch row puts its icon and label in each layout mode, that setting the same
 * text again moves nothing, and that a click reaches the icon button. Each row gets its mode
 * before its size, so the resize lays it out for that mode, and the bounds are then read back
 * without a window.
 */
#include "ui/widgets/ToggleButtonContainer.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

struct RowModeCase
{
    int mode;
    juce::Rectangle<int> icon, label;
    juce::Justification justification;
};

class ToggleRowModes : public ::testing::TestWithParam<RowModeCase> {};

TEST_P (ToggleRowModes, PlaceIconAndAlignLabel)
{
    const auto& c = GetParam();
    ToggleButtonContainer row ("Link");
    row.setLayoutMode (c.mode);
    row.setSize (90, 40);

    EXPECT_EQ (row.getButton().getBounds(), c.icon);
    EXPECT_EQ (row.getLabel().getBounds(), c.label);
    EXPECT_EQ (row.getLabel().getJustificationType(), c.justification);
}

// The icon takes a 30-pixel column and the label the other 60. The 25-pixel icon sits 2 pixels
// into its column, at x = 2 or 60 + 2 = 62, and (40 - 25) / 2 = 7 pixels down. Modes 8 and 4 align
// the text away from the icon.
INSTANTIATE_TEST_SUITE_P (Modes, ToggleRowModes, ::testing::Values (
    RowModeCase { 8, { 2, 7, 25, 25 }, { 30, 0, 60, 40 }, juce::Justification::centredRight },
    RowModeCase { 4, { 62, 7, 25, 25 }, { 0, 0, 60, 40 }, juce::Justification::centredLeft },
    RowModeCase { 3, { 62, 7, 25, 25 }, { 0, 0, 60, 40 }, juce::Justification::centred },
    RowModeCase { 1, { 2, 7, 25, 25 }, { 30, 0, 60, 40 }, juce::Justification::centred }),
    [] (const auto& testInfo) { return "mode_" + std::to_string (testInfo.param.mode); });

TEST (ToggleRow, TwoLineTitleMovesItsBoxByLayoutModeAndStaysPut)
{
    for (const auto mode : { 1, 8 })
    {
        ToggleButtonContainer row ("Energy conservation");
        row.setLayoutMode (mode);
        row.setSize (90, 40);

        const auto& label = row.getLabel();
        // The box checked below belongs to a broken title; a title on one line would make the rest
        // meaningless.
        ASSERT_TRUE (label.getText().contains ("\n")) << mode;

        const auto size = label.getFont().getHeight();
        // Mode 8 pins the top at 1, while mode 1 lifts it by 0.6 of the font size: size 10 would
        // give a top of -6 and a height of 22.
        const auto expectedTop = mode == 8 ? 1 : -(int) std::floor (0.6f * size);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (30, expectedTop, 60, (int) std::floor (2.2f * size))) << mode;

        const auto bounds = label.getBounds();
        // Set twice, because an offset added to the previous bounds would drift further with each
        // call.
        row.setLabelText ("Energy conservation");
        row.setLabelText ("Energy conservation");
        EXPECT_EQ (label.getBounds(), bounds) << mode;
    }
}

TEST (ToggleRow, LabelLessSwitchShowsOnlyItsIcon)
{
    // One switch through a series of scales, layouts and sizes: the icon keeps its 25 px box on the side
    // the layout gives it, and the label's box, whatever room it has, draws nothing.
    struct Step
    {
        float scale;
        int mode, width, height;
        juce::Rectangle<int> icon, label;
    };
    // In the first step the width equals the icon's column, so the label is left with no width. In
    // the last, 120 - 30 leaves 90 for the label and the icon starts at 92, still 25 pixels wide
    // at scale 2.
    const Step steps[] = {
        { 0.3f, 2, 30, 30, { 2, 2, 25, 25 }, { 30, 0, 0, 30 } },
        { 1.0f, 4, 90, 40, { 62, 7, 25, 25 }, { 0, 0, 60, 40 } },
        { 0.5f, 8, 60, 31, { 2, 3, 25, 25 }, { 30, 0, 30, 31 } },
        { 2.0f, 3, 120, 60, { 92, 17, 25, 25 }, { 0, 0, 90, 60 } },
    };

    // The same row serves every step, so anything left over from an earlier scale or mode would
    // show.
    ToggleButtonContainer row ({});
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.mode);
        row.setScale (step.scale);
        row.setLayoutMode (step.mode);
        row.setSize (step.width, step.height);

        EXPECT_EQ (row.getButton().getBounds(), step.icon);
        EXPECT_EQ (row.getLabel().getBounds(), step.label);
        EXPECT_TRUE (row.getLabel().getText().isEmpty());
        // A label without area leaves nothing to take a picture of.
        if (! step.label.isEmpty())
        {
            // The row draws nothing of its own, and the icon lies outside the label's box.
            const auto picture = row.createComponentSnapshot (step.label);
            for (int y = 0; y < picture.getHeight(); ++y)
                for (int x = 0; x < picture.getWidth(); ++x)
                    ASSERT_EQ (picture.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
        }
    }
}

TEST (ToggleRow, ClickFlipsTheIconButton)
{
    ToggleButtonContainer row ("Auto atk");
    row.setSize (90, 40);
    EXPECT_FALSE (row.getButton().getToggleState());
    row.getButton().triggerClick();
    // triggerClick only posts a message, so the state flips once the queue has run.
    widgets_test::pumpMessages();
    EXPECT_TRUE (row.getButton().getToggleState());
}
