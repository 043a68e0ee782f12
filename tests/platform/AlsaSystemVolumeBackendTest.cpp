/*
 * Checks how the ALSA volume backend picks a card, a control device and a mixer element, and how
 * it turns slider positions into levels. No sound card is needed: the backend gets an opener that
 * returns a FakeMixer, which reads and writes a MixerState owned by the test. That state outlasts
 * each mixer the backend opens, so a test can fill it beforehand and inspect it afterwards. The
 * name matching and the decibel formulas are static functions and are called directly.
 */
#include "platform/linux/AlsaSystemVolumeBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

struct CardMatch
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    const char* deviceName;
    const char* cardName;
    bool matches;
};

class AlsaSystemVolumeBackendCardMatch : public ::testing::TestWithParam<CardMatch>
{
};

TEST_P (AlsaSystemVolumeBackendCardMatch, DeviceNamesStartWithTheirCardName)
{
    const auto& c = GetParam();
    EXPECT_EQ (AlsaSystemVolumeBackend::deviceNameMatchesCard (c.deviceName, c.cardName), c.matches);
}

// A shared prefix is not enough: "USB Audio Pro, USB Audio" begins with "USB Audio" but belongs to
// another card, so the match must end at the comma or at the end of the name. The empty card name
// has its own row because it is a prefix of any device name.
INSTANTIATE_TEST_SUITE_P (Names, AlsaSystemVolumeBackendCardMatch, ::testing::Values (
    CardMatch { "hardware_device", "HDA Intel PCH, ALC892 Analog", "HDA Intel PCH", true },
    CardMatch { "hinted_device", "HDA Intel PCH, ALC892 Analog; Front output / input", "HDA Intel PCH", true },
    CardMatch { "bare_card_name", "USB Audio", "USB Audio", true },
    CardMatch { "longer_card_name_is_another_card", "USB Audio Pro, USB Audio", "USB Audio", false },
    CardMatch { "letter_case_differs", "hda intel pch, ALC892 Analog", "HDA Intel PCH", false },
    CardMatch { "software_device", "Default ALSA Output", "HDA Intel PCH", false },
    CardMatch { "empty_card_name", "Anything", "", false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (AlsaSystemVolumeBackend, UnknownAndEmptyNamesUseTheDefaultControl)
{
    EXPECT_EQ (AlsaSystemVolumeBackend::controlDeviceFor ({}), "default");
    EXPECT_EQ (AlsaSystemVolumeBackend::controlDeviceFor ("Pulseaudio output"), "default");
}

namespace
{
// What a mixer of the test's own holds: named elements with a raw range, optionally a dB scale in steps
// of `dbStep`, and optionally a playback switch; and the element written last.
struct MixerState
{
    struct Element
    {
        // With rawLow equal to rawHigh the element exists but has no room to move.
        long rawLow = 0, rawHigh = 0, raw = 0;
        bool hasDb = false;
        // Hundredths of a decibel, so a dbStep of 20 is 0.2 dB. The default step of 1 rounds
        // nothing and keeps the division in setDb valid; a step of 0 would break it.
        long dbLow = 0, dbHigh = 0, db = 0, dbStep = 1;
        bool hasSwitch = false, on = true;
    };

    std::map<juce::String, Element> elements;
    // Stays empty until a set call succeeds, which is how a test sees that nothing was written.
    juce::String lastWritten;

    Element* find (const juce::String& name)
    {
        // Looks up without inserting; operator[] would create the missing element and make it
        // appear to exist.
        const auto it = elements.find (name);
        return it == elements.end() ? nullptr : &it->second;
    }
};

class FakeMixer final : public AlsaMixer
{
public:
    explicit FakeMixer (MixerState& s) : state (s) {}

    bool getRawRange (const juce::String& name, long& low, long& high) const override
    {
        const auto* e = state.find (name);
        // The comma expression fills the outputs and then yields true. For an unknown name the &&
        // stops first and leaves low and high untouched. The other accessors follow the same
        // pattern.
        return e != nullptr && (low = e->rawLow, high = e->rawHigh, true);
    }
    bool getRaw (const juce::String& name, long& value) const override
    {
        const auto* e = state.find (name);
        return e != nullptr && (value = e->raw, true);
    }
    bool setRaw (const juce::String& name, long value) override
    {
        auto* e = state.find (name);
        return e != nullptr && (e->raw = value, state.lastWritten = name, true);
    }
    bool getDbRange (const juce::String& name, long& low, long& high) const override
    {
        const auto* e = state.find (name);
        return e != nullptr && e->hasDb && (low = e->dbLow, high = e->dbHigh, true);
    }
    bool getDb (const juce::String& name, long& value) const override
    {
        const auto* e = state.find (name);
        return e != nullptr && e->hasDb && (value = e->db, true);
    }
    bool setDb (const juce::String& name, long value, int direction) override
    {
        auto* e = state.find (name);
        if (e == nullptr || ! e->hasDb)
            return false;
        // The card's steps count down from the top of the range.
        const auto below = e->dbHigh - ((e->dbHigh - value + e->dbStep - 1) / e->dbStep) * e->dbStep;
        // With dbHigh 0 and dbStep 20, a request for -1730 gives below = -1740. A negative
        // direction keeps that; zero or a positive one moves up a step to -1720. A value already
        // on a step is stored unchanged, and the clamp keeps the result in range when the lowest
        // step falls under dbLow.
        e->db = juce::jlimit (e->dbLow, e->dbHigh, below == value || direction < 0 ? below : below + e->dbStep);
        state.lastWritten = name;
        return true;
    }
    bool getSwitch (const juce::String& name, bool& on) const override
    {
        const auto* e = state.find (name);
        // An element without a switch returns false and leaves on alone, which differs from a
        // switch that is off.
        return e != nullptr && e->hasSwitch && (on = e->on, true);
    }

private:
    MixerState& state;
};

// A backend whose every open gives a mixer over `mixer`; `opened` lists the control devices asked for.
struct FakeBackend
{
    // The opener below captures this and hands out references to this member, so a FakeBackend
    // must stay where it was built and not be copied.
    MixerState mixer;
    juce::StringArray opened;
    AlsaSystemVolumeBackend backend { [this] (const juce::String& device) -> std::unique_ptr<AlsaMixer>
    {
        opened.add (device);
        return std::make_unique<FakeMixer> (mixer);
    } };
};

// Leaves hasDb and hasSwitch false, so the element offers raw steps only and has no mute switch.
MixerState::Element rawElement (long low, long high, long value)
{
    MixerState::Element e;
    e.rawLow = low;
    e.rawHigh = high;
    e.raw = value;
    return e;
}
} // namespace

TEST (AlsaSystemVolumeBackend, TakesTheElementADesktopMixerShowsForTheOutput)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> elements;   // each with a usable raw range 0..100
        std::vector<const char*> withoutRoom; // present, but with a range of one value
        // Also the expected lastWritten, which stays empty when no element qualifies.
        const char* chosen;                   // "" = the volume cannot be set
    };
    const Case cases[] = {
        { "master first", { "Headphone", "PCM", "Master", "Speaker" }, {}, "Master" },
        { "pcm without a master", { "Speaker", "PCM", "Headphone" }, {}, "PCM" },
        { "speaker", { "Headphone", "Speaker", "Capture" }, {}, "Speaker" },
        { "headphone only", { "Headphone" }, {}, "Headphone" },
        { "a master with no range is passed over", { "PCM" }, { "Master" }, "PCM" },
        { "nothing that plays", { "Capture", "Mic" }, {}, "" },
        { "no elements", {}, {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeBackend fake;
        // Starting at 40 means the 75 expected below can only come from the write.
        for (const auto* name : c.elements)
            fake.mixer.elements[name] = rawElement (0, 100, 40);
        for (const auto* name : c.withoutRoom)
            fake.mixer.elements[name] = rawElement (0, 0, 0);

        const juce::String chosen (c.chosen);
        EXPECT_EQ (fake.backend.isVolumeSettable ({}), chosen.isNotEmpty());
        // On a range of 0..100, 0.75 is raw 75 exactly, so rounding plays no part in the result.
        EXPECT_EQ (fake.backend.setVolume ({}, 0.75f), chosen.isNotEmpty());
        EXPECT_EQ (fake.mixer.lastWritten, chosen);
        if (chosen.isNotEmpty())
        {
            EXPECT_EQ (fake.mixer.elements[chosen].raw, 75);
            EXPECT_FLOAT_EQ (fake.backend.getVolume ({}), 0.75f);
        }
        else
        {
            EXPECT_FLOAT_EQ (fake.backend.getVolume ({}), 0.0f);
        }
    }
}

TEST (AlsaSystemVolumeBackend, MapsTheSliderInDecibelsWhereTheCardGivesThem)
{
    // Positions and levels (hundredths of a dB) on three kinds of scale: a narrow one, linear in dB; a
    // wide one, where the position is the cube root of the amplitude above the range's floor; and one whose
    // floor mutes.
    struct Case
    {
        const char* name;
        long low, high;
        double position;
        long db;
    };
    // Takes decibels, not hundredths, measured from the top of the range. 10^(dB/60) is the cube
    // root of the amplitude 10^(dB/20); subtracting the floor's value and rescaling puts the floor
    // at 0 and the top at 1. For -20 dB over a -64 dB floor: (0.4642 - 0.0858) / 0.9142 = 0.414.
    const auto cubeRoot = [] (double db, double floorDb)
    {
        const auto at = [] (double d) { return std::pow (10.0, d / 60.0); };
        return (at (db) - at (floorDb)) / (1.0 - at (floorDb));
    };
    // The narrow middle is plain proportion: -2000 + 0.5 * 2400 = -800. In the headroom row the
    // top is +6 dB, so 0 dB is passed as -6 and the -60 dB floor as -66. The mute rows subtract no
    // floor, since that level stands for silence.
    const Case cases[] = {
        { "narrow: bottom", -2000, 400, 0.0, -2000 },
        { "narrow: middle", -2000, 400, 0.5, -800 },
        { "narrow: top", -2000, 400, 1.0, 400 },
        { "wide: top", -6400, 0, 1.0, 0 },
        { "wide: bottom", -6400, 0, 0.0, -6400 },
        { "wide: -20 dB", -6400, 0, cubeRoot (-20.0, -64.0), -2000 },
        { "wide: -6 dB", -6400, 0, cubeRoot (-6.0, -64.0), -600 },
        { "wide with headroom: 0 dB", -6000, 600, cubeRoot (-6.0, -66.0), 0 },
        { "mute floor: -20 dB", -9999999, 0, std::pow (10.0, -20.0 / 60.0), -2000 },
        { "mute floor: silence", -9999999, 0, 0.0, -9999999 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (AlsaSystemVolumeBackend::positionForDb (c.db, c.low, c.high), c.position, 1.0e-9);
        // Allows one hundredth of a decibel, as levels are whole hundredths while positions are
        // fractions.
        EXPECT_NEAR (AlsaSystemVolumeBackend::dbForPosition (c.position, c.low, c.high), c.db, 1);
    }

    // Halfway on a wide scale is far above the middle of the dB range: the travel follows loudness.
    EXPECT_GT (AlsaSystemVolumeBackend::dbForPosition (0.5, -6400, 0), -2000);
    // By the cube root formula, halfway is 0.0858 + 0.5 * 0.9142 = 0.5429, and 60 * log10(0.5429)
    // is about -15.9 dB. The middle of the range would be -32 dB.
    EXPECT_LT (AlsaSystemVolumeBackend::dbForPosition (0.5, -6400, 0), -1500);
}

TEST (AlsaSystemVolumeBackend, ACardWithADecibelScaleIsSetAndReadInDecibels)
{
    FakeBackend fake;
    // Raw starts at 0 and FakeMixer's setDb leaves it alone, so a raw other than 0 later means the
    // backend wrote raw steps.
    auto pcm = rawElement (0, 255, 0);
    pcm.hasDb = true;
    pcm.dbLow = -5100;
    pcm.dbHigh = 0;
    pcm.dbStep = 20;
    pcm.hasSwitch = true;
    fake.mixer.elements["PCM"] = pcm;

    for (const auto volume : { 1.0f, 0.8f, 0.5f, 0.1f, 0.0f })
    {
        SCOPED_TRACE (volume);
        ASSERT_TRUE (fake.backend.setVolume ({}, volume));
        const auto& written = fake.mixer.elements["PCM"];
        EXPECT_EQ (written.raw, 0) << "written in dB, not in raw steps";
        EXPECT_GE (written.db, AlsaSystemVolumeBackend::dbForPosition (volume, -5100, 0)) << "rounded up to the card's step";
        // The tolerance covers the rounding up to a 0.2 dB step, which makes the level read back
        // slightly higher than the one asked for.
        EXPECT_NEAR (fake.backend.getVolume ({}), volume, 0.01f);
    }

    EXPECT_FALSE (fake.backend.isMuted ({}));
    // The element's switch is on by default, hence unmuted above; off reads as muted.
    fake.mixer.elements["PCM"].on = false;
    EXPECT_TRUE (fake.backend.isMuted ({}));
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE (fake.opened.isEmpty());
    for (const auto& device : fake.opened)
        EXPECT_EQ (device, "default") << "an empty device name uses the default control";
}

TEST (AlsaSystemVolumeBackend, AMixerThatCannotBeOpenedIsNotSettable)
{
    // The opener returns a null mixer, and each call must then report its own failure value
    // instead of using the pointer.
    AlsaSystemVolumeBackend backend ([] (const juce::String&) { return std::unique_ptr<AlsaMixer>(); });
    EXPECT_FALSE (backend.isVolumeSettable ({}));
    EXPECT_FLOAT_EQ (backend.getVolume ({}), 0.0f);
    EXPECT_FALSE (backend.setVolume ({}, 0.5f));
    EXPECT_FALSE (backend.isMuted ({}));
}
