#pragma once

#include "platform/SystemVolumeBackend.h"

// The master playback control of a sound card, through the ALSA mixer. A device name is matched to the
// card whose name it starts with (the audio device manager names its devices "<card name>, <pcm name>");
// any other name uses the "default" control device.
class AlsaSystemVolumeBackend final : public SystemVolumeBackend
{
public:
    bool isVolumeSettable (const juce::String& deviceName) override;
    float getVolume (const juce::String& deviceName) override;
    bool setVolume (const juce::String& deviceName, float volume) override;
    bool isMuted (const juce::String& deviceName) override;

    // The ALSA control device for a device name: "hw:<card>" for the first card it names, else "default".
    static juce::String controlDeviceFor (const juce::String& deviceName);

    static bool deviceNameMatchesCard (const juce::String& deviceName, const juce::String& cardName);
};
