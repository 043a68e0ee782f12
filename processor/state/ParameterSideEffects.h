#pragma once

#include "processor/state/ChainRequests.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// What a parameter change asks of the rest of the processor besides its value-record store. Runs on the
// thread that set the parameter, which for host automation can be the audio thread: it only raises the
// atomic requests of ChainRequests, never allocates, locks or touches audio-thread state.
class ParameterSideEffects
{
public:
    // levelingSessionArmed: the chain starts an input-leveling analysis session when it finds it set.
    ParameterSideEffects (juce::AudioProcessorValueTreeState& parameters, ChainRequests& requests,
                          std::atomic<bool>& levelingSessionArmed);

    enum class FollowUp
    {
        none,
        returnForceResetToOff   // "force_reset" was pressed: set it back to 0 on the message thread
    };

    // Raises the requests of one changed parameter, newValue in the parameter's own range. Every change
    // raises the parameter refresh except a "force_reset" press.
    FollowUp apply (const juce::String& parameterId, float newValue, double sampleRate) noexcept;

private:
    void requestReset (bool hard) noexcept;
    bool isOn (const std::atomic<float>* value) const noexcept { return value != nullptr && value->load() > 0.5f; }

    ChainRequests& requests;
    std::atomic<bool>& levelingSessionArmed;
    const std::atomic<float>* resetLevel = nullptr;
    const std::atomic<float>* inputLevelingEnabled = nullptr;
};
