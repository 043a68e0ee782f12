#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

// What the system's media player is playing, copied four times a second on the message thread.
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
    ~NowPlayingInfo() override;

    Metadata getCurrent() const;

    // Called on the message thread after each poll; set and cleared by the owner on the message thread.
    std::function<void (const Metadata&)> onUpdate;

private:
    void timerCallback() override;
    void fetch();

    juce::CriticalSection lock;
    Metadata current;

    JUCE_DECLARE_NON_COPYABLE (NowPlayingInfo)
};
