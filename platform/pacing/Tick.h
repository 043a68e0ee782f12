#pragma once

#include "platform/pacing/CostPacer.h"
#include "platform/pacing/FrameSource.h"
#include "platform/pacing/TickModes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Periodic work of the message thread, paced by the shared ledger: a tick due while the thread owes idle
// time waits for it and then runs once, so a late tick is skipped, never queued.
//
// A tick made for a component rides the display frames of the window that component is on (that window's
// FrameSource), so it adds no wake-up of its own and what it repaints is painted in the same frame. A tick
// no window holds runs on its own timer until a window's frames carry it (TickModes says how).
// Message thread only.
class Tick : private juce::Timer,
             private juce::ComponentListener,
             private FrameSource::Rider
{
public:
    Tick (juce::Component& owner, std::function<void()> work, CostPacer& pacer = CostPacer::messageThread());
    explicit Tick (std::function<void()> work, CostPacer& pacer = CostPacer::messageThread());
    ~Tick() override;

    // Starts, or restarts with a new period; the first tick is due one period from now.
    void start (int periodMs);
    void stop();

    bool isRunning() const noexcept;
    int getPeriodMs() const noexcept { return periodMs; }

    // Frames of a window that holds none of this tick's components run it (a poll of the processor's), until
    // it leaves them or they go.
    void rideFramesOf (FrameSource& frames);
    void leaveFramesOf (FrameSource& frames);

    // Runs the work now, paced, as a due tick does. Tests step a component's ticks with stepTicksOf.
    void step();
    static void stepTicksOf (const juce::Component& owner);

    // What drives it now, for tests and diagnostics.
    TickModes::Mode getMode() const noexcept { return state.mode; }
    bool isRidingFrames() const noexcept;
    // The period of its own timer; 0 while frames alone run it.
    int getTimerPeriodMs() const noexcept { return getTimerInterval(); }

    static constexpr int maxTicksPerFrame = 2;

private:
    using Mode = TickModes::Mode;
    using Event = TickModes::Event;

    void apply (Event event);
    void setTimerFor (Mode mode);
    void setSource (FrameSource* newSource);
    void findSource();
    // Runs the work of a due tick; false when the work stopped or restarted this tick.
    bool runDue (double nowMs);
    void runWork();

    void frame (double nowMs, bool mayRun) override;
    void framesStopped() override { apply (Event::framesStopped); }
    void frameSourceGone() override;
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
    TickModes::State state;
    double nextDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (Tick)
};
