/*
 * Paints a slider from back to front, as track, fill and thumb, all centred on the middle of the
 * given height.
 */
#include "ui/visualisation/spectrum/MiniSliderLnF.h"

#include "ui/constants/TemplateConstantsV2.h"

void MiniSliderLnF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                      float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    using namespace TemplateConstantsV2::AdaptTimeline;
    const auto factor = slider.isEnabled() ? 1.0f : 0.45f;
    // Scales the colour's own alpha instead of replacing it, so translucent colours keep their
    // proportion: 200 becomes 90 when disabled.
    auto tint = [factor] (juce::Colour c)
    { return c.withAlpha ((juce::uint8) std::min (255, juce::roundToInt ((float) c.getAlpha() * factor))); };

    const auto fx = (float) x, fw = (float) width;
    const auto cy = (float) y + 0.5f * (float) height;
    g.setColour (tint (CONTROL_SLIDER_TRACK));
    g.fillRoundedRectangle (fx, cy - 1.5f, fw, 3.0f, 1.5f);

    const auto& props = slider.getProperties();
    const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();
    // An empty range would divide by zero below, so it takes the plain fill from the left.
    if ((bool) props.getWithDefault ("centeredFill", false) && maximum > minimum)
    {
        const auto centre = (double) props.getWithDefault ("centerValue", minimum);
        // For a range of -12 to 12 with centre 0, t is 0.5; with x = 10 and width 100 the tick is
        // at 60. A thumb at 85 fills 60 to 85, one at 35 fills 35 to 60 in the negative colour.
        const auto t = (float) juce::jlimit (0.0, 1.0, (centre - minimum) / (maximum - minimum));
        const auto cx = fx + t * fw;
        const auto p = juce::jlimit (fx, fx + fw, sliderPos);
        g.setColour (tint (CONTROL_SLIDER_CENTER_LINE));
        g.fillRect (cx - 0.75f, cy - 6.0f, 1.5f, 12.0f);
        if (p != cx)
        {
            g.setColour (tint (p > cx ? CONTROL_SLIDER_FILL : CONTROL_SLIDER_NEGATIVE));
            g.fillRoundedRectangle (std::min (p, cx), cy - 1.5f, std::abs (p - cx), 3.0f, 1.5f);
        }
    }
    else
    {
        g.setColour (tint (CONTROL_SLIDER_FILL));
        g.fillRoundedRectangle (fx, cy - 1.5f, juce::jlimit (0.0f, fw, sliderPos - fx), 3.0f, 1.5f);
    }
    // The inner disc is 2 smaller across, which leaves a ring 1 wide.
    g.setColour (tint (CONTROL_SLIDER_THUMB_OUTER));
    g.fillEllipse (sliderPos - 6.0f, cy - 6.0f, 12.0f, 12.0f);
    g.setColour (tint (CONTROL_SLIDER_THUMB_INNER));
    g.fillEllipse (sliderPos - 5.0f, cy - 5.0f, 10.0f, 10.0f);
}
