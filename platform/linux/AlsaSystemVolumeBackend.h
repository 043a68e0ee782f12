#pragma once

#include "platform/SystemVolumeBackend.h"
#include "platform/linux/AlsaMixer.h"

#include <functional>

// The playback volume of a sound card, through the ALSA mixer. A device name is matched to the card whose
// name it starts with (the audio device manager names its devices "<card name>, <pcm name>"); any other
// name uses the "default" control device. The control is the one a desktop mixer shows for the output: the
// first of "Master", "PCM", "Speaker" and "Headphone" that has a playback volume.
class AlsaSystemVolumeBackend final : public SystemVolumeBackend
{
public:
    using MixerOpener = std::function<std::unique_ptr<AlsaMixer> (const juce::String& controlDevice)>;

    explicit AlsaSystemVolumeBackend (MixerOpener opener = AlsaMixer::open);

    bool isVolumeSettable (const juce::String& deviceName) override;
    float getVolume (const juce::String& deviceName) override;
    bool setVolume (const juce::String& deviceName, float volume) override;
    bool isMuted (const juce::String& deviceName) override;

    static constexpr const char* elementNames[] = { "Master", "PCM", "Speaker", "Headphone" };

    // The ALSA control device for a device name: "hw:<card>" for the first card it names, else "default".
    static juce::String controlDeviceFor (const juce::String& deviceName);

    static bool deviceNameMatchesCard (const juce::String& deviceName, const juce::String& cardName);

    // Slider position (0..1) and level in hundredths of a dB on a control's dB range, as desktop mixers
    // map them: linear in dB over a range of 24 dB or less; over a wider one the position is the cube root
    // of the amplitude, scaled so the range's floor (unless it is the mute value) sits at 0.
    static double positionForDb (long db, long low, long high);
    static long dbForPosition (double position, long low, long high);

private:
    struct Control;
    Control open (const juce::String& deviceName) const;

    MixerOpener opener;
};
