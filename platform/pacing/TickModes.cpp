#include "platform/pacing/TickModes.h"

namespace TickModes
{
bool framesRun (Mode mode)
{
    return mode == Mode::stoppedOnFrames || mode == Mode::onFrames || mode == Mode::onFramesBusy
           || mode == Mode::onFramesWaitingForPacer;
}

bool stopped (Mode mode)
{
    return mode == Mode::stopped || mode == Mode::stoppedOnFrames;
}

namespace
{
// A tick on frames that had to wait for the pacer keeps its period on its timer (onFramesBusy): frames the
// pacer refuses would put it off by up to a frame each time. Once it has run calmRunsForFrames times in a
// row without waiting, on frames or on its timer, the thread is calm again and frames alone run it.
State nextState (State state, Event event)
{
    using M = Mode;
    const auto mode = state.mode;
    const auto calmRun = [&state]
    {
        const auto calmRuns = state.calmRuns + 1;
        return calmRuns >= calmRunsForFrames ? State { M::onFrames } : State { M::onFramesBusy, calmRuns };
    };

    switch (event)
    {
        case Event::start:
            return { framesRun (mode) ? M::onFrames : M::onTimer };

        case Event::stop:
            return { framesRun (mode) ? M::stoppedOnFrames : M::stopped };

        case Event::framesStopped:
            if (mode == M::stoppedOnFrames)
                return { M::stopped };
            return framesRun (mode) ? State { M::onTimer } : state;

        case Event::framesTookOver:
        case Event::dueFrame:
        case Event::refusedFrame:
            if (stopped (mode))
                return state;
            if (event == Event::refusedFrame)
                return { M::onFramesWaitingForPacer };
            if (mode == M::onFramesBusy && event == Event::dueFrame)
                return calmRun();
            if (mode == M::onFramesWaitingForPacer && event == Event::dueFrame)
                return { M::onFramesBusy };
            // Frames take a tick over from its timer.
            return framesRun (mode) ? state : State { M::onFrames };

        case Event::timerRan:
            if (mode == M::waitingForPacer)
                return { M::onTimer };
            if (mode == M::onFramesWaitingForPacer)
                return { M::onFramesBusy };
            return mode == M::onFramesBusy ? calmRun() : state;

        case Event::timerRefused:
            if (mode == M::onTimer || mode == M::waitingForPacer)
                return { M::waitingForPacer };
            if (mode == M::onFramesBusy || mode == M::onFramesWaitingForPacer)
                return { M::onFramesWaitingForPacer };
            return state;
    }

    return state;
}
} // namespace

Step next (State state, Event event)
{
    const auto to = nextState (state, event);
    // A run or a start counts the period anew and a refused timer waits again; a change of mode sets the
    // timer for the new mode; otherwise the timer goes on as it is.
    const auto setsTimer = to.mode != state.mode || event == Event::start || event == Event::dueFrame
                           || event == Event::timerRefused;
    return { to, setsTimer };
}
} // namespace TickModes
