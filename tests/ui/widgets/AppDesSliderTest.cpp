/*
 * Paints a horizontal slider into an image and reads back which columns of its middle row carry
 * the accent colour, so the look-and-feel's fill is judged by its pixels. One slider is taken
 * through its values, first with the ordinary fill and then marked to fill from zero.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/AppDesLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// The columns of the slider's image where the fill colour shows on the track's line.
std::pair<int, int> filledColumns (juce::Slider& slider)
{
    // The image is taken at scale 1, so its columns match the slider's own coordinates.
    const auto image = slider.createComponentSnapshot (slider.getLocalBounds(), false, 1.0f);
    const auto pink = TemplateConstantsV2::CorePalette::ACCENT_PINK;
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        const auto c = image.getPixelAt (x, image.getHeight() / 2);
        if (c.getAlpha() > 0xC0 && std::abs (c.getRed() - pink.getRed()) < 24 && std::abs (c.getGreen() - pink.getGreen()) < 24
            && std::abs (c.getBlue() - pink.getBlue()) < 24)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // Both values stay at -1 when no column matches, which is how an empty track is told apart.
    return { first, last };
}
} // namespace

TEST (AppDesSlider, AnAmountToEitherSideFillsFromZeroAndShowsNothingAtZero)
{
    AppDesLookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&look);
    slider.setRange (-100.0, 100.0, 1.0);
    slider.setBounds (0, 0, 148, 28);

    // Unmarked, the track fills from its start: at zero half of it is filled.
    slider.setValue (0.0, juce::dontSendNotification);
    EXPECT_LT (filledColumns (slider).first, 20);

    AppDesLookAndFeel::fillFromZero (slider);
    EXPECT_EQ (filledColumns (slider).first, -1) << "zero shows an empty track";

    slider.setValue (50.0, juce::dontSendNotification);
    auto [from, to] = filledColumns (slider);
    // On 148 pixels zero lies near column 74 and 50 near column 111, so the fill starts at the
    // middle and ends past 100.
    EXPECT_GE (from, 70);
    EXPECT_GT (to, 100);

    slider.setValue (-50.0, juce::dontSendNotification);
    std::tie (from, to) = filledColumns (slider);
    EXPECT_LT (from, 50);
    EXPECT_LE (to, 78);
    slider.setLookAndFeel (nullptr);
}
