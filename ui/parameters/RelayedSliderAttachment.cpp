/*
 * Gives a slider its parameter's text conversion, default and range, then keeps the two values in
 * step. Parameter changes reach the slider with ignoreCallbacks set; the slider's own changes go
 * out as part of the gesture that the drag callbacks open and close.
 */
#include "ui/parameters/RelayedSliderAttachment.h"

RelayedSliderAttachment::RelayedSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& s)
    : slider (s), attachment (*state.getParameter (parameterId), [this] (float f) { setValue (f); }, state.undoManager)
{
    // Comes before the initial update, which would otherwise be limited to the slider's previous
    // range.
    takeParameterMapping (slider, *state.getParameter (parameterId));
    attachment.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

// The text functions hold a reference to the parameter and stay in the slider after an attachment
// is gone, so the parameter must outlive their use.
void RelayedSliderAttachment::takeParameterMapping (juce::Slider& target, juce::RangedAudioParameter& param)
{
    target.valueFromTextFunction = [&param] (const juce::String& text) { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    target.textFromValueFunction = [&param] (double value) { return param.getText (param.convertTo0to1 ((float) value), 0); };
    target.setDoubleClickReturnValue (true, param.convertFrom0to1 (param.getDefaultValue()));

    // The slider keeps the parameter's own mapping (skew, step, custom conversions), re-based on whatever
    // range start and end it is given.
    const auto range = param.getNormalisableRange();
    // Works on a copy, so the parameter's range stays as it is. For a linear range of 0 to 10
    // re-based on 0 to 20, a proportion of 0.5 gives 10 instead of 5.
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
    // The conversion functions above already apply step and skew. These fields do not apply them
    // again; they let the slider read them, for instance to choose its decimal places.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    target.setNormalisableRange (sliderRange);
}

RelayedSliderAttachment::~RelayedSliderAttachment()
{
    slider.removeListener (this);
}

void RelayedSliderAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void RelayedSliderAttachment::sliderValueChanged (juce::Slider*)
{
    // Opens no gesture itself: during a drag sliderDragStarted() has done so, and any other change
    // is a bare write.
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}
