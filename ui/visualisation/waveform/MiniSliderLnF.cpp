/*
 * Draws a linear slider from back to front, with track, fill and thumb centred on the middle of
 * its height. It keeps no state: the fill mode, its centre and the enabled look are read from the
 * slider at each call, so one instance can serve sliders that fill differently.
 */
#include "ui/visualisation/waveform/MiniSliderLnF.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/waveform/AdaptTimelineCard.h"

#include <algorithm>

void MiniSliderLnF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                      juce::Slider::SliderStyle, juce::Slider& slider)
{
    namespace AT = TemplateConstantsV2::AdaptTimeline;
    // A disabled slider keeps its colours and only has their alpha scaled down, through the tint
    // used for each part.
    const auto m = slider.isEnabled() ? 1.0f : 0.45f;
    const auto tint = [m] (juce::Colour c) { return AdaptTimelineCard::scaledAlpha (c, m); };
    const auto fx = (float) x, fw = (float) width;
    const auto cy = (float) y + (float) height / 2.0f;

    g.setColour (tint (AT::CONTROL_SLIDER_TRACK));
    g.fillRoundedRectangle (fx, cy - 1.5f, fw, 3.0f, 1.5f);

    const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();
    const auto& props = slider.getProperties();
    // An empty range also takes the plain fill below, because the centre's position is found by
    // dividing by the range.
    if ((bool) props.getWithDefault ("centeredFill", false) && maximum > minimum)
    {
        const auto centre = (double) props.getWithDefault ("centerValue", minimum);
        const auto t = (float) std::clamp ((centre - minimum) / (maximum - minimum), 0.0, 1.0);
        // With a range of -12 to 12, centre 0 and a track from 0 to 100, the centre lies at 50; a
        // thumb at 25 gives a fill from 25 to 50 in the negative colour.
        const auto c = fx + t * fw;
        const auto q = std::clamp (sliderPos, fx, fx + fw);
        g.setColour (tint (AT::CONTROL_SLIDER_CENTER_LINE));
        g.fillRect (c - 0.75f, cy - 6.0f, 1.5f, 12.0f);
        // At the centre itself there is nothing to fill, and only the centre line marks it.
        if (q != c)
        {
            g.setColour (tint (q >= c ? AT::CONTROL_SLIDER_FILL : AT::CONTROL_SLIDER_NEGATIVE));
            g.fillRoundedRectangle (std::min (q, c), cy - 1.5f, std::abs (q - c), 3.0f, 1.5f);
        }
    }
    else
    {
        g.setColour (tint (AT::CONTROL_SLIDER_FILL));
        g.fillRoundedRectangle (fx, cy - 1.5f, std::clamp (sliderPos - fx, 0.0f, fw), 3.0f, 1.5f);
    }

    g.setColour (tint (AT::CONTROL_SLIDER_THUMB_OUTER));
    g.fillEllipse (sliderPos - 6.0f, cy - 6.0f, 12.0f, 12.0f);
    g.setColour (tint (AT::CONTROL_SLIDER_THUMB_INNER));
    g.fillEllipse (sliderPos - 5.0f, cy - 5.0f, 10.0f, 10.0f);
}
