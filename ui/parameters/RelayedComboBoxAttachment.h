#pragma once

#include "ui/parameters/RelayedParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A combo box bound to a parameter like the framework's combo box attachment, through a relayed
// attachment: a host's automation on its audio thread reaches the box without a lock there.
class RelayedComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    RelayedComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::ComboBox& comboBox);
    ~RelayedComboBoxAttachment() override;

private:
    void setValue (float newValue);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    juce::RangedAudioParameter& parameter;
    RelayedParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (RelayedComboBoxAttachment)
};
