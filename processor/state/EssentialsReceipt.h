#pragma once

#include <juce_events/juce_events.h>

#include <mutex>

// The short line that tells the user what the last bulk action did ("Factory defaults restored"). Set on
// the message thread; readable from any thread. Listeners hear of each change, not of a repeat.
class EssentialsReceipt : public juce::ChangeBroadcaster
{
public:
    void set (const juce::String& text);
    juce::String get() const;

private:
    mutable std::mutex lock;
    juce::String receipt;
};
