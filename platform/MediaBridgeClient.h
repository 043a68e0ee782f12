#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <string>

// Runs the now-playing bridge, a helper program that reports what the system's media player plays, and
// reads its output on a thread of its own. The helper prints a first line "__IXEN_BRIDGE_PID__<pid>",
// then one line per event: "{}" when nothing plays, or a JSON object with the track. One client per
// process; it lives in the process-wide bridge state of the now-playing poller.
class MediaBridgeClient
{
public:
    struct Metadata
    {
        juce::String title;
        juce::String artist;
        juce::String album;
        double duration = 0.0;
        double elapsed = 0.0;
        bool playing = false;
        juce::String bundleId;
        double timestamp = 0.0;
        juce::String artwork;   // an image file in Base64; empty when there is none
    };

    static constexpr const char* folderName = "MediaBridge";
    static constexpr const char* helperName = "ixen-media-bridge";
    static constexpr const char* pidMarker = "__IXEN_BRIDGE_PID__";

    // A longer line is dropped whole instead of being assembled without bound.
    static constexpr size_t maxLineBytes = 32 * 1024 * 1024;

    MediaBridgeClient();
    ~MediaBridgeClient();

    // Both called on the reader thread; set before start.
    std::function<void (const Metadata&)> onMetadata;
    std::function<void()> onNothingPlaying;

    // Starts the helper from the first search folder that holds a trusted copy of it. Returns at once;
    // the helper's first line is checked on the reader thread. Does nothing while running.
    void start();

    // Ends the helper (SIGTERM, then SIGKILL after 500 ms), the reader thread and the pipe.
    void stop();

    juce::String getStatus() const;
    bool isRunning() const noexcept { return running.load(); }
    int getBridgePid() const noexcept { return bridgePid.load(); }

    // The program's own folders, in search order, for the module at the given path. Only folders that
    // belong to the installed program are searched, never the user's data folders.
    static juce::Array<juce::File> defaultSearchFolders (const juce::File& executable);
    static juce::File findBridgeFolder (const juce::Array<juce::File>& candidates);

    // Replaces the search folders; before start only.
    void setSearchFolders (const juce::Array<juce::File>& folders) { searchFolders = folders; }

private:
    class ReaderThread : public juce::Thread
    {
    public:
        explicit ReaderThread (MediaBridgeClient& owner) : juce::Thread ("MediaBridgeReader"), client (&owner) {}
        void run() override { client->readLoop(); }

    private:
        MediaBridgeClient* client;
    };

    void readLoop();
    bool handleLine (const std::string& bytes);
    bool checkFirstLine (const juce::String& line);
    void handleRecordLine (const juce::String& line);
    void endBridgeProcess();
    void closePipe();
    void setStatus (const juce::String& text);

    juce::Array<juce::File> searchFolders;
    juce::File bridgeFolder;

    int pipe = -1;
    std::atomic<int> bridgePid { -1 };
    int spawnedPid = -1;
    bool awaitingFirstLine = false;
    bool firstLineRejected = false;

    // Built with the client, so it never outlives it and is torn down in a fixed order.
    std::unique_ptr<ReaderThread> readerThread;
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> running { false };

    juce::CriticalSection statusLock;
    juce::String status { "not started" };

    JUCE_DECLARE_NON_COPYABLE (MediaBridgeClient)
};
