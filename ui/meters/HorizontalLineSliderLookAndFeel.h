#pragma once

#include "ui/widgets/AppDesLookAndFeel.h"

// The gain slider beside a column meter: a faint line with eleven tick pairs and a small bar thumb, all in
// the primary text colour. Only linear sliders are drawn here; the rest is the application look.
class HorizontalLineSliderLookAndFeel : public AppDesLookAndFeel
{
public:
    HorizontalLineSliderLookAndFeel() = default;
    ~HorizontalLineSliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    // The drawing both line styles share; they differ only in the thumb height on a horizontal slider.
    static void drawLineSlider (juce::Graphics&, juce::Rectangle<float> track, float sliderPos, const juce::Slider&,
                                float horizontalThumbHeight);

    // The thumb for a track, a thumb position and an orientation.
    static juce::Rectangle<float> thumbRectangle (juce::Rectangle<float> track, float sliderPos, bool horizontal,
                                                  float horizontalThumbHeight);
};
