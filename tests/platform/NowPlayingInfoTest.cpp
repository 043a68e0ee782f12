#include "fakes/FakeMediaBridge.h"
#include "platform/NowPlayingInfo.h"
#include "platform/SharedBridgeState.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>

using brisolan::test::FakeMediaBridge;
using brisolan::test::pumpUntil;

namespace
{
MediaBridgeClient::Metadata record (const juce::String& title, const juce::String& artist, const juce::String& artwork = {})
{
    MediaBridgeClient::Metadata m;
    m.title = title;
    m.artist = artist;
    m.artwork = artwork;
    return m;
}

juce::MemoryBlock pngBytes (int size, bool noise)
{
    juce::Image image (juce::Image::RGB, size, size, true);
    juce::Random random (7);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixelAt (x, y, noise ? juce::Colour ((juce::uint32) random.nextInt()) : juce::Colours::orange);

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::String base64 (const juce::MemoryBlock& bytes)
{
    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

// A bridge state of the test's own, reading the given fake bridge.
struct FakeBridgeState
{
    explicit FakeBridgeState (const FakeMediaBridge& bridge) { state.client.setSearchFolders ({ bridge.getFolder() }); }
    SharedBridgeState state;
};
} // namespace

TEST (NowPlayingInfo, PositionAdvancesWhilePlayingUpToTheTrackLength)
{
    struct Case { const char* name; double elapsed, duration, sinceReport, expected; };
    const Case cases[] = {
        { "ten seconds later", 30.0, 200.0, 10.0, 40.0 },
        { "past the end", 30.0, 200.0, 500.0, 200.0 },
        { "unknown length keeps growing", 30.0, 0.0, 1000.0, 1030.0 },
        { "report from the future", 30.0, 200.0, -5.0, 30.0 },
        { "negative report", -4.0, 0.0, 1.0, 0.0 },
    };

    const double reportedAt = 1'700'000'000.0;
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (SharedBridgeState::advancedElapsed (c.elapsed, c.duration, reportedAt, reportedAt + c.sinceReport), c.expected) << c.name;
}

TEST (NowPlayingInfo, OnlyAPlayingTrackWithATimestampAdvances)
{
    struct Case { const char* name; bool playing; double timestamp; double expected; };
    const double reportedAt = 1'700'000'000.0;
    const Case cases[] = {
        { "playing", true, reportedAt, 40.0 },
        { "paused", false, reportedAt, 30.0 },
        { "no timestamp", true, 0.0, 30.0 },
    };

    for (const auto& c : cases)
    {
        SharedBridgeState state;
        auto m = record ("Song", "Band");
        m.elapsed = 30.0;
        m.duration = 200.0;
        m.playing = c.playing;
        m.timestamp = c.timestamp;
        state.store (m);
        EXPECT_DOUBLE_EQ (state.latestAt (reportedAt + 10.0).elapsed, c.expected) << c.name;
    }
}

TEST (NowPlayingInfo, ArtworkDecodingSkipsForeignCharacters)
{
    struct Case { const char* name; const char* text; const char* expected; };
    const Case cases[] = {
        { "plain", "TWFu", "Man" },
        { "one pad", "TWE=", "Ma" },
        { "two pads", "TQ==", "M" },
        { "line breaks and stray characters", "T W\r\nF*#u", "Man" },
        { "last incomplete group dropped", "TWFuTQ", "Man" },
        { "text after padding skipped", "TQ==garbage", "M" },
        { "group starting with padding", "=TWFu", "" },
        { "padding in second place", "T=Fu", "" },
        { "padding group after data", "TWFu====", "" },
    };

    for (const auto& c : cases)
    {
        const auto bytes = SharedBridgeState::decodeArtwork (c.text);
        EXPECT_EQ (bytes.toString(), juce::String (c.expected)) << c.name;
    }
}

TEST (NowPlayingInfo, PictureIsKeptForTheSameTrackOnly)
{
    SharedBridgeState state;
    const auto picture = base64 (pngBytes (16, false));

    struct Step { const char* title; const char* artist; bool sendsPicture; bool hasPicture; };
    const Step steps[] = {
        { "Song", "Band", true, true },
        { "Song", "Band", false, true },     // the bridge sends the picture once per track
        { "Song", "Other", false, false },   // another track without picture
        { "", "", false, false },
    };

    for (const auto& s : steps)
    {
        state.store (record (s.title, s.artist, s.sendsPicture ? picture : juce::String()));
        EXPECT_EQ (state.latestAt (0.0).artwork.isValid(), s.hasPicture) << s.title << " / " << s.artist;
    }

    // A picture that does not decode leaves the rest of the record in force.
    state.store (record ("Broken", "Band", "!!!!not a picture"));
    EXPECT_EQ (state.latestAt (0.0).title, "Broken");
    EXPECT_FALSE (state.latestAt (0.0).artwork.isValid());

    state.clear();
    EXPECT_TRUE (state.latestAt (0.0).title.isEmpty());
}

TEST (NowPlayingInfo, PollersShareOneBridgeAndAdvanceThePosition)
{
    FakeMediaBridge bridge;
    const auto starts = bridge.getFolder().getSiblingFile ("starts");
    bridge.write ("echo started >> '" + starts.getFullPathName() + "'\n"
                  "now=$(date +%s)\n"
                  "echo '{\"title\":\"Song\",\"artist\":\"Band\",\"duration\":200,\"elapsed\":30,\"playing\":true,\"timestamp\":'$((now - 10))'}'\n"
                  "exec sleep 30");
    // The position is reckoned on the system clock, the clock of the bridge's stamp: read it as the product does.
    const auto systemSeconds = [] { return std::chrono::duration<double> (std::chrono::system_clock::now().time_since_epoch()).count(); };
    const auto bridgeMayStart = systemSeconds();
    FakeBridgeState shared (bridge);

    auto first = std::make_unique<NowPlayingInfo> (shared.state);
    NowPlayingInfo second (shared.state);

    int updates = 0;
    NowPlayingInfo::Metadata lastSeen;
    second.onUpdate = [&] (const NowPlayingInfo::Metadata& m) { ++updates; lastSeen = m; };

    ASSERT_TRUE (pumpUntil ([&] { return first->getCurrent().title == "Song" && second.getCurrent().title == "Song"; }));
    EXPECT_EQ (second.getCurrent().artist, "Band");
    EXPECT_EQ (lastSeen.title, "Song");

    // Reported 30 s at ten seconds ago, in whole seconds: within one second of 40 when it was reported,
    // and on by as long as the test has taken since. The upper end grows with the time this took, so no
    // load of the machine fails it; only a position not advanced by the time since the stamp does.
    const auto elapsed = second.getCurrent().elapsed;
    const auto secondsSinceTheBridgeMayHaveStarted = systemSeconds() - bridgeMayStart;
    EXPECT_GE (elapsed, 39.9);
    EXPECT_LT (elapsed, 41.5 + secondsSinceTheBridgeMayHaveStarted);

    // The callback runs on every tick, whether or not anything changed.
    const auto before = updates;
    ASSERT_TRUE (pumpUntil ([&] { return updates - before >= 3; })) << "the ticks stopped once nothing changed";

    // A poller going away leaves the bridge to the others.
    first.reset();
    EXPECT_TRUE (shared.state.client.isRunning());
    EXPECT_EQ (starts.loadFileAsString().trim(), "started");
    second.onUpdate = nullptr;
}

TEST (NowPlayingInfo, NothingPlayingEmptiesTheRecord)
{
    // The empty record comes once the test has seen the song.
    FakeMediaBridge bridge;
    bridge.write ("echo '{\"title\":\"Song\",\"artist\":\"Band\",\"playing\":true}'\n"
                  + bridge.waitForTheTest() + "echo '{}'\nexec sleep 30");
    FakeBridgeState shared (bridge);

    NowPlayingInfo poller (shared.state);
    std::vector<juce::String> titles;
    poller.onUpdate = [&] (const NowPlayingInfo::Metadata& m) { titles.push_back (m.title); };

    ASSERT_TRUE (pumpUntil ([&] { return ! titles.empty() && titles.back() == "Song"; }));
    ASSERT_TRUE (bridge.allowNextStep());
    ASSERT_TRUE (pumpUntil ([&] { return titles.back().isEmpty(); }));
    EXPECT_TRUE (poller.getCurrent().artist.isEmpty());
    EXPECT_FALSE (poller.getCurrent().playing);
    poller.onUpdate = nullptr;
}

// Another player names the picture file; it may be cut short or damaged while being written. Such a picture
// is no picture, never the end of the process.
TEST (NowPlayingInfo, ADamagedPictureIsNoPictureAndTheRecordStands)
{
    const auto png = pngBytes (64, true);
    juce::MemoryOutputStream jpegOut;
    {
        juce::Image image (juce::Image::RGB, 64, 64, true);
        image.clear (image.getBounds(), juce::Colours::teal);
        juce::JPEGImageFormat().writeImageToStream (image, jpegOut);
    }
    const auto jpeg = jpegOut.getMemoryBlock();

    const auto cut = [] (const juce::MemoryBlock& bytes, size_t keep) { return juce::MemoryBlock (bytes.getData(), keep); };
    const auto damaged = [] (juce::MemoryBlock bytes, size_t from)
    {
        for (auto i = from; i < bytes.getSize(); i += 7)
            bytes[i] = (char) (bytes[i] ^ 0x5a);
        return bytes;
    };

    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "png cut inside its pixels", cut (png, png.getSize() / 2) },
        { "png with damaged pixels", damaged (png, 60) },
        { "png header only", cut (png, 33) },
        { "jpeg cut inside its pixels", cut (jpeg, jpeg.getSize() / 2) },
        { "jpeg with damaged pixels", damaged (jpeg, jpeg.getSize() / 3) },
        { "jpeg marker only", cut (jpeg, 2) },
    };

