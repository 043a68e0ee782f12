#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The compact slider of the adaptive timeline's control strip: a thin track, a fill from the left end or,
// with the slider property "centeredFill", from "centerValue" towards the value, and a round thumb.
class MiniSliderLnF : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};
