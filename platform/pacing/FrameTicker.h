#pragma once

#include "platform/pacing/CostPacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A periodic message-thread tick that rides on the display frames of the window its component is on, so
// that it adds no wake-up of its own: the window's frames wake the thread anyway, and repaints asked for
// in a tick are painted in the same frame. A frame runs the ticks due since the last one, at most two
// (older ones are skipped, never queued); while the shared pacer owes idle time from before the frame
// they wait for a later frame. A component on no window is not ticked.
class FrameTicker
{
public:
    explicit FrameTicker (juce::Component& owner, std::function<void()> tickToRun, CostPacer& pacerToUse = CostPacer::messageThread());
    ~FrameTicker();

    // Starts, or restarts with a new period; the first tick is due one period from now.
    void start (int periodMs);
    void stop();
    bool isRunning() const noexcept { return running; }
    int getPeriodMs() const noexcept { return periodMs; }

    // One display frame, on the pacer's clock. The window calls it; tests call it themselves.
    void frame();

    static constexpr int maxTicksPerFrame = 2;
    // Tickers called within this long of the first one of a frame belong to the same frame.
    static constexpr double sameFrameMs = 1.0;

private:
    bool frameMayRun() const;

    std::function<void()> tick;
    CostPacer& pacer;
    juce::VBlankAttachment frames;
    int periodMs = 0;
    bool running = false;
    double nextDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (FrameTicker)
};
