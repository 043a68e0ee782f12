#include "platform/linux/AlsaSystemVolumeBackend.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

struct CardMatch
{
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

// Runs against this machine's mixer: where there is a master control the volume goes there and back,
// and without one every operation reports the "not settable" answers.
TEST (AlsaSystemVolumeBackend, MasterVolumeGoesThereAndBackOrIsNotSettable)
{
    AlsaSystemVolumeBackend backend;
    int firstCard = -1;
    const auto hasSoundCard = snd_card_next (&firstCard) == 0 && firstCard >= 0;

    if (! hasSoundCard)
    {
        EXPECT_FALSE (backend.isVolumeSettable ({}));
    }

    if (! backend.isVolumeSettable ({}))
    {
        EXPECT_FLOAT_EQ (backend.getVolume ({}), 0.0f);
        EXPECT_FALSE (backend.setVolume ({}, 0.5f));

        if (! hasSoundCard)
        {
            EXPECT_FALSE (backend.isMuted ({}));
        }

        return;
    }

    const auto original = backend.getVolume ({});
    const auto other = original < 0.5f ? 0.75f : 0.25f;

    ASSERT_TRUE (backend.setVolume ({}, other));
    EXPECT_NEAR (backend.getVolume ({}), other, 0.05f);

    ASSERT_TRUE (backend.setVolume ({}, original));
    EXPECT_NEAR (backend.getVolume ({}), original, 0.05f);
}
