#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// One opened ALSA mixer, reduced to what the output volume needs: the playback volume and switch of its
// simple elements, by name (index 0, active elements only). The backend works through it, so its choice
// of element and its volume mapping can run against a mixer of a test's own.
class AlsaMixer
{
public:
    virtual ~AlsaMixer() = default;

    // The raw volume steps of an element with a playback volume; false for a missing element or one
    // without a playback volume.
    virtual bool getRawRange (const juce::String& element, long& low, long& high) const = 0;
    virtual bool getRaw (const juce::String& element, long& value) const = 0;   // the first channel
    virtual bool setRaw (const juce::String& element, long value) = 0;          // every channel

    // The same in hundredths of a dB; false where the element gives no dB scale. The lowest value may be
    // the library's mute value (-9999999).
    virtual bool getDbRange (const juce::String& element, long& low, long& high) const = 0;
    virtual bool getDb (const juce::String& element, long& value) const = 0;
    // `direction`: -1 takes the nearest step at or below the value, 1 the nearest at or above.
    virtual bool setDb (const juce::String& element, long value, int direction) = 0;

    // The playback switch of the first channel (on = sounding); false without a switch.
    virtual bool getSwitch (const juce::String& element, bool& on) const = 0;

    // The system's mixer of an ALSA control device ("default", "hw:0"), or null where it cannot be opened.
    static std::unique_ptr<AlsaMixer> open (const juce::String& controlDevice);
};
