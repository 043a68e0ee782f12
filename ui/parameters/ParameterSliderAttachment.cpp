/*
 * Moves values both ways between a slider and its parameter. Updates from the parameter run under
 * ignoreCallbacks, so the slider's synchronous notification is not written back, and the dragging
 * flag decides how the slider's own changes are written.
 */
#include "ui/parameters/ParameterSliderAttachment.h"

#include "ui/parameters/RelayedSliderAttachment.h"

ParameterSliderAttachment::ParameterSliderAttachment (juce::RangedAudioParameter& param, juce::Slider& s)
    : parameter (param),
      slider (s),
      attachment (param, [this] (float f) { setSliderValue (f); })
{
    // The range has to be in place first, as the slider limits the initial value to the range it
    // has.
    RelayedSliderAttachment::takeParameterMapping (slider, param);
    attachment.sendInitialUpdate();
    // Runs the slider's own hook even if the initial value equals the old one, when setValue()
    // notifies nobody.
    slider.valueChanged();
    slider.addListener (this);
}

ParameterSliderAttachment::~ParameterSliderAttachment()
{
    slider.removeListener (this);

    // A slider removed in mid-drag still closes the gesture the host was told about.
    if (dragging)
        attachment.endGesture();
}

void ParameterSliderAttachment::setSliderValue (float newDenormalisedValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (newDenormalisedValue, juce::sendNotificationSync);
}

void ParameterSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks)
        return;

    if (! slider.isEnabled())
    {
        setSliderValue (parameter.convertFrom0to1 (parameter.getValue()));
        return;
    }

    if (dragging)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
    else
        attachment.setValueAsCompleteGesture ((float) slider.getValue());
}

void ParameterSliderAttachment::sliderDragStarted (juce::Slider*)
{
    if (dragging)
        return;

    dragging = true;
    attachment.beginGesture();
}

void ParameterSliderAttachment::sliderDragEnded (juce::Slider*)
{
    if (! dragging)
        return;

    dragging = false;
    attachment.endGesture();
}
