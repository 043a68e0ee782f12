#pragma once

#include "platform/pacing/DeferredWorkPoller.h"
#include "ui/parameters/ParameterRelayPoll.h"
#include "platform/pacing/FrameTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The message thread's polls that an open editor runs from its window's display frames, at their own
// periods, in place of their timers: the processor's deferred work and the parameter relays' deliveries.
// When the editor goes, their timers take over again.
class EditorFramePolls
{
public:
    EditorFramePolls (juce::Component& editor, DeferredWorkPoller& deferredWork);
    ~EditorFramePolls();

    FrameTicker& getDeferredWorkTicker() noexcept { return deferredWorkFrames; }
    FrameTicker& getRelayTicker() noexcept { return relayFrames; }

private:
    DeferredWorkPoller& deferredWork;
    juce::SharedResourcePointer<ParameterRelayPoll> relayPoll;
    FrameTicker deferredWorkFrames, relayFrames;

    JUCE_DECLARE_NON_COPYABLE (EditorFramePolls)
};
