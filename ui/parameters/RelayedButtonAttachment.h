#pragma once

#include "ui/parameters/RelayedParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A toggle button bound to a parameter like the framework's button attachment, through a relayed
// attachment: a host's automation on its audio thread reaches the button without a lock there.
class RelayedButtonAttachment : private juce::Button::Listener
{
public:
    RelayedButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
    ~RelayedButtonAttachment() override;

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    RelayedParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (RelayedButtonAttachment)
};
