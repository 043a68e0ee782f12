#pragma once

#include "ui/parameters/RelayedParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Binds a slider to a parameter like the framework's slider attachment, with two differences: a value
// change that does not come from a drag (a value typed into a knob's label, a programmatic set) is
// written as one complete host gesture instead of a bare write, and a disabled slider never writes: its
// value snaps back to the parameter's.
class ParameterSliderAttachment : private juce::Slider::Listener
{
public:
    ParameterSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider);
    ~ParameterSliderAttachment() override;

private:
    void setSliderValue (float newDenormalisedValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::RangedAudioParameter& parameter;
    juce::Slider& slider;
    RelayedParameterAttachment attachment;
    bool ignoreCallbacks = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterSliderAttachment)
};
