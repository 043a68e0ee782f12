#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The thin zoom and position sliders of the test panel: a 3 px track, its fill up to the thumb and a small
// two-tone disc, all dimmed while the slider is disabled.
class ReserveSliderLnF : public juce::LookAndFeel_V4
{
public:
    static float dimFactor (const juce::Slider& slider) { return slider.isEnabled() ? 1.0f : 0.45f; }

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
