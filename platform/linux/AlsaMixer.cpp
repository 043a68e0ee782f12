/*
 * Reaches a sound card's playback controls by name through ALSA's simple element API. Each request
 * looks its element up again and passes on only one that is active and has what the request needs,
 * so no element pointer outlives a call. Library errors never leave this code as codes: they
 * become false, or null from open().
 */
#include "platform/linux/AlsaMixer.h"

#include <alsa/asoundlib.h>

namespace
{
constexpr auto firstChannel = SND_MIXER_SCHN_FRONT_LEFT; // also the channel of a mono control

void ignoreLibraryError (const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound card is a normal case here; the library would print each failed open.
void silenceLibraryErrors()
{
    // A static local, so the handler is installed once, on the first open, even if several threads
    // get here together. The handler is the library's global one: it quiets messages from other
    // ALSA calls in the process too.
    static const bool silenced = [] { return snd_lib_error_set_handler (ignoreLibraryError) == 0; }();
    juce::ignoreUnused (silenced);
}

class SystemMixer final : public AlsaMixer
{
public:
    // Takes over the opened handle, which the destructor closes; nobody else may close it.
    explicit SystemMixer (snd_mixer_t* opened) : mixer (opened) {}
    ~SystemMixer() override { snd_mixer_close (mixer); }

    bool getRawRange (const juce::String& name, long& low, long& high) const override
    {
        auto* e = playbackVolume (name);
        return e != nullptr && snd_mixer_selem_get_playback_volume_range (e, &low, &high) == 0;
    }

    bool getRaw (const juce::String& name, long& value) const override
    {
        auto* e = playbackVolume (name);
        return e != nullptr && snd_mixer_selem_get_playback_volume (e, firstChannel, &value) == 0;
    }

    bool setRaw (const juce::String& name, long value) override
    {
        auto* e = playbackVolume (name);
        return e != nullptr && snd_mixer_selem_set_playback_volume_all (e, value) == 0;
    }

    bool getDbRange (const juce::String& name, long& low, long& high) const override
    {
        auto* e = playbackVolume (name);
        // A range without width counts as no dB scale, so a caller that gets true may divide by
        // high - low.
        return e != nullptr && snd_mixer_selem_get_playback_dB_range (e, &low, &high) == 0 && high > low;
    }

    bool getDb (const juce::String& name, long& value) const override
    {
        auto* e = playbackVolume (name);
        return e != nullptr && snd_mixer_selem_get_playback_dB (e, firstChannel, &value) == 0;
    }

    bool setDb (const juce::String& name, long value, int direction) override
    {
        auto* e = playbackVolume (name);
        return e != nullptr && snd_mixer_selem_set_playback_dB_all (e, value, direction) == 0;
    }

    bool getSwitch (const juce::String& name, bool& on) const override
    {
        auto* e = find (name);
        int state = 1;

        // `on` is written only on success; on false the caller's own starting value stands.
        if (e == nullptr || ! snd_mixer_selem_has_playback_switch (e)
            || snd_mixer_selem_get_playback_switch (e, firstChannel, &state) < 0)
            return false;

        on = state != 0;
        return true;
    }

private:
    snd_mixer_elem_t* find (const juce::String& name) const
    {
        // The id is just a search key and is freed straight after the lookup. The element found
        // belongs to the mixer: it is not freed here and is valid only while the mixer stays open.
        snd_mixer_selem_id_t* id = nullptr;

        if (snd_mixer_selem_id_malloc (&id) < 0)
            return nullptr;

        snd_mixer_selem_id_set_index (id, 0);
        snd_mixer_selem_id_set_name (id, name.toRawUTF8());
        auto* element = snd_mixer_find_selem (mixer, id);
        snd_mixer_selem_id_free (id);
        return element != nullptr && snd_mixer_selem_is_active (element) ? element : nullptr;
    }

    snd_mixer_elem_t* playbackVolume (const juce::String& name) const
    {
        auto* e = find (name);
        return e != nullptr && snd_mixer_selem_has_playback_volume (e) ? e : nullptr;
    }

    snd_mixer_t* mixer;

    JUCE_DECLARE_NON_COPYABLE (SystemMixer)
};
} // namespace

std::unique_ptr<AlsaMixer> AlsaMixer::open (const juce::String& controlDevice)
{
    silenceLibraryErrors();
    snd_mixer_t* mixer = nullptr;

    if (snd_mixer_open (&mixer, 0) < 0)
        return nullptr;

    // The order matters: the card is attached, the simple element class registered, and only the
    // load fills in the elements that find() searches. A failure at any step closes the handle
    // here, as no SystemMixer owns it yet.
    if (snd_mixer_attach (mixer, controlDevice.toRawUTF8()) < 0
        || snd_mixer_selem_register (mixer, nullptr, nullptr) < 0
        || snd_mixer_load (mixer) < 0)
    {
        snd_mixer_close (mixer);
        return nullptr;
    }

    return std::make_unique<SystemMixer> (mixer);
}
