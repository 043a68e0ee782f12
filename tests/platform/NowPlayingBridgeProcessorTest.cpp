#include "fakes/FakeMediaBridge.h"
#include "fakes/FakeMprisPlayer.h"
#include "fakes/PrivateSessionBus.h"
#include "platform/SharedBridgeState.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

using brisolan::test::BridgeEvents;
using brisolan::test::FakeMediaBridge;
using brisolan::test::FakeMprisPlayer;
using brisolan::test::PrivateSessionBus;
using brisolan::test::pumpUntil;

namespace
{
void setLeveling (IXENLimiterAudioProcessor& processor, bool on)
{
    auto* parameter = processor.getParameterTree().getParameter ("inputLevelingEnabled");
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

// The processors below reach the bridge of the process; each test runs in a process of its own (as
// ctest runs them), so that bridge has not been started yet.
void useBridgeFolder (const juce::File& folder)
{
    auto& shared = SharedBridgeState::instance();
    ASSERT_FALSE (shared.hasStarted()) << "run this test in a process of its own";
    shared.client.setSearchFolders ({ folder });
}

juce::File builtBridgeFolder()
{
    return juce::File (brisolan::test::mediaBridgePath()).getParentDirectory();
}
} // namespace

TEST (NowPlayingBridgeProcessor, ATrackChangeFromTheBridgeRestartsTheAnalysis)
{
    // Each record waits until the test has seen the one before, so none can be missed or overtaken.
    FakeMediaBridge bridge;
    bridge.write (R"(echo '{"title":"First","artist":"Band","playing":true}'
)" + bridge.waitForTheTest() + R"(echo '{"title":"First","artist":"Band","playing":false}'
)" + bridge.waitForTheTest() + R"(echo '{"title":"Second","artist":"Band","playing":true}'
exec sleep 30)");
    useBridgeFolder (bridge.getFolder());

    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    setLeveling (*processor, true);
    processor->consumeAnalysisArmRequest();
    const auto nextRecord = [&bridge] { ASSERT_TRUE (bridge.allowNextStep()); };
    const auto playing = [&] { return processor->getNowPlaying().getCurrent().playing; };

    ASSERT_TRUE (pumpUntil ([&] { return processor->getNowPlayingTitle() == "First" && playing(); }));
    EXPECT_TRUE (processor->consumeAnalysisArmRequest());

    // Pausing the same track is no change of track.
    nextRecord();
    ASSERT_TRUE (pumpUntil ([&] { return ! playing(); })) << "the pause never arrived";
    EXPECT_FALSE (processor->consumeAnalysisArmRequest());

    nextRecord();
    ASSERT_TRUE (pumpUntil ([&] { return processor->getNowPlayingTitle() == "Second"; }));
    EXPECT_TRUE (processor->consumeAnalysisArmRequest());
}

TEST (NowPlayingBridgeProcessor, WithLevelingOffATrackChangeIsOnlyRemembered)
{
    FakeMediaBridge bridge;
    bridge.write ("echo '{\"title\":\"First\",\"artist\":\"Band\"}'\nexec sleep 30");
    useBridgeFolder (bridge.getFolder());

    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    setLeveling (*processor, false);
    processor->consumeAnalysisArmRequest();

    ASSERT_TRUE (pumpUntil ([&] { return processor->getNowPlayingTitle() == "First"; }));
    EXPECT_FALSE (processor->consumeAnalysisArmRequest());
}

TEST (MprisBridge, ReportsTheSessionsPlayerLineByLine)
{
    PrivateSessionBus bus;
    ASSERT_TRUE (bus.isReady()) << "dbus-daemon did not start";
    FakeMprisPlayer player;
    ASSERT_TRUE (player.isOnBus()) << player.whyNotOnBus();

    // A title no shell may see: quotes, a line break, a command substitution.
    const std::string awkward = "Don't \"stop\"\n$(touch /tmp/brisolan-bridge-injected) `id` \\ ☃";

    // A picture in a file the player names by address, as players do.
    const auto cover = brisolan::test::makeTemporaryFolder ("cover").getChildFile ("cover art.png");
    {
        juce::Image image (juce::Image::RGB, 24, 24, true);
        juce::FileOutputStream out (cover);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    const auto coverUrl = "file://" + juce::URL::addEscapeChars (cover.getFullPathName(), false).replace ("%2F", "/");

    player.play ({ awkward, "Band A", "Album", coverUrl.toStdString(), 200.0, 30.0, "Playing" });

    // The bridge stamps its line on the system clock: the stamp lies between these two readings of it,
    // however long the helper took to start and answer.
    const auto systemSeconds = [] { return juce::Time::getCurrentTime().toMilliseconds() / 1000.0; };
    const auto startedAt = systemSeconds();
    MediaBridgeClient client;
    BridgeEvents events;
    events.attach (client);
    client.setSearchFolders ({ builtBridgeFolder() });
    client.start();

    const auto lastTitle = [&] {
        const auto seen = events.snapshot();
        return seen.empty() || ! seen.back().has_value() ? juce::String() : seen.back()->title;
    };

    ASSERT_TRUE (BridgeEvents::waitFor ([&] { return lastTitle() == juce::String::fromUTF8 (awkward.c_str()); }))
        << client.getStatus();
    EXPECT_TRUE (client.getStatus().startsWith ("running, helper pid=")) << client.getStatus();
    EXPECT_FALSE (juce::File ("/tmp/brisolan-bridge-injected").exists());

    const auto first = *events.snapshot().back();
    EXPECT_EQ (first.artist, "Band A");
    EXPECT_EQ (first.album, "Album");
    EXPECT_DOUBLE_EQ (first.duration, 200.0);
    EXPECT_NEAR (first.elapsed, 30.0, 0.01);
    EXPECT_TRUE (first.playing);
    EXPECT_EQ (first.bundleId, "brisolantest");
    // A second either side for the rounding of the line's figures and of the clock's milliseconds.
    EXPECT_GE (first.timestamp, startedAt - 1.0);
    EXPECT_LE (first.timestamp, systemSeconds() + 1.0);

    juce::MemoryOutputStream decoded;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (decoded, first.artwork));
    EXPECT_TRUE (decoded.getMemoryBlock() == [&] { juce::MemoryBlock b; cover.loadFileAsData (b); return b; }());

    player.play ({ "Second", "Band B", "Album", "", 100.0, 0.0, "Playing" });
    ASSERT_TRUE (BridgeEvents::waitFor ([&] { return lastTitle() == "Second"; }));

    player.play ({ "Second", "Band B", "Album", "", 100.0, 5.0, "Paused" });
    ASSERT_TRUE (BridgeEvents::waitFor ([&] { return ! events.snapshot().back()->playing; }));

    player.quit();
    ASSERT_TRUE (BridgeEvents::waitFor ([&] { return ! events.snapshot().back().has_value(); }));

    const auto pid = client.getBridgePid();
    client.stop();
    EXPECT_FALSE (client.isRunning());
    EXPECT_EQ (kill (pid, 0), -1);
}

TEST (MprisBridge, ATrackChangeOfTheSessionsPlayerReachesTheProcessor)
{
    PrivateSessionBus bus;
    ASSERT_TRUE (bus.isReady()) << "dbus-daemon did not start";
    FakeMprisPlayer player;
    ASSERT_TRUE (player.isOnBus()) << player.whyNotOnBus();
    player.play ({ "First", "Band", "", "", 180.0, 0.0, "Playing" });

    useBridgeFolder (builtBridgeFolder());
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    setLeveling (*processor, true);
    processor->consumeAnalysisArmRequest();

    ASSERT_TRUE (pumpUntil ([&] { return processor->getNowPlayingTitle() == "First"; }))
        << SharedBridgeState::instance().client.getStatus();
    EXPECT_TRUE (processor->consumeAnalysisArmRequest());

    player.play ({ "Second", "Band", "", "", 180.0, 0.0, "Playing" });
    ASSERT_TRUE (pumpUntil ([&] { return processor->getNowPlayingTitle() == "Second"; }));
    EXPECT_TRUE (processor->consumeAnalysisArmRequest());
    EXPECT_EQ (processor->getNowPlaying().getCurrent().artist, "Band");
}
