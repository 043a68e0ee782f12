#include "ui/visualisation/waveform/ControlSliderRow.h"
#include "ui/visualisation/waveform/ControlStripPanel.h"
#include "ui/visualisation/spectrum/MiniSliderLnF.h"

#include <gtest/gtest.h>

TEST (ControlSliderRow, LabelWidthsAndCompactName)
{
    MiniSliderLnF look;
    ControlSliderRow row ("TARGET %", look);
    row.compactLabelText = "TAR";

    // An empty value label measures as "0000"; a narrow value text gets 26 px.
    row.setBounds (0, 0, 120, 40);
    EXPECT_EQ (row.valueLabel.getWidth(), juce::jmin (60, (int) std::ceil (row.valueLabel.getFont().getStringWidthFloat ("0000")) + 8));
    row.formatValue = [] (double) { return juce::String ("1"); };
    row.updateValueText();
    EXPECT_EQ (row.valueLabel.getWidth(), 26);
    EXPECT_EQ (row.slider.getBounds(), juce::Rectangle<int> (0, 16, 120, 23));
    EXPECT_EQ (row.nameLabel.getText(), "TARGET %");

    // Too narrow for the full name: the compact one; narrower than the value label: the value takes it all.
    row.setBounds (0, 0, 60, 40);
    EXPECT_EQ (row.nameLabel.getText(), "TAR");
    row.setBounds (0, 0, 20, 40);
    EXPECT_EQ (row.valueLabel.getWidth(), 20);
    EXPECT_EQ (row.nameLabel.getWidth(), 0);

    // A value wider than half the row takes the room the short name leaves, so both show whole; where not
    // even the short name fits beside the value, the value shows alone across the row.
    row.formatValue = [] (double) { return juce::String ("12.0 dB"); };
    row.updateValueText();
    const auto valueText = (int) std::ceil (row.valueLabel.getFont().getStringWidthFloat ("12.0 dB"));
    const auto shortName = (int) std::ceil (row.nameLabel.getFont().getStringWidthFloat ("TAR"));
    row.setBounds (0, 0, valueText + shortName + 20, 40);
    EXPECT_EQ (row.nameLabel.getText(), "TAR");
    EXPECT_EQ (row.valueLabel.getWidth(), valueText + 8);
    EXPECT_GE (row.nameLabel.getWidth(), shortName + row.nameLabel.getBorderSize().getLeftAndRight());
    row.setBounds (0, 0, valueText + 14, 40);
    EXPECT_EQ (row.nameLabel.getWidth(), 0);
    EXPECT_EQ (row.valueLabel.getBounds(), juce::Rectangle<int> (0, 0, valueText + 14, 15));

    // With a compact text equal to the full one the full text always shows.
    row.compactLabelText = row.fullLabelText;
    row.setBounds (0, 0, 40, 40);
    EXPECT_EQ (row.nameLabel.getText(), "TARGET %");
}

TEST (ControlStripPanel, PulseGlowAlphasAndRepaintThreshold)
{
    EXPECT_EQ (ControlStripPanel::glowAlphaByte (0.18f * 0.5f + 0.14f), 59);
    EXPECT_EQ (ControlStripPanel::glowAlphaByte (0.18f * 0.5f + 0.10f), 48);
    EXPECT_EQ (ControlStripPanel::glowAlphaByte (-0.2f), 0);
    EXPECT_EQ (ControlStripPanel::glowAlphaByte (1.3f), 255);

    ControlStripPanel panel;
    panel.setPulse (0.5f);
    panel.setPulse (0.5005f);
    EXPECT_FLOAT_EQ (panel.getPulse(), 0.5f) << "changes under 0.001 are not taken";
    panel.setPulse (0.502f);
    EXPECT_FLOAT_EQ (panel.getPulse(), 0.502f);
}
