#include "ui/controls/ParameterSliderAttachment.h"

ParameterSliderAttachment::ParameterSliderAttachment (juce::RangedAudioParameter& param, juce::Slider& s)
    : parameter (param),
      slider (s),
      attachment (param, [this] (float f) { setSliderValue (f); })
{
    slider.valueFromTextFunction = [&param] (const juce::String& text) { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    slider.textFromValueFunction = [&param] (double value) { return param.getText (param.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, param.convertFrom0to1 (param.getDefaultValue()));

    // The slider keeps the parameter's own mapping (skew, step, custom conversions), re-based on whatever
    // range start and end it is given.
    const auto range = param.getNormalisableRange();
    const auto rebased = [range] (double start, double end)
    {
        auto r = range;
        r.start = (float) start;
        r.end = (float) end;
        return r;
    };

    juce::NormalisableRange<double> sliderRange { (double) range.start,
                                                  (double) range.end,
                                                  [rebased] (double s0, double e0, double v) { return (double) rebased (s0, e0).convertFrom0to1 ((float) v); },
                                                  [rebased] (double s0, double e0, double v) { return (double) rebased (s0, e0).convertTo0to1 ((float) v); },
                                                  [rebased] (double s0, double e0, double v) { return (double) rebased (s0, e0).snapToLegalValue ((float) v); } };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    attachment.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

ParameterSliderAttachment::~ParameterSliderAttachment()
{
    slider.removeListener (this);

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
