/*
 * Checks the thumb geometry and the painted pixels of two line slider looks. The geometry tests
 * call thumbRectangle directly, while the others paint a real slider off screen through
 * paintSlider and read the pixels back. The image starts fully transparent, so a pixel's alpha
 * tells whether anything was drawn there. Comparisons paint the same slider twice and change one
 * setting in between.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/meters/HorizontalLineSliderLookAndFeel.h"
#include "ui/meters/HorizontalRowLineSliderLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Paints a slider with a look-and-feel into an image of its size.
juce::Image paintSlider (juce::Slider& slider, juce::LookAndFeel& lookAndFeel)
{
    slider.setLookAndFeel (&lookAndFeel);
    juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
    {
        // The inner scope ends the Graphics before the image is handed back for reading.
        juce::Graphics g (image);
        slider.paintEntireComponent (g, true);
    }
    // The slider does not own the look-and-feel. Callers declare the look after the slider, so it
    // is destroyed first and must be detached here.
    slider.setLookAndFeel (nullptr);
    return image;
}

int litPixelsInRow (const juce::Image& image, int y)
{
    int lit = 0;

    for (int x = 0; x < image.getWidth(); ++x)
        lit += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return lit;
}
} // namespace

TEST (LineSliderLookAndFeel, ThumbHeightOnAHorizontalSliderDependsOnTheStyle)
{
    const juce::Rectangle<float> track (12.0f, 0.0f, 200.0f, 40.0f);

    EXPECT_FLOAT_EQ (HorizontalLineSliderLookAndFeel::thumbRectangle (track, 50.0f, true, 12.0f).getHeight(), 12.0f);

    // The row style: min (26, h - 4).
    for (const auto& [height, thumb] : { std::pair { 40.0f, 26.0f }, std::pair { 20.0f, 16.0f } })
    {
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider.setRange (-1.0, 1.0);
        // Zero is the middle of -1 to 1, which puts the thumb's centre at x = 100 of 200.
        slider.setValue (0.0);
        slider.setBounds (0, 0, 200, (int) height);
        HorizontalRowLineSliderLookAndFeel rowStyle;
        const auto image = paintSlider (slider, rowStyle);
        const auto column = 99;   // inside the thumb at x = 100, beside the middle tick
        int lit = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            lit += image.getPixelAt (column, y).getAlpha() > 100 ? 1 : 0;

        // The tolerance of 2 px leaves room for partly covered pixels at the thumb's ends.
        EXPECT_NEAR ((float) lit, thumb, 2.0f) << height;
    }
}

TEST (LineSliderLookAndFeel, VerticalThumbIsABarAcrossTheTrackCentredOnTheValue)
{
    const juce::Rectangle<float> track (40.0f, 15.0f, 20.0f, 100.0f);
    const auto thumb = HorizontalLineSliderLookAndFeel::thumbRectangle (track, 65.0f, false, 12.0f);

    // The bar is 3 px thick and centred on 65, so it starts at 63.5. Across, it overhangs the 20
    // px track by 2 px on both sides: x = 38, width 24.
    EXPECT_EQ (thumb, juce::Rectangle<float> (38.0f, 63.5f, 24.0f, 3.0f));
}

TEST (LineSliderLookAndFeel, HiddenThumbLeavesOnlyLineAndTicks)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange (-20.0, 20.0);
    slider.setValue (0.0);
    slider.setBounds (0, 0, 24, 160);
    HorizontalLineSliderLookAndFeel style;

    slider.getProperties().set ("hideSliderThumb", false);
    const auto withThumb = paintSlider (slider, style);
    slider.getProperties().set ("hideSliderThumb", 1);
    const auto withoutThumb = paintSlider (slider, style);

    const auto middle = 78;   // the value's row, between two tick rows
    EXPECT_GE (litPixelsInRow (withThumb, middle), 20);     // the bar lies across the whole slider
    EXPECT_LE (litPixelsInRow (withoutThumb, middle), 4);   // only the 3 px line
}

TEST (LineSliderLookAndFeel, PrimaryTextAlphaDoesNotChangeTheDrawing)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 24, 160);
    HorizontalLineSliderLookAndFeel style;

    const auto opaque = paintSlider (slider, style);
    const auto saved = TemplateConstantsV2::Text::PRIMARY;
    TemplateConstantsV2::Text::PRIMARY = saved.withAlpha (0.5f);
    const auto translucent = paintSlider (slider, style);
    // Restored before the comparison, because a failing ASSERT_EQ leaves the test at once and the
    // changed global colour would leak into later tests.
    TemplateConstantsV2::Text::PRIMARY = saved;

    for (int y = 0; y < 160; y += 7)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ (opaque.getPixelAt (x, y), translucent.getPixelAt (x, y)) << x << "," << y;
}
