#pragma once

#include "platform/NowPlayingMetadata.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

class SharedBridgeState;

// What the system's media player is playing, copied four times a second on the message thread from the
// bridge that all pollers of the process share.
class NowPlayingInfo : private juce::Timer
{
public:
    using Metadata = NowPlayingMetadata;

    NowPlayingInfo();
    explicit NowPlayingInfo (SharedBridgeState& bridge);
    ~NowPlayingInfo() override;

    // A copy of the latest record, taken under the poller's lock; safe from any thread.
    Metadata getCurrent() const;

    // Called on the message thread after each poll; set and cleared by the owner on the message thread.
    std::function<void (const Metadata&)> onUpdate;

private:
    class Impl;

    void timerCallback() override;

    std::unique_ptr<Impl> impl;
    juce::CriticalSection lock;
    Metadata current;

    JUCE_DECLARE_NON_COPYABLE (NowPlayingInfo)
};
