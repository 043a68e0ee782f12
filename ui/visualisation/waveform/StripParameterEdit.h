#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A user's edit of one strip parameter as one host change gesture: the gesture begins with the first
// write and ends on release (a slider drag), or brackets a single write (a drop-down choice). Only edits
// write; showing a value never does.
class StripParameterEdit
{
public:
    explicit StripParameterEdit (juce::RangedAudioParameter* parameterToEdit) : parameter (parameterToEdit) {}
    ~StripParameterEdit() { release(); }

    // Writes a value in the parameter's own units, opening the gesture on the first write.
    void write (float value);
    // Ends the gesture, if one is open.
    void release();
    // One complete gesture around one write.
    void writeOnce (float value);

    bool isInGesture() const noexcept { return inGesture; }

private:
    juce::RangedAudioParameter* parameter = nullptr;
    bool inGesture = false;
};
