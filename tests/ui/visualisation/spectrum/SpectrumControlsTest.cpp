/*
 * Checks the small controls by geometry, by value and by pixel. The combo box and the slider's
 * fill are drawn into snapshots at scale 1, so pixel positions there equal component coordinates.
 * The drag slider is driven with made-up mouse events and has to be pressed before it is dragged,
 * because a drag counts from the value and position of the press.
 */
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/spectrum/ArrowOnlyComboBoxLookAndFeel.h"
#include "ui/visualisation/spectrum/MiniSliderLnF.h"
#include "ui/visualisation/spectrum/RelativeDragSlider.h"

#include <gtest/gtest.h>

namespace
{
TEST (ArrowOnlyComboBox, PillOfTheClosedBox)
{
    // The insets are 1.2 px at each side and 3.2 px at top and bottom: 22 - 2.4 = 19.6 wide and 22
    // - 6.4 = 15.6 high. A box of 2 px is smaller than its insets and must give an empty area.
    const auto pill = ArrowOnlyComboBoxLookAndFeel::pillArea (22.0f, 22.0f);
    EXPECT_FLOAT_EQ (pill.getX(), 1.2f);
    EXPECT_FLOAT_EQ (pill.getY(), 3.2f);
    EXPECT_NEAR (pill.getWidth(), 19.6f, 1e-5f);
    EXPECT_NEAR (pill.getHeight(), 15.6f, 1e-5f);
    EXPECT_TRUE (ArrowOnlyComboBoxLookAndFeel::pillArea (2.0f, 2.0f).isEmpty());

    // The text of the closed box is never drawn: only the pill outline and the chevron.
    juce::ComboBox box;
    ArrowOnlyComboBoxLookAndFeel lookAndFeel;
    box.setLookAndFeel (&lookAndFeel);
    box.addItemList ({ "-20 dB", "-100 dB" }, 1);
    box.setSelectedId (2, juce::dontSendNotification);
    box.setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);
    box.setSize (22, 22);
    const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
    EXPECT_GT (image.getPixelAt (11, 13).getAlpha(), 0) << "chevron tip";
    EXPECT_EQ (image.getPixelAt (11, 7).getAlpha(), 0) << "inside the pill above the chevron";
    // The look-and-feel is declared after the box and so is destroyed before it; JUCE asserts if a
    // component still uses it then.
    box.setLookAndFeel (nullptr);
}

struct DragCase { double start; float dx; bool fine; double expected; };

TEST (RelativeDragSlider, DragsMoveByTheDistanceFromThePress)
{
    // Over this range a pixel is worth 2 units, or 0.44 in fine mode, so 90 px give 180 or 39.6.
    // From 170 the same drag would reach 350 and stops at 180.
    const DragCase cases[] { { 0.0, 90.0f, false, 180.0 }, { 0.0, 90.0f, true, 39.6 }, { 0.0, -90.0f, false, -180.0 },
                             { 170.0, 90.0f, false, 180.0 }, { 10.0, 0.0f, false, 10.0 }, { 0.0, 18.0f, false, 36.0 } };
    for (const auto& c : cases)
    {
        RelativeDragSlider slider;
        slider.setRange (-180.0, 180.0, 0.1);
        slider.setValue (c.start, juce::dontSendNotification);
        slider.setSize (100, 12);
        slider.mouseDown (graph_test::mouseAt (slider, { 40, 6 }, { 40, 6 }));
        EXPECT_DOUBLE_EQ (slider.getValue(), c.start) << "a press never moves the value";
        EXPECT_NEAR (slider.valueForDrag (c.dx, c.fine), c.expected, 1e-9) << c.dx << (c.fine ? " fine" : "");
        if (! c.fine)
        {
            // The pointer also ends 24 px lower than the press, which must not count. The slider
            // snaps to steps of 0.1, hence a tolerance of half a step.
            slider.mouseDrag (graph_test::mouseAt (slider, { 40 + (int) c.dx, 30 }, { 40, 6 }, true));
            EXPECT_NEAR (slider.getValue(), c.expected, 0.05) << "vertical motion is ignored";
        }
    }

    // A range of zero length: 80 px of drag must leave the only possible value.
    RelativeDragSlider fixed;
    fixed.setRange (5.0, 5.0, 0.0);
    fixed.setSize (100, 12);
    fixed.mouseDown (graph_test::mouseAt (fixed, { 10, 6 }, { 10, 6 }));
    fixed.mouseDrag (graph_test::mouseAt (fixed, { 90, 6 }, { 10, 6 }, true));
    EXPECT_DOUBLE_EQ (fixed.getValue(), 5.0);
}

TEST (MiniSliderLnF, CentredFillRunsFromTheCentreInTheNegativeColour)
{
    MiniSliderLnF lookAndFeel;
    RelativeDragSlider slider;
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (-180.0, 180.0, 0.1);
    slider.setValue (-90.0, juce::dontSendNotification);
    slider.getProperties().set ("centeredFill", true);
    slider.getProperties().set ("centerValue", 0.0);
    slider.setSize (220, 20);
    auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);

    const auto thumb = slider.getPositionOfValue (-90.0), centre = slider.getPositionOfValue (0.0);
    // For a centre at 110 px, beyond is (110 + 220) / 2 + 20 = 185, well clear of the fill's end.
    const auto between = juce::roundToInt ((thumb + centre) / 2), beyond = juce::roundToInt ((centre + slider.getWidth()) / 2 + 20);
    // Track white (red 0xFF, faint); negative fill red 0x55; positive fill red 0xC3 (default colours).
    const auto atBetween = image.getPixelAt (between, 10), atBeyond = image.getPixelAt (beyond, 10);
    EXPECT_LT (atBetween.getRed(), 0x90) << "negative fill between the thumb and the centre";
    EXPECT_GT (atBetween.getAlpha(), 0xB0);
    EXPECT_GT (atBeyond.getRed(), 0xE0) << "only the track beyond the centre";
    EXPECT_LT (atBeyond.getAlpha(), 0x60);

    // Without the centred flag the fill starts at the left end, in the fill colour.
    slider.getProperties().remove ("centeredFill");
    image = slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    // Left of the thumb, where the centred fill would show bare track. The bounds on red shut out
    // both the negative fill and the track.
    const auto atLeft = image.getPixelAt (juce::roundToInt (thumb / 2), 10);
    EXPECT_GT (atLeft.getRed(), 0xA0);
    EXPECT_LT (atLeft.getRed(), 0xE0);
    EXPECT_GT (atLeft.getAlpha(), 0xB0);
    slider.setLookAndFeel (nullptr);
}
} // namespace
