#pragma once

#include "platform/MediaBridgeClient.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace brisolan::test
{
// A bridge folder holding a shell script in the helper's place. The script is the test's own text;
// it starts with the process-id line unless the test writes otherwise.
class FakeMediaBridge
{
public:
    FakeMediaBridge() : folder (makeTemporaryFolder ("bridge").getChildFile (MediaBridgeClient::folderName))
    {
        folder.createDirectory();
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

    juce::File getFolder() const { return folder; }
    juce::File getHelper() const { return folder.getChildFile (MediaBridgeClient::helperName); }

    // Writes the script; `body` runs after the shell's set-up lines.
    void write (const juce::String& body, bool printPidLine = true) const
    {
        juce::String script = "#!/bin/sh\n";
        if (printPidLine)
            script << "echo \"__IXEN_BRIDGE_PID__$$\"\n";
        script << body << "\n";
        getHelper().replaceWithText (script, false, false, "\n");
        ::chmod (getHelper().getFullPathName().toRawUTF8(), 0755);
    }

    // A script line that waits until the test calls allowNextStep(), then takes the permission back, so a
    // script can wait like this at several points. After a minute it goes on anyway, so a start or a
    // reader that wrongly waits for the script ends and fails instead of hanging.
    juce::String waitForTheTest() const
    {
        const auto step = "'" + stepFile().getFullPathName() + "'";
        return "i=0; while [ ! -e " + step + " ] && [ $i -lt 3000 ]; do sleep 0.02; i=$((i + 1)); done; rm -f " + step + "\n";
    }

    bool allowNextStep() const { return stepFile().create().wasOk(); }

private:
    juce::File stepFile() const { return folder.getSiblingFile ("next-step"); }

    juce::File folder;
};

// What a client's callbacks saw, in order, collected from the reader thread.
class BridgeEvents
{
public:
    void attach (MediaBridgeClient& client)
    {
        client.onMetadata = [this] (const MediaBridgeClient::Metadata& record) { add (record); };
        client.onNothingPlaying = [this] { add (std::nullopt); };
    }

    // nullopt stands for "nothing playing".
    std::vector<std::optional<MediaBridgeClient::Metadata>> snapshot() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return events;
    }

    bool waitForCount (size_t count, int timeoutMs = 20000) const
    {
        return waitFor ([&] { return snapshot().size() >= count; }, timeoutMs);
    }

    static bool waitFor (const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return true;
    }

private:
    void add (std::optional<MediaBridgeClient::Metadata> event)
    {
        const std::lock_guard<std::mutex> guard (mutex);
        events.push_back (std::move (event));
    }

    mutable std::mutex mutex;
    std::vector<std::optional<MediaBridgeClient::Metadata>> events;
};
} // namespace brisolan::test
