#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Volume and mute of one system output device. The device is named as the audio device manager names
// it; an empty name, or a name the system does not know, means the system's default output. A system
// without a mixer reports the volume as not settable, 0.0 and not muted, and writes nothing.
class SystemVolumeBackend
{
public:
    virtual ~SystemVolumeBackend() = default;

    virtual bool isVolumeSettable (const juce::String& deviceName) = 0;

    // 0.0 (silent) to 1.0 (full); 0.0 when the volume cannot be read.
    virtual float getVolume (const juce::String& deviceName) = 0;

    // Expects a value already limited to 0.0..1.0. Returns false when nothing was written.
    virtual bool setVolume (const juce::String& deviceName, float volume) = 0;

    // False when the mute state cannot be read.
    virtual bool isMuted (const juce::String& deviceName) = 0;

    // The mixer of this system.
    static std::unique_ptr<SystemVolumeBackend> createForSystem();
};
