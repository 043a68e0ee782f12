#pragma once

#include "ui/widgets/AppDesLookAndFeel.h"

// The gain slider across a row meter: the column style turned on its side, with an upright thumb as tall
// as the slider allows, up to 26 px.
class HorizontalRowLineSliderLookAndFeel : public AppDesLookAndFeel
{
public:
    HorizontalRowLineSliderLookAndFeel() = default;
    ~HorizontalRowLineSliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
