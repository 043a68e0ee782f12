#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the spectrogram's view-control sliders: a thin track, a fill from the left end or, with the
// slider property "centeredFill", from "centerValue" in either direction with a centre tick, and a round
// thumb. A disabled slider is drawn at 45 % of every colour's alpha.
class MiniSliderLnF : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
