#pragma once

#include "ui/parameters/RelayedParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A slider bound to a parameter like the framework's slider attachment (a drag is one host gesture, the
// slider takes the parameter's mapping), through a relayed attachment: a host's automation on its audio
// thread reaches the slider without a lock there.
class RelayedSliderAttachment : private juce::Slider::Listener
{
public:
    RelayedSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~RelayedSliderAttachment() override;

    // Text conversions, double-click value and range of the parameter, given to the slider.
    static void takeParameterMapping (juce::Slider& target, juce::RangedAudioParameter& parameter);

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    RelayedParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (RelayedSliderAttachment)
};
