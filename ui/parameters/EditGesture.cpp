/*
 * Tracks the parameters a drag has written, so that each opens its host gesture once, ahead of its
 * first value. The destructor calls end() too, which closes gestures a drag left open.
 */
#include "ui/parameters/EditGesture.h"

#include <algorithm>

void EditGesture::write (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    if (juce::approximatelyEqual (parameter.getValue(), normalisedValue))
        return;

    if (std::find (begun.begin(), begun.end(), &parameter) == begun.end())
    {
        // A parameter already listed has its gesture open, so later writes only set the value.
        begun.push_back (&parameter);
        parameter.beginChangeGesture();
    }

    parameter.setValueNotifyingHost (normalisedValue);
}

void EditGesture::end()
{
    for (auto* parameter : begun)
        parameter->endChangeGesture();

    begun.clear();
}

void EditGesture::writeCompleteChange (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    if (juce::approximatelyEqual (parameter.getValue(), normalisedValue))
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
