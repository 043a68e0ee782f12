/*
 * Types text into a slider row's value label to see it applied, clamped or put back, then checks
 * how the row formats whole and half values and divides a size too small for both of its parts.
 */
#include "ui/visualisation/spectrum/SpectrogramViewControlRow.h"

#include <gtest/gtest.h>

namespace
{
struct TypedCase { const char* text; double expected; bool readable; };

// A yaw row: -180 .. 180, one decimal, showing -60.
TEST (SpectrogramViewControlRow, TypedValuesAreAppliedClampedAndUnreadableTextRestores)
{
    const TypedCase cases[] {
        { "45", 45.0, true }, { " -12.5 ", -12.5, true }, { "999", 180.0, true }, { "-1e9", -180.0, true },
        { "30deg", 30.0, true }, { ".5", 0.5, true }, { "abc", -60.0, false }, { "", -60.0, false },
        { "-", -60.0, false }, { "nan", -60.0, false }, { "inf", -60.0, false } };
    MiniSliderLnF lookAndFeel;
    for (const auto& c : cases)
    {
        SpectrogramViewControlRow row ("Yaw", lookAndFeel);
        row.getSlider().setRange (-180.0, 180.0, 0.1);
        row.getSlider().setValue (-60.0);
        row.updateValueText();
        row.setSize (200, 40);
        EXPECT_EQ (row.getValueLabel().getText(), "-60.0");

        // The synchronous notification runs the label's listeners before setText returns, so the
        // result can be read at once: "999" leaves 180.0 in both label and slider, "abc" leaves
        // -60.0.
        row.getValueLabel().setText (c.text, juce::sendNotificationSync);
        EXPECT_EQ (row.getValueLabel().getText(), juce::String (c.expected, 1)) << c.text;
        EXPECT_NEAR (row.getSlider().getValue(), c.expected, 1e-9) << c.text;
    }
}

TEST (SpectrogramViewControlRow, ValueTextAndLayout)
{
    MiniSliderLnF lookAndFeel;
    SpectrogramViewControlRow row ("Depth", lookAndFeel);
    row.decimals = 0;
    row.getSlider().setRange (0.0, 540.0, 0.5);
    row.getSlider().setValue (320.0);
    row.updateValueText();
    EXPECT_EQ (row.getValueLabel().getText(), "320");
    // With decimals at 0 a whole value shows no decimal, yet a half step keeps its digit rather
    // than being rounded away.
    row.getSlider().setValue (320.5);
    row.updateValueText();
    EXPECT_EQ (row.getValueLabel().getText(), "320.5");

    // The label takes the whole 10 px of height, which leaves the slider a height of exactly zero.
    row.setSize (40, 10);
    EXPECT_LE (row.getValueLabel().getWidth(), 40);
    EXPECT_EQ (row.getValueLabel().getHeight(), 10);
    EXPECT_EQ (row.getSlider().getHeight(), 0);
}
} // namespace
