/*
 * Runs SystemVolumeControl against a fake backend with three devices: an ordinary one that is the
 * default, a muted one and one whose volume cannot be set. The control is reached through static
 * calls, so its backend and target device outlive a test; the fixture swaps both in before each
 * test and puts the backend back afterwards. Tests steer the control by device name and then read
 * either its answers or the fake's own records.
 */
#include "fakes/FakeSystemVolumeBackend.h"
#include "platform/SystemVolumeControl.h"

#include <gtest/gtest.h>

#include <limits>

class SystemVolumeControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<FakeSystemVolumeBackend>();
        // Ownership moves to the control below, so this plain pointer is what lets tests reach the
        // fake. It is good only while the fake stays installed.
        fake = backend.get();
        // The values are volume, whether it can be set, and whether it is muted.
        fake->devices["Built-in Output"] = { 0.5f, true, false };
        fake->devices["USB Interface"] = { 0.25f, true, true };
        fake->devices["Fixed Output"] = { 0.8f, false, false };
        fake->defaultDevice = "Built-in Output";
        previous = SystemVolumeControl::setBackend (std::move (backend));
        SystemVolumeControl::setTargetDeviceName ({});
    }

    void TearDown() override
    {
        // Ends the fake's time as backend, so fake must not be used from here on.
        SystemVolumeControl::setBackend (std::move (previous));
        SystemVolumeControl::setTargetDeviceName ({});
    }

    FakeSystemVolumeBackend* fake = nullptr;
    std::unique_ptr<SystemVolumeBackend> previous;
};

TEST_F (SystemVolumeControlTest, FollowsTheTargetDeviceAndFallsBackToTheDefault)
{
    EXPECT_FLOAT_EQ (SystemVolumeControl::getVolume(), 0.5f);
    EXPECT_FALSE (SystemVolumeControl::isMuted());

    SystemVolumeControl::setTargetDeviceName ("USB Interface");
    EXPECT_FLOAT_EQ (SystemVolumeControl::getVolume(), 0.25f);
    EXPECT_TRUE (SystemVolumeControl::isMuted());

    SystemVolumeControl::setTargetDeviceName ("usb interface"); // names match exactly
    EXPECT_FLOAT_EQ (SystemVolumeControl::getVolume(), 0.5f);

    // An unknown name falls back for writing as well as reading: the default device takes 0.75 and
    // the USB device keeps its 0.25.
    SystemVolumeControl::setTargetDeviceName ("Unplugged");
    SystemVolumeControl::setVolume (0.75f);
    EXPECT_FLOAT_EQ (fake->devices["Built-in Output"].volume, 0.75f);
    EXPECT_FLOAT_EQ (fake->devices["USB Interface"].volume, 0.25f);
}

struct VolumeWrite
{
    const char* name;
    float requested;
    float written;
};

class SystemVolumeControlWrite : public SystemVolumeControlTest, public ::testing::WithParamInterface<VolumeWrite>
{
};

TEST_P (SystemVolumeControlWrite, WritesAValueLimitedToFullScale)
{
    SystemVolumeControl::setVolume (GetParam().requested);
    // The default device starts at 0.5, which is why an ignored NaN reads back as 0.5.
    EXPECT_FLOAT_EQ (SystemVolumeControl::getVolume(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P (Values, SystemVolumeControlWrite, ::testing::Values (
    VolumeWrite { "half", 0.5f, 0.5f },
    VolumeWrite { "above_full", 1.7f, 1.0f },
    VolumeWrite { "below_silent", -0.2f, 0.0f },
    VolumeWrite { "not_a_number_is_ignored", std::numeric_limits<float>::quiet_NaN(), 0.5f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (SystemVolumeControlTest, AReadOnlyVolumeIsReportedAsNotSettableAndNeverWritten)
{
    SystemVolumeControl::setTargetDeviceName ("Fixed Output");

    EXPECT_FALSE (SystemVolumeControl::isVolumeSettable());
    // The device itself holds 0.8, yet a volume that cannot be set reads as 0.
    EXPECT_FLOAT_EQ (SystemVolumeControl::getVolume(), 0.0f);

    SystemVolumeControl::setVolume (0.3f);
    EXPECT_EQ (fake->devices["Fixed Output"].writes, 0);
    EXPECT_FLOAT_EQ (fake->devices["Fixed Output"].volume, 0.8f);
}

TEST_F (SystemVolumeControlTest, NoOutputDeviceAtAllIsSilentNotSettableAndNotMuted)
{
    fake->devices.clear();
    fake->defaultDevice = {};

    EXPECT_FALSE (SystemVolumeControl::isVolumeSettable());
    EXPECT_FLOAT_EQ (SystemVolumeControl::getVolume(), 0.0f);
    EXPECT_FALSE (SystemVolumeControl::isMuted());
    // Nothing to compare afterwards: the call just has to return with no device present.
    SystemVolumeControl::setVolume (0.5f);
}
