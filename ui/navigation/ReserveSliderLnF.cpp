/*
 * Draws a thin slider from back to front as track, fill and thumb, with each alpha scaled by
 * dimFactor, so a disabled slider keeps its shapes and only fades.
 */
#include "ui/navigation/ReserveSliderLnF.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
// Turns a fraction from 0 to 1 into a rounded, clamped byte. The track's 0.18 gives 46, or 21 when
// dimFactor is 0.45.
juce::uint8 alphaByte (float fraction)
{
    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * fraction));
}
} // namespace

void ReserveSliderLnF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    namespace TC = TemplateConstantsV2;
    const auto f = dimFactor (slider);
    const auto c = (float) y + (float) height * 0.5f;

    g.setColour (TC::Text::PRIMARY.withAlpha (alphaByte (0.18f * f)));
    g.fillRoundedRectangle ((float) x, c - 1.5f, (float) width, 3.0f, 1.5f);

    g.setColour (TC::Slider::MINI_FILL.withAlpha (alphaByte (0.7f * f)));
    g.fillRoundedRectangle ((float) x, c - 1.5f, std::max (0.0f, sliderPos - (float) x), 3.0f, 1.5f);

    g.setColour (TC::Text::PRIMARY.withAlpha (alphaByte (f)));
    // The larger disc goes first; the 12 px one on top leaves a 1 px rim.
    g.fillEllipse (sliderPos - 7.0f, c - 7.0f, 14.0f, 14.0f);
    g.setColour (TC::Slider::MINI_THUMB_INNER.withAlpha (alphaByte (f)));
    g.fillEllipse (sliderPos - 6.0f, c - 6.0f, 12.0f, 12.0f);
}
