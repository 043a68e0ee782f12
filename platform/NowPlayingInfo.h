#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

class SharedBridgeState;

// What the system's media player is playing, copied four times a second on the message thread from the
// bridge that all pollers of the process share.
class NowPlayingInfo : private juce::Timer
{
public:
    struct Metadata
    {
        juce::String title;
        juce::String artist;
        juce::String album;
        juce::String bundleId;
        juce::Image artwork;
        double duration = 0.0;
        double elapsed = 0.0;
        bool playing = false;
    };

    NowPlayingInfo();
    explicit NowPlayingInfo (SharedBridgeState& bridge);
    ~NowPlayingInfo() override;

    // A copy of the latest record, taken under the poller's lock; safe from any thread.
    Metadata getCurrent() const;

    // Called on the message thread after each poll; set and cleared by the owner on the message thread.
    std::function<void (const Metadata&)> onUpdate;

    // The playback position at `now` of a track that reported `elapsed` at `timestamp` (seconds since
    // 1970): never before the reported position, never past a known duration.
    static double advancedElapsed (double elapsed, double duration, double timestamp, double now);

private:
    class Impl;

    void timerCallback() override;

    std::unique_ptr<Impl> impl;
    juce::CriticalSection lock;
    Metadata current;

    JUCE_DECLARE_NON_COPYABLE (NowPlayingInfo)
};
