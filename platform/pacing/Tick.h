#pragma once

#include "platform/pacing/CostPacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class FrameSource;

// Periodic work of the message thread, paced by the shared ledger: a tick due while the thread owes idle
// time waits for it and then runs once, so a late tick is skipped, never queued.
//
// A tick made for a component rides the display frames of the window that component is on (that window's
// FrameSource), so it adds no wake-up of its own and what it repaints is painted in the same frame. A tick
// no window holds runs on its own timer until a window's FrameSource carries it. Whenever no frames come
// (no window, a hidden one, a window that went), the tick's own timer runs it at its period; while frames
// run it, its timer is off, and the frame source hands it back to the timer should they stop. A due tick
// that a frame finds the thread too busy for runs on its timer once the pacer allows, and the timer keeps
// its period until the tick has run calmRunsForFrames times in a row without waiting.
// Message thread only.
class Tick : private juce::Timer,
             private juce::ComponentListener
{
public:
    Tick (juce::Component& owner, std::function<void()> work, CostPacer& pacer = CostPacer::messageThread());
    explicit Tick (std::function<void()> work, CostPacer& pacer = CostPacer::messageThread());
    ~Tick() override;

    // Starts, or restarts with a new period; the first tick is due one period from now.
    void start (int periodMs);
    void stop();
    bool isRunning() const noexcept { return running; }
    int getPeriodMs() const noexcept { return periodMs; }
    bool isRidingFrames() const noexcept { return ridingFrames; }
    // The period of its own timer; 0 while frames run it.
    int getTimerPeriodMs() const noexcept { return getTimerInterval(); }

    // Runs the work now, paced, as a due tick does. Tests step a component's ticks with stepTicksOf.
    void step();
    static void stepTicksOf (const juce::Component& owner);

    static constexpr int maxTicksPerFrame = 2;
    static constexpr int calmRunsForFrames = 2;

private:
    friend class FrameSource;

    // One display frame of the source this tick rides; `mayRun` is the frame's answer from the pacer.
    void frame (double nowMs, bool mayRun);
    // The frames of its source have stopped: its own timer runs it again.
    void framesStopped();
    void setSource (FrameSource* newSource);
    void findSource();
    void runOnTimer();
    void waitForPacer();
    bool keepsTimer (bool waited);
    void setTimer (int period);

    void timerCallback() override;
    void componentParentHierarchyChanged (juce::Component&) override { findSource(); }
    void componentBeingDeleted (juce::Component&) override;

    std::function<void()> work;
    CostPacer& pacer;
    juce::Component::SafePointer<juce::Component> owner;
    const bool hadOwner = false;
    FrameSource* source = nullptr;
    bool carried = false;
    int periodMs = 0;
    bool running = false, ridingFrames = false;
    bool waitingForPacer = false;
    int calmRuns = 0;
    double nextDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (Tick)
};
