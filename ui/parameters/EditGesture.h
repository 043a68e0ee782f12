#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The host change gestures of one mouse drag that writes parameters directly (no attachment): a
// parameter's gesture begins the first time the drag writes it and every begun gesture ends with the
// drag, so a press and release without movement tells the host nothing.
class EditGesture
{
public:
    EditGesture() = default;
    ~EditGesture() { end(); }

    // Writes a normalised value as part of the drag; a value equal to the current one is not written.
    void write (juce::RangedAudioParameter& parameter, float normalisedValue);

    // Ends the gesture of every parameter the drag wrote.
    void end();

    bool isActive() const noexcept { return ! begun.empty(); }

    // One click's write: begin, set and end, or nothing when the value is already there.
    static void writeCompleteChange (juce::RangedAudioParameter& parameter, float normalisedValue);

private:
    std::vector<juce::RangedAudioParameter*> begun;

    JUCE_DECLARE_NON_COPYABLE (EditGesture)
};
