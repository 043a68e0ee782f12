#include "platform/linux/AlsaSystemVolumeBackend.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr auto frontLeft = SND_MIXER_SCHN_FRONT_LEFT; // also the channel of a mono control

void ignoreLibraryError (const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound card is a normal case here; the library would print each failed open.
void silenceLibraryErrors()
{
    static const bool silenced = [] { return snd_lib_error_set_handler (ignoreLibraryError) == 0; }();
    juce::ignoreUnused (silenced);
}

// One opened mixer with its master playback element; closed when it goes out of scope.
class MasterControl
{
public:
    explicit MasterControl (const juce::String& controlDevice)
    {
        silenceLibraryErrors();

        if (snd_mixer_open (&mixer, 0) < 0)
        {
            mixer = nullptr;
            return;
        }

        if (snd_mixer_attach (mixer, controlDevice.toRawUTF8()) < 0
            || snd_mixer_selem_register (mixer, nullptr, nullptr) < 0
            || snd_mixer_load (mixer) < 0)
            return;

        snd_mixer_selem_id_t* id = nullptr;

        if (snd_mixer_selem_id_malloc (&id) < 0)
            return;

        snd_mixer_selem_id_set_index (id, 0);
        snd_mixer_selem_id_set_name (id, "Master");
        element = snd_mixer_find_selem (mixer, id);
        snd_mixer_selem_id_free (id);

        if (element != nullptr && ! snd_mixer_selem_is_active (element))
            element = nullptr;
    }

    ~MasterControl()
    {
        if (mixer != nullptr)
            snd_mixer_close (mixer);
    }

    bool hasVolume() const
    {
        long low = 0, high = 0;
        return element != nullptr
            && snd_mixer_selem_has_playback_volume (element)
            && snd_mixer_selem_get_playback_volume_range (element, &low, &high) == 0
            && high > low;
    }

    float getVolume() const
    {
        long low = 0, high = 0, value = 0;

        if (! hasVolume()
            || snd_mixer_selem_get_playback_volume_range (element, &low, &high) < 0
            || snd_mixer_selem_get_playback_volume (element, frontLeft, &value) < 0)
            return 0.0f;

        return juce::jlimit (0.0f, 1.0f, (float) (value - low) / (float) (high - low));
    }

    bool setVolume (float volume)
    {
        long low = 0, high = 0;

        if (! hasVolume() || snd_mixer_selem_get_playback_volume_range (element, &low, &high) < 0)
            return false;

        const auto value = low + std::lround ((double) volume * (double) (high - low));
        return snd_mixer_selem_set_playback_volume_all (element, value) == 0;
    }

    bool isMuted() const
    {
        int on = 1;
        return element != nullptr
            && snd_mixer_selem_has_playback_switch (element)
            && snd_mixer_selem_get_playback_switch (element, frontLeft, &on) == 0
            && on == 0;
    }

private:
    snd_mixer_t* mixer = nullptr;
    snd_mixer_elem_t* element = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MasterControl)
};
} // namespace

bool AlsaSystemVolumeBackend::deviceNameMatchesCard (const juce::String& deviceName, const juce::String& cardName)
{
    return cardName.isNotEmpty() && (deviceName == cardName || deviceName.startsWith (cardName + ","));
}

juce::String AlsaSystemVolumeBackend::controlDeviceFor (const juce::String& deviceName)
{
    if (deviceName.isEmpty())
        return "default";

    for (int card = -1; snd_card_next (&card) == 0 && card >= 0;)
    {
        char* name = nullptr;

        if (snd_card_get_name (card, &name) < 0 || name == nullptr)
            continue;

        const auto matches = deviceNameMatchesCard (deviceName, juce::String::fromUTF8 (name));
        std::free (name);

        if (matches)
            return "hw:" + juce::String (card);
    }

    return "default";
}

bool AlsaSystemVolumeBackend::isVolumeSettable (const juce::String& deviceName)
{
    return MasterControl (controlDeviceFor (deviceName)).hasVolume();
}

float AlsaSystemVolumeBackend::getVolume (const juce::String& deviceName)
{
    return MasterControl (controlDeviceFor (deviceName)).getVolume();
}

bool AlsaSystemVolumeBackend::setVolume (const juce::String& deviceName, float volume)
{
    return MasterControl (controlDeviceFor (deviceName)).setVolume (volume);
}

bool AlsaSystemVolumeBackend::isMuted (const juce::String& deviceName)
{
    return MasterControl (controlDeviceFor (deviceName)).isMuted();
}

std::unique_ptr<SystemVolumeBackend> SystemVolumeBackend::createForSystem()
{
    return std::make_unique<AlsaSystemVolumeBackend>();
}
