#pragma once

#include "platform/MediaBridgeClient.h"
#include "platform/NowPlayingMetadata.h"

// The one bridge of the process and the last record it reported, shared by every now-playing poller.
// The bridge is started by the first poller and runs until the process ends; it is never restarted.
class SharedBridgeState
{
public:
    SharedBridgeState() = default;
    ~SharedBridgeState();

    static SharedBridgeState& instance();

    // Starts the bridge once; later calls do nothing, whatever the outcome of the first.
    void startIfNeeded();

    // The latest record, with its position advanced to the given time (seconds since 1970) while playing.
    NowPlayingMetadata latestAt (double now) const;

    bool hasStarted() const;

    // Reader thread.
    void store (const MediaBridgeClient::Metadata& record);
    void clear();

    // Lenient Base64: characters outside the alphabet are skipped, a last incomplete group is dropped.
    // Empty when a group starts with padding.
    static juce::MemoryBlock decodeArtwork (const juce::String& text);

    // The playback position at `now` of a track that reported `elapsed` at `timestamp` (seconds since
    // 1970): never before the reported position, never past a known duration.
    static double advancedElapsed (double elapsed, double duration, double timestamp, double now);

    MediaBridgeClient client;

private:
    juce::CriticalSection lock;
    NowPlayingMetadata latest;
    double timestamp = 0.0;
    bool hasMetadata = false;
    bool started = false;

    JUCE_DECLARE_NON_COPYABLE (SharedBridgeState)
};
