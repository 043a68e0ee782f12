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
        ASSERT_TRUE (label.getText().contains ("\n")) << mode;

        const auto size = label.getFont().getHeight();
        const auto expectedTop = mode == 8 ? 1 : -(int) std::floor (0.6f * size);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (30, expectedTop, 60, (int) std::floor (2.2f * size))) << mode;

        const auto bounds = label.getBounds();
        row.setLabelText ("Energy conservation");
        row.setLabelText ("Energy conservation");
        EXPECT_EQ (label.getBounds(), bounds) << mode;
    }
}

TEST (ToggleRow, LabelLessSwitchShowsOnlyItsIcon)
{
    ToggleButtonContainer row ({});
    row.setScale (0.3f);
    row.setLayoutMode (2);
    row.setSize (30, 30);
    EXPECT_TRUE (row.getLabel().getText().isEmpty());
}

TEST (ToggleRow, ClickFlipsTheIconButton)
{
    ToggleButtonContainer row ("Auto atk");
    row.setSize (90, 40);
    EXPECT_FALSE (row.getButton().getToggleState());
    row.getButton().triggerClick();
    widgets_test::pumpMessages();
    EXPECT_TRUE (row.getButton().getToggleState());
}