    for (const auto& c : cases)
    {
        SharedBridgeState state;
        state.store (record (c.name, "Band", base64 (c.bytes)));
        EXPECT_EQ (state.latestAt (0.0).title, c.name);
    }

    SharedBridgeState state;
    state.store (record ("Whole", "Band", base64 (png)));
    const auto picture = state.latestAt (0.0).artwork;
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 64);
}

TEST (NowPlayingInfo, ALongArtworkLineWithLineBreaksBecomesThePicture)
{
    // About a megabyte of Base64, wrapped the way e-mail wraps it.
    const auto encoded = base64 (pngBytes (512, true)).toStdString();
    ASSERT_GT (encoded.size(), 500000u);
    std::string wrapped;
    for (size_t i = 0; i < encoded.size(); i += 76)
        wrapped += encoded.substr (i, 76) + "\\n";

    FakeMediaBridge bridge;
    const auto line = bridge.getFolder().getSiblingFile ("record.json");
    line.replaceWithText ("{\"title\":\"Cover\",\"artist\":\"Band\",\"artwork\":\"" + juce::String (wrapped) + "\"}\n");
    bridge.write ("cat '" + line.getFullPathName() + "'\nexec sleep 30");
    FakeBridgeState shared (bridge);

    NowPlayingInfo poller (shared.state);
    ASSERT_TRUE (pumpUntil ([&] { return poller.getCurrent().title == "Cover"; })) << "the long line never arrived";
    const auto artwork = poller.getCurrent().artwork;
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (artwork.getWidth(), 512);
}
