#pragma once

// What drives a Tick, its one mode, and every change of it (`next`). Whenever no frames come (no window, a
// hidden one, a window that went) the tick's own timer runs it at its period; while frames run it, its timer
// is off. A due tick that a frame finds the thread too busy for waits on its timer for the pacer, and the
// timer keeps its period beside the frames until the tick has run calmRunsForFrames times in a row without
// waiting.
namespace TickModes
{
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
    framesTookOver,  // a frame reached it while something else drove it, and it was not due
    dueFrame,        // a frame that ran it
    refusedFrame,    // a frame it was due in while the thread owed idle time
    timerRan,
    timerRefused,    // its timer fired while the thread owed idle time
    framesStopped,   // the frames stopped, or the tick left their source
};

struct State
{
    Mode mode = Mode::stopped;
    int calmRuns = 0;   // while onFramesBusy: its runs in a row without waiting
    bool operator== (const State& other) const noexcept { return mode == other.mode && calmRuns == other.calmRuns; }
};

// A change of mode, and whether the tick's timer is set again for the new mode (else it goes on as it was).
struct Step
{
    State state;
    bool setsTimer = false;
};

constexpr int calmRunsForFrames = 2;

Step next (State state, Event event);

bool framesRun (Mode mode);
bool stopped (Mode mode);
} // namespace TickModes
