/*
 * Turns a volume position from 0 to 1 into the setting of one mixer element, and back. Each
 * request opens the mixer of the device's card through the opener, takes the first element that
 * fits and lets both go when it returns. The dB scale is preferred, with raw steps as the
 * fallback. positionForDb and dbForPosition undo each other and have to change together, or a
 * volume just set would read back as a different position.
 */
#include "platform/linux/AlsaSystemVolumeBackend.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr long muteDb = -9999999;       // the library's value for a step that mutes
constexpr long linearDbSpan = 2400;     // ranges up to 24 dB are mapped linearly in dB

// 1 at the top of the range; the cube of it is the amplitude relative to the top.
double cubeRootOfAmplitude (long db, long high)
{
    // Values are hundredths of a dB, so amplitude is 10^(d/2000) and its cube root 10^(d/6000): 60
    // dB below the top gives 0.1.
    return std::pow (10.0, (double) (db - high) / 6000.0);
}
} // namespace

// The mixer of one device with the element that carries its volume (none where nothing fits).
struct AlsaSystemVolumeBackend::Control
{
    std::unique_ptr<AlsaMixer> mixer;
    juce::String element;
    long rawLow = 0, rawHigh = 0;

    bool hasVolume() const { return element.isNotEmpty(); }

    // Only valid after hasVolume() is true, since the mixer may be null otherwise.
    bool dbRange (long& low, long& high) const { return mixer->getDbRange (element, low, high); }
};

AlsaSystemVolumeBackend::AlsaSystemVolumeBackend (MixerOpener mixerOpener) : opener (std::move (mixerOpener)) {}

AlsaSystemVolumeBackend::Control AlsaSystemVolumeBackend::open (const juce::String& deviceName) const
{
    Control control;
    control.mixer = opener (controlDeviceFor (deviceName));

    if (control.mixer == nullptr)
        return control;

    // The order of elementNames is the preference. Requiring high > low skips elements with a
    // single step and keeps the division in getVolume() away from zero.
    for (const auto* name : elementNames)
    {
        long low = 0, high = 0;

        if (control.mixer->getRawRange (name, low, high) && high > low)
        {
            control.element = name;
            control.rawLow = low;
            control.rawHigh = high;
            break;
        }
    }

    return control;
}

double AlsaSystemVolumeBackend::positionForDb (long db, long low, long high)
{
    if (high <= low)
        return 0.0;

    // For a range of -2400 to 0, a value of -600 gives 1800 / 2400 = 0.75.
    if (high - low <= linearDbSpan)
        return juce::jlimit (0.0, 1.0, (double) (db - low) / (double) (high - low));

    auto position = cubeRootOfAmplitude (db, high);

    // A floor that still sounds is stretched down to position 0. With -6000 to 0 the floor's root
    // is 0.1, so -3000 (root 0.316) becomes 0.216 / 0.9 = 0.24. A muting floor needs no shift, its
    // root being 0 already.
    if (low != muteDb)
    {
        const auto atFloor = cubeRootOfAmplitude (low, high);
        position = (position - atFloor) / (1.0 - atFloor);
    }

    return juce::jlimit (0.0, 1.0, position);
}

long AlsaSystemVolumeBackend::dbForPosition (double position, long low, long high)
{
    position = juce::jlimit (0.0, 1.0, position);

    if (high - low <= linearDbSpan)
        return low + std::lround (position * (double) (high - low));

    if (low != muteDb)
    {
        const auto atFloor = cubeRootOfAmplitude (low, high);
        position = position * (1.0 - atFloor) + atFloor;
    }

    // Position 0 over a muting floor stops here, because log10 (0) is minus infinity and cannot be
    // rounded.
    if (position <= 0.0)
        return low;

    // With high at 0 and a muting floor, 0.5 gives 6000 * log10 (0.5), about -1806, or 18 dB below
    // the top.
    return juce::jlimit (low, high, high + std::lround (6000.0 * std::log10 (position)));
}

bool AlsaSystemVolumeBackend::deviceNameMatchesCard (const juce::String& deviceName, const juce::String& cardName)
{
    // The comma keeps a card "USB" from matching a device "USB 2, Out", while "USB, Out" still
    // fits.
    return cardName.isNotEmpty() && (deviceName == cardName || deviceName.startsWith (cardName + ","));
}

juce::String AlsaSystemVolumeBackend::controlDeviceFor (const juce::String& deviceName)
{
    if (deviceName.isEmpty())
        return "default";

    // Starting from -1 asks for the first card, and the library sets -1 again after the last. Of
    // two cards with the same name, the one found first wins.
    for (int card = -1; snd_card_next (&card) == 0 && card >= 0;)
    {
        char* name = nullptr;

        if (snd_card_get_name (card, &name) < 0 || name == nullptr)
            continue;

        const auto matches = deviceNameMatchesCard (deviceName, juce::String::fromUTF8 (name));
        // The library allocated the name for the caller, so it is released before either way out
        // of the loop body.
        std::free (name);

        if (matches)
            return "hw:" + juce::String (card);
    }

    return "default";
}

bool AlsaSystemVolumeBackend::isVolumeSettable (const juce::String& deviceName)
{
    return open (deviceName).hasVolume();
}

float AlsaSystemVolumeBackend::getVolume (const juce::String& deviceName)
{
    const auto control = open (deviceName);

    if (! control.hasVolume())
        return 0.0f;

    long low = 0, high = 0, value = 0;

    // Once there is a dB range, a failed reading gives 0 and does not fall back to raw steps.
    if (control.dbRange (low, high))
        return control.mixer->getDb (control.element, value) ? (float) positionForDb (value, low, high) : 0.0f;

    if (! control.mixer->getRaw (control.element, value))
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, (float) (value - control.rawLow) / (float) (control.rawHigh - control.rawLow));
}

bool AlsaSystemVolumeBackend::setVolume (const juce::String& deviceName, float volume)
{
    const auto control = open (deviceName);

    if (! control.hasVolume())
        return false;

    long low = 0, high = 0;

    // Rounded up to the card's next step, so a slider above silence never lands on the mute step.
    if (control.dbRange (low, high))
        return control.mixer->setDb (control.element, dbForPosition (volume, low, high), 1);

    // Raw steps are spread evenly: for 10 to 50, a volume of 0.25 sets 20.
    const auto span = (double) (control.rawHigh - control.rawLow);
    return control.mixer->setRaw (control.element, control.rawLow + std::lround ((double) volume * span));
}

bool AlsaSystemVolumeBackend::isMuted (const juce::String& deviceName)
{
    const auto control = open (deviceName);
    bool on = true;
    // An element without a switch counts as not muted. hasVolume() comes first because it also
    // rules out a null mixer.
    return control.hasVolume() && control.mixer->getSwitch (control.element, on) && ! on;
}

std::unique_ptr<SystemVolumeBackend> SystemVolumeBackend::createForSystem()
{
    return std::make_unique<AlsaSystemVolumeBackend>();
}
