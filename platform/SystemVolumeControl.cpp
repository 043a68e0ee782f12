/*
 * Passes volume and mute calls on to one process-wide backend, together with the stored device
 * name. The backend is created at the first call that needs it, unless setBackend() has put one in
 * place.
 */
#include "platform/SystemVolumeControl.h"

#include <cmath>

namespace
{
juce::String& targetDeviceName()
{
    static juce::String name;
    return name;
}

std::unique_ptr<SystemVolumeBackend>& installedBackend()
{
    static std::unique_ptr<SystemVolumeBackend> backend;
    return backend;
}
} // namespace

void SystemVolumeControl::setTargetDeviceName (const juce::String& deviceName)
{
    targetDeviceName() = deviceName;
}

bool SystemVolumeControl::isVolumeSettable()
{
    return backend().isVolumeSettable (targetDeviceName());
}

float SystemVolumeControl::getVolume()
{
    return backend().getVolume (targetDeviceName());
}

void SystemVolumeControl::setVolume (float volume)
{
    // The finite test has to come first: NaN fails both comparisons of the clamp and would pass
    // through it. A volume of 1.5 is written as 1.0.
    if (std::isfinite (volume) && backend().isVolumeSettable (targetDeviceName()))
        backend().setVolume (targetDeviceName(), juce::jlimit (0.0f, 1.0f, volume));
}

bool SystemVolumeControl::isMuted()
{
    return backend().isMuted (targetDeviceName());
}

std::unique_ptr<SystemVolumeBackend> SystemVolumeControl::setBackend (std::unique_ptr<SystemVolumeBackend> newBackend)
{
    // The result is null if no backend existed yet. Installing null makes the next call create the
    // system's own.
    auto previous = std::move (installedBackend());
    installedBackend() = std::move (newBackend);
    return previous;
}

SystemVolumeBackend& SystemVolumeControl::backend()
{
    auto& installed = installedBackend();

    if (installed == nullptr)
        installed = SystemVolumeBackend::createForSystem();

    return *installed;
}
