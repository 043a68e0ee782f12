#pragma once

#include "platform/pacing/CostPacer.h"
#include "platform/pacing/FrameSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Periodic work of the message thread, paced by the shared ledger: a tick due while the thread owes idle
// time waits for it and then runs once, so a late tick is skipped, never queued.
//
// A tick made for a component rides the display frames of the window that component is on (that window's
// FrameSource), so it adds no wake-up of its own and what it repaints is painted in the same frame. A tick
// no window holds runs on its own timer until a window's frames carry it. What drives a tick is its Mode,
// which changes in one place (`next`): whenever no frames come (no window, a hidden one, a window that
// went) its own timer runs it at its period; while frames run it, its timer is off. A due tick that a frame
// finds the thread too busy for waits on its timer for the pacer, and the timer keeps its period beside the
// frames until the tick has run calmRunsForFrames times in a row without waiting.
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

    enum class Mode
    {
        stopped,
        stoppedOnFrames,          // stopped while frames came: started again, they run it
        onTimer,                  // no frames come: its timer runs it at its period
        waitingForPacer,          // due on its timer while the thread owes idle time
        onFrames,                 // frames run it; its timer is off
        onFramesBusy,             // frames, and its timer at its period, until the thread is calm again
        onFramesWaitingForPacer,  // due in a frame the thread was too busy for: its timer waits for the pacer
    };

    enum class Event
    {
        start,
        stop,
        frame,          // a frame it is not due in
        dueFrame,       // a frame that ran it
        refusedFrame,   // a frame it was due in while the thread owed idle time
        timerRan,
        timerRefused,   // its timer fired while the thread owed idle time
        framesStopped,  // the frames stopped, or the tick left their source
    };

    struct State
    {
        Mode mode = Mode::stopped;
        int calmRuns = 0;   // while onFramesBusy: its runs in a row without waiting
        bool operator== (const State& other) const noexcept { return mode == other.mode && calmRuns == other.calmRuns; }
    };

    // Every change of mode.
    static State next (State state, Event event);

    Mode getMode() const noexcept { return state.mode; }
    bool isRunning() const noexcept;
    bool isRidingFrames() const noexcept;
    int getPeriodMs() const noexcept { return periodMs; }
    // The period of its own timer; 0 while frames alone run it.
    int getTimerPeriodMs() const noexcept { return getTimerInterval(); }

    // Frames of a window that holds none of this tick's components run it (a poll of the processor's), until
    // it leaves them or they go.
    void rideFramesOf (FrameSource& frames);
    void leaveFramesOf (FrameSource& frames);

    // Runs the work now, paced, as a due tick does. Tests step a component's ticks with stepTicksOf.
    void step();
    static void stepTicksOf (const juce::Component& owner);

    static constexpr int maxTicksPerFrame = 2;
    static constexpr int calmRunsForFrames = 2;

private:
    void apply (Event event);
    void setTimerFor (Mode mode);
    void setSource (FrameSource* newSource);
    void findSource();
    // Runs the work of a due tick; false when the work stopped or restarted this tick.
    bool runDue (double nowMs);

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
    State state;
    double nextDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (Tick)
};
