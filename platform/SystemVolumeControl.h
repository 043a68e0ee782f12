#pragma once

#include "platform/SystemVolumeBackend.h"

// The system volume and mute of the output device the application plays through. The device is looked
// up again on every call, so a device that comes, goes or becomes the default is followed at once.
// Message thread only.
class SystemVolumeControl
{
public:
    // The output device of the application's audio device setup; empty selects the system default.
    static void setTargetDeviceName (const juce::String& deviceName);

    static bool isVolumeSettable();
    static float getVolume();
    static void setVolume (float volume);
    static bool isMuted();

    // Replaces the mixer the operations go through and returns the previous one (tests use a fake).
    static std::unique_ptr<SystemVolumeBackend> setBackend (std::unique_ptr<SystemVolumeBackend> newBackend);

private:
    static SystemVolumeBackend& backend();
};
