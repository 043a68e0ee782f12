#include "fakes/FakeMediaBridge.h"
#include "platform/MediaBridgeClient.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>

using brisolan::test::BridgeEvents;
using brisolan::test::FakeMediaBridge;

namespace
{
// True once the process has been reaped by somebody (it is no longer a child of this process).
bool isReaped (int pid)
{
    return waitpid (pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

// The fake bridge writes its process id here, so the test knows it even after the client has let it go.
int readPid (const juce::File& file)
{
    int pid = 0;
    BridgeEvents::waitFor ([&] { return (pid = file.loadFileAsString().trim().getIntValue()) > 0; });
    return pid;
}

bool statusSettles (const MediaBridgeClient& client)
{
    return BridgeEvents::waitFor ([&] { return ! client.getStatus().startsWith ("starting"); });
}
} // namespace

TEST (MediaBridgeClient, StatusTellsHowTheStartWent)
{
    struct Case
    {
        const char* name;
        const char* body;
        bool pidLine;
        const char* expected;   // a leading "*" matches the start of the status only
    };
    const Case cases[] = {
        { "marker with zero", "echo \"__IXEN_BRIDGE_PID__0\"; exec sleep 30", false, "spawn failed, first line was \"__IXEN_BRIDGE_PID__0\"" },
        { "no marker", "echo '  hello there  '; exec sleep 30", false, "spawn failed, first line was \"hello there\"" },
        { "another process's id", "echo \"__IXEN_BRIDGE_PID__1\"; exec sleep 30", false, "spawn failed, first line was \"__IXEN_BRIDGE_PID__1\"" },
        { "no output", "exit 3", false, "*spawn failed, pipe closed with no output (errno=" },
        { "exits after its first line", "exit 0", true, "helper exited unexpectedly" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeMediaBridge bridge;
        const auto pidFile = bridge.getFolder().getSiblingFile ("pid");
        bridge.write ("echo $$ > '" + pidFile.getFullPathName() + "'\n" + c.body, c.pidLine);

        MediaBridgeClient client;
        client.setSearchFolders ({ bridge.getFolder() });
        client.start();
        const auto pid = readPid (pidFile);

        // A helper that exits after its first line is "running" for a moment: the status is waited for.
        const juce::String expected (c.expected);
        const auto statusIsExpected = [&]
        {
            const auto status = client.getStatus();
            return expected.startsWithChar ('*') ? status.startsWith (expected.substring (1)) : status == expected;
        };
        EXPECT_TRUE (BridgeEvents::waitFor (statusIsExpected)) << client.getStatus();

        // A bridge that failed or ended is not left running, nor left as a zombie. The reader thread
        // tells the status before it marks the bridge stopped.
        EXPECT_TRUE (BridgeEvents::waitFor ([&] { return ! client.isRunning(); }));
        EXPECT_TRUE (BridgeEvents::waitFor ([&] { return isReaped (pid); }));
    }
}

TEST (MediaBridgeClient, RunningStatusNamesTheHelperAndItsFolder)
{
    FakeMediaBridge bridge;
    bridge.write ("exec sleep 30");

    MediaBridgeClient client;
    EXPECT_EQ (client.getStatus(), "not started");
    client.setSearchFolders ({ bridge.getFolder() });
    client.start();
    const auto pid = client.getBridgePid();

    ASSERT_TRUE (statusSettles (client));
    EXPECT_EQ (client.getStatus(), "running, helper pid=" + juce::String (pid) + " from \"" + bridge.getFolder().getFullPathName() + "\"");
    EXPECT_TRUE (client.isRunning());

    // A second start while running changes nothing.
    client.start();
    EXPECT_EQ (client.getBridgePid(), pid);

    client.stop();
    EXPECT_FALSE (client.isRunning());
    EXPECT_TRUE (isReaped (pid));
}

TEST (MediaBridgeClient, WithoutAHelperNothingStarts)
{
    MediaBridgeClient client;
    client.setSearchFolders ({ brisolan::test::makeTemporaryFolder ("empty") });
    client.start();
    EXPECT_EQ (client.getStatus(), "helper not found in any search path");
    EXPECT_FALSE (client.isRunning());
    client.stop();
}

TEST (MediaBridgeClient, StartDoesNotWaitForTheFirstLine)
{
    // The first line comes only once the test allows it.
    FakeMediaBridge bridge;
    bridge.write (bridge.waitForTheTest() + "echo \"__IXEN_BRIDGE_PID__$$\"\nexec sleep 30", false);

    MediaBridgeClient client;
    client.setSearchFolders ({ bridge.getFolder() });

    client.start();
    EXPECT_TRUE (client.getStatus().startsWith ("starting, helper pid=")) << "the start waited for the first line: " << client.getStatus();

    ASSERT_TRUE (bridge.allowNextStep());
    EXPECT_TRUE (BridgeEvents::waitFor ([&] { return client.getStatus().startsWith ("running, helper pid="); })) << client.getStatus();

    const auto pid = client.getBridgePid();
    client.stop();
    EXPECT_TRUE (isReaped (pid));
}

TEST (MediaBridgeClient, OutputLinesBecomeCallbacks)
{
    FakeMediaBridge bridge;
    bridge.write (juce::String::fromUTF8 (R"SH(echo "diagnostic: looking for players"
echo ""
echo "    "
echo "{}"
echo '{"title":"Song","artist":"Band","album":"Récord ☃","duration":200,"elapsed":30.5,"playing":true,"bundleId":"player","timestamp":1700000000.25,"artwork":""}'
echo '{"title":"","artist":"Nobody"}'
echo '{"artist":"No title"}'
echo '{not json at all'
echo '[1,2,3]'
echo '   {"title":"Only a title"}   '
echo '{"title":"Converted","duration":"12.5","playing":1,"elapsed":"x","timestamp":null}'
printf '{"title":"Long","artwork":"%s"}\n' "$(head -c 20000 /dev/zero | tr '\0' 'A')"
head -c 33554500 /dev/zero | tr '\0' 'B'; echo
echo '{"title":"After the overlong line"}'
printf '{"title":"Unfinished"}')SH"));

    MediaBridgeClient client;
    BridgeEvents events;
    events.attach (client);
    client.setSearchFolders ({ bridge.getFolder() });
    client.start();

    ASSERT_TRUE (BridgeEvents::waitFor ([&] { return client.getStatus() == "helper exited unexpectedly"; }, 15000))
        << client.getStatus();
    const auto seen = events.snapshot();
    ASSERT_EQ (seen.size(), 6u);

    EXPECT_FALSE (seen[0].has_value());

    const auto& song = *seen[1];
    EXPECT_EQ (song.title, "Song");
    EXPECT_EQ (song.artist, "Band");
    EXPECT_EQ (song.album, juce::String::fromUTF8 ("Récord ☃"));
    EXPECT_DOUBLE_EQ (song.duration, 200.0);
    EXPECT_DOUBLE_EQ (song.elapsed, 30.5);
    EXPECT_TRUE (song.playing);
    EXPECT_EQ (song.bundleId, "player");
    EXPECT_DOUBLE_EQ (song.timestamp, 1700000000.25);
    EXPECT_TRUE (song.artwork.isEmpty());

    const auto& bare = *seen[2];
    EXPECT_EQ (bare.title, "Only a title");
    EXPECT_TRUE (bare.artist.isEmpty());
    EXPECT_EQ (bare.duration, 0.0);
    EXPECT_FALSE (bare.playing);

    const auto& converted = *seen[3];
    EXPECT_EQ (converted.title, "Converted");
    EXPECT_DOUBLE_EQ (converted.duration, 12.5);
    EXPECT_TRUE (converted.playing);
    EXPECT_EQ (converted.elapsed, 0.0);

    EXPECT_EQ (seen[4]->title, "Long");
    EXPECT_EQ (seen[4]->artwork.length(), 20000);

    // The line past the length limit is dropped whole and the reader carries on with the next one;
    // the last line never ended and is not used.
    EXPECT_EQ (seen[5]->title, "After the overlong line");
}

TEST (MediaBridgeClient, StopEndsEvenABridgeThatIgnoresTheStopSignal)
{
    // A bridge that obeys the stop signal ends by it (it says so before it exits); one that ignores it is
    // killed once the grace of half a second is over. Only the grace is timed: a lower bound holds on any
    // machine, and the upper one only guards against a hang.
    struct Case { const char* name; const char* body; bool endsByTheSignal; double minimumMs; };
    const Case cases[] = {
        { "stops when asked", "trap 'echo term > \"$0.term\"; exit 0' TERM", true, 0.0 },
        { "ignores SIGTERM", "trap '' TERM", false, 450.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeMediaBridge bridge;
        // The first line comes once the trap is set, so the stop cannot come before it.
        bridge.write (juce::String (c.body) + "\necho \"__IXEN_BRIDGE_PID__$$\"\nwhile :; do sleep 0.05; done", false);
        const auto heardTheSignal = bridge.getHelper().withFileExtension ("term");

        MediaBridgeClient client;
        client.setSearchFolders ({ bridge.getFolder() });
        client.start();
        ASSERT_TRUE (statusSettles (client));
        ASSERT_TRUE (client.isRunning()) << client.getStatus();
        const auto pid = client.getBridgePid();

        const auto before = juce::Time::getMillisecondCounterHiRes();
        client.stop();
        const auto took = juce::Time::getMillisecondCounterHiRes() - before;

        EXPECT_GE (took, c.minimumMs);
        EXPECT_LT (took, 20000.0);
        EXPECT_EQ (heardTheSignal.existsAsFile(), c.endsByTheSignal);
        EXPECT_TRUE (isReaped (pid));
        EXPECT_FALSE (client.isRunning());
    }
}

TEST (MediaBridgeClient, SearchLooksOnlyInTheProgramsOwnFolders)
{
    const auto standalone = MediaBridgeClient::defaultSearchFolders (juce::File ("/opt/brisolan/bin/Brisolan Limiter"));
    EXPECT_EQ (standalone, (juce::Array<juce::File> { juce::File ("/opt/brisolan/Resources/MediaBridge"),
                                                      juce::File ("/opt/brisolan/bin/MediaBridge") }));

    const juce::File plugin ("/usr/lib/vst3/Brisolan Limiter.vst3/Contents/x86_64-linux/Brisolan Limiter.so");
    const auto candidates = MediaBridgeClient::defaultSearchFolders (plugin);
    ASSERT_FALSE (candidates.isEmpty());
    EXPECT_EQ (candidates[0], juce::File ("/usr/lib/vst3/Brisolan Limiter.vst3/Contents/Resources/MediaBridge"));

    // The user's shared data folder is writable by anything the user runs; a helper found there is never run.
    for (const auto& folder : candidates)
        EXPECT_FALSE (folder.isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory)));
}

TEST (MediaBridgeClient, OnlyAHelperNobodyElseCanChangeIsRun)
{
    const auto makeFolder = [] (const juce::String& name, mode_t folderMode, mode_t helperMode) {
        FakeMediaBridge bridge;
        bridge.write ("exec sleep 30");
        ::chmod (bridge.getHelper().getFullPathName().toRawUTF8(), helperMode);
        ::chmod (bridge.getFolder().getFullPathName().toRawUTF8(), folderMode);
        const auto renamed = bridge.getFolder().getSiblingFile (name);
        bridge.getFolder().moveFileTo (renamed);
        return renamed;
    };

    struct Case { const char* name; juce::File folder; };
    const Case refused[] = {
        { "missing", brisolan::test::makeTemporaryFolder ("none").getChildFile ("MediaBridge") },
        { "folder writable by others", makeFolder ("world-folder", 0777, 0755) },
        { "folder writable by the group", makeFolder ("group-folder", 0775, 0755) },
        { "helper writable by others", makeFolder ("world-helper", 0755, 0757) },
        { "helper not executable", makeFolder ("plain-file", 0755, 0644) },
    };

    // A folder with a folder in the helper's place.
    auto withFolder = brisolan::test::makeTemporaryFolder ("dir").getChildFile ("MediaBridge");
    withFolder.getChildFile (MediaBridgeClient::helperName).createDirectory();

    // A link in a trusted folder to a helper that others can change.
    const auto linked = makeFolder ("linked", 0755, 0755);
    linked.getChildFile (MediaBridgeClient::helperName).deleteFile();
    const auto untrusted = makeFolder ("link-target", 0777, 0755);
    linked.getChildFile (MediaBridgeClient::helperName).createSymbolicLink (untrusted.getChildFile (MediaBridgeClient::helperName), true);

    juce::Array<juce::File> everything;
    for (const auto& c : refused)
    {
        EXPECT_EQ (MediaBridgeClient::findBridgeFolder ({ c.folder }), juce::File()) << c.name;
        everything.add (c.folder);
    }
    EXPECT_EQ (MediaBridgeClient::findBridgeFolder ({ withFolder }), juce::File());
    EXPECT_EQ (MediaBridgeClient::findBridgeFolder ({ linked }), juce::File());

    // The first trusted folder wins, even when another follows.
    const auto first = makeFolder ("first", 0755, 0755);
    const auto second = makeFolder ("second", 0755, 0755);
    everything.addArray ({ withFolder, linked, first, second });
    EXPECT_EQ (MediaBridgeClient::findBridgeFolder (everything), first);
}
