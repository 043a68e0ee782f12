#pragma once

#include "platform/SystemVolumeBackend.h"

#include <map>

// An in-memory mixer: named output devices, one of them the default. A name that is not listed falls
// back to the default device; with no default device nothing is settable.
class FakeSystemVolumeBackend final : public SystemVolumeBackend
{
public:
    struct Device
    {
        float volume = 0.5f;
        bool settable = true;
        bool muted = false;
        int writes = 0;
        bool readable = false; // a volume that cannot be set can still be read
    };

    std::map<juce::String, Device> devices;
    juce::String defaultDevice;

    Device* find (const juce::String& deviceName)
    {
        if (auto it = devices.find (deviceName); deviceName.isNotEmpty() && it != devices.end())
            return &it->second;

        if (auto it = devices.find (defaultDevice); defaultDevice.isNotEmpty() && it != devices.end())
            return &it->second;

        return nullptr;
    }

    bool isVolumeSettable (const juce::String& deviceName) override
    {
        auto* device = find (deviceName);
        return device != nullptr && device->settable;
    }

    float getVolume (const juce::String& deviceName) override
    {
        auto* device = find (deviceName);
        return device != nullptr && (device->settable || device->readable) ? device->volume : 0.0f;
    }

    bool setVolume (const juce::String& deviceName, float volume) override
    {
        auto* device = find (deviceName);

        if (device == nullptr || ! device->settable)
            return false;

        device->volume = volume;
        ++device->writes;
        return true;
    }

    bool isMuted (const juce::String& deviceName) override
    {
        auto* device = find (deviceName);
        return device != nullptr && device->muted;
    }
};
