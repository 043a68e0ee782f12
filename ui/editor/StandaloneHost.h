#pragma once

#include "ui/bars/InputMuteSwitch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// What the desktop application's window offers the editor it shows: the input mute and the content of the
// audio settings drawer. The window hands itself to the editor once the editor is built; a plug-in host
// offers neither, so the plug-in has no audio settings drawer.
class StandaloneHost : public InputMuteSwitch
{
public:
    // The content of the audio settings drawer, which the editor slides in and out.
    class AudioSettingsContent : public juce::Component
    {
    public:
        // The editor calls these when it starts showing and when it hides the drawer; any thread.
        virtual void prepareToShow() = 0;
        virtual void prepareToHide() = 0;

        // Set by the editor; the content's close button calls it.
        std::function<void()> onCloseRequested;
    };

    virtual std::unique_ptr<AudioSettingsContent> createAudioSettingsContent (juce::AudioProcessorValueTreeState& state) = 0;
};
