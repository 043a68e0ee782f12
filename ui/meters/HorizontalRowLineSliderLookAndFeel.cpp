/*
 * Draws a row meter's slider through the shared line drawing, choosing only the thumb height.
 */
#include "ui/meters/HorizontalRowLineSliderLookAndFeel.h"

#include "ui/meters/HorizontalLineSliderLookAndFeel.h"

HorizontalRowLineSliderLookAndFeel::~HorizontalRowLineSliderLookAndFeel() = default;

void HorizontalRowLineSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                           float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Leaves 4 px of the height free: a slider 24 px high gets a 20 px thumb, one of 40 px the
    // full 26 px.
    HorizontalLineSliderLookAndFeel::drawLineSlider (g, { (float) x, (float) y, (float) width, (float) height }, sliderPos,
                                                     slider, std::min (26.0f, (float) height - 4.0f));
}
