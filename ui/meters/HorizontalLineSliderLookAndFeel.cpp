/*
 * Draws a slider as a faint line, tick marks and a thin thumb, lengthwise along either axis. The
 * static drawing takes the track and thumb height as arguments, so another look-and-feel can use
 * it without deriving from this class.
 */
#include "ui/meters/HorizontalLineSliderLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace TC = TemplateConstantsV2;

HorizontalLineSliderLookAndFeel::~HorizontalLineSliderLookAndFeel() = default;

void HorizontalLineSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                        float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawLineSlider (g, { (float) x, (float) y, (float) width, (float) height }, sliderPos, slider, 12.0f);
}

juce::Rectangle<float> HorizontalLineSliderLookAndFeel::thumbRectangle (juce::Rectangle<float> track, float sliderPos, bool horizontal,
                                                                        float horizontalThumbHeight)
{
    // The thumb is centred on the slider position: at 50 it covers 48.5 to 51.5. On an upright
    // slider it sticks out 2 px on both sides of the track.
    if (horizontal)
        return { sliderPos - 1.5f, track.getCentreY() - horizontalThumbHeight * 0.5f, 3.0f, horizontalThumbHeight };

    return { track.getX() - 2.0f, sliderPos - 1.5f, track.getWidth() + 4.0f, 3.0f };
}

void HorizontalLineSliderLookAndFeel::drawLineSlider (juce::Graphics& g, juce::Rectangle<float> track, float sliderPos,
                                                      const juce::Slider& slider, float horizontalThumbHeight)
{
    const auto horizontal = slider.isHorizontal();
    const auto thickness = horizontal ? track.getHeight() : track.getWidth();
    // A quarter of the thickness, at most 3 px: a track 8 px thick gets a 2 px line, one of 40 px
    // gets 3 px.
    const auto lineWidth = std::min (thickness * 0.25f, 3.0f);
    const auto centre = horizontal ? track.getCentreY() : track.getCentreX();
    const auto colour = TC::Text::PRIMARY;

    g.setColour (colour.withAlpha ((juce::uint8) 0x38));

    if (horizontal)
        g.fillRoundedRectangle (track.getX(), centre - lineWidth / 2.0f, track.getWidth(), lineWidth, 3.0f);
    else
        g.fillRoundedRectangle (centre - lineWidth / 2.0f, track.getY(), lineWidth, track.getHeight(), 3.0f);

    g.setColour (colour.withAlpha ((juce::uint8) 0x99));

    // Both ends count, hence eleven steps for ten intervals. Each tick covers 7 to 13 px from the
    // centre line, on either side. Upright sliders count from the bottom.
    for (int k = 0; k <= 10; ++k)
    {
        if (horizontal)
        {
            const auto p = track.getX() + (float) k * track.getWidth() / 10.0f;
            g.fillRect (p, centre + 7.0f, 1.0f, 6.0f);
            g.fillRect (p, centre - 13.0f, 1.0f, 6.0f);
        }
        else
        {
            const auto p = track.getBottom() - (float) k * track.getHeight() / 10.0f;
            g.fillRect (centre + 7.0f, p, 6.0f, 1.0f);
            g.fillRect (centre - 13.0f, p, 6.0f, 1.0f);
        }
    }

    // The property hides the thumb only; line and ticks are already drawn by now.
    if ((bool) slider.getProperties().getWithDefault ("hideSliderThumb", false))
        return;

    const auto thumb = thumbRectangle (track, sliderPos, horizontal, horizontalThumbHeight);
    // Fill and outline both use the tick colour still set above, so the order of these calls
    // matters.
    g.fillRoundedRectangle (thumb, 1.5f);

    juce::Path outline;
    outline.addRoundedRectangle (thumb, 1.5f);
    g.strokePath (outline, juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
