/*
 * Sends edits to the host between one gesture begin and one matching end, using a flag to pair
 * them; without a parameter every call does nothing.
 */
#include "ui/visualisation/waveform/StripParameterEdit.h"

void StripParameterEdit::write (float value)
{
    if (parameter == nullptr)
        return;
    if (! inGesture)
    {
        parameter->beginChangeGesture();
        inGesture = true;
    }
    // The host takes a normalised value, so the parameter's own range converts it first.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void StripParameterEdit::release()
{
    if (parameter != nullptr && inGesture)
        parameter->endChangeGesture();
    // Clearing the flag makes a second release, such as the destructor's, harmless.
    inGesture = false;
}

void StripParameterEdit::writeOnce (float value)
{
    write (value);
    release();
}
