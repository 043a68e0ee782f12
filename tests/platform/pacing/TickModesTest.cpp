/*
 * Checks the table of a tick's mode changes as plain data: each row hands a state and an event to
 * TickModes::next and compares the mode, the calm run count and the timer flag that come back.
 * Nothing carries over from one row to the next, so rows can be added or moved freely. No tick,
 * clock or message loop is involved.
 */
#include "platform/pacing/TickModes.h"

#include <gtest/gtest.h>

// Every change of a tick's mode, one row each. The rows marked "mended" are faults the tick once had.
TEST (TickModes, EveryChangeOfModeAndOfItsTimerIsOneRow)
{
    using M = TickModes::Mode;
    using E = TickModes::Event;
    using S = TickModes::State;
    // The busy rows spell out the count by hand: 0 to 1 on the first calm run, then back to
    // onFrames on the second. Another limit would make them wrong, so it stops the build here.
    static_assert (TickModes::calmRunsForFrames == 2, "the busy rows count two calm runs");
    const S busy { M::onFramesBusy, 0 }, busyCalmOnce { M::onFramesBusy, 1 };

    struct Row
    {
        S from;
        E event;
        S to;
        // Not the same as a change of mode: onFrames stays onFrames on a due frame with true, but
        // on framesTookOver with false.
        bool setsTimer;   // a run or a start counts its period anew, a refused timer waits again
        const char* why;
    };
    // Rows chain into a road: onFrames, refused, waits for the pacer; a run leads to busy, a
    // second to busyCalmOnce, a third to onFrames. A refusal at busyCalmOnce leads back to
    // waiting, so calm runs count only in a row.
    const Row rows[] {
        { { M::stopped }, E::start, { M::onTimer }, true, "no frames yet: its timer runs it" },
        { { M::stopped }, E::framesTookOver, { M::stopped }, false, "a stopped tick ignores frames" },
        { { M::stopped }, E::dueFrame, { M::stopped }, true, "" },
        { { M::stoppedOnFrames }, E::start, { M::onFrames }, true, "frames came while it was stopped" },
        { { M::stoppedOnFrames }, E::framesStopped, { M::stopped }, true, "" },
        { { M::onTimer }, E::stop, { M::stopped }, true, "" },
        { { M::onTimer }, E::framesTookOver, { M::onFrames }, true, "frames take it over from its timer" },
        { { M::onTimer }, E::refusedFrame, { M::onFramesWaitingForPacer }, true, "" },
        { { M::onTimer }, E::timerRan, { M::onTimer }, false, "" },
        { { M::onTimer }, E::timerRefused, { M::waitingForPacer }, true, "" },
        { { M::onTimer }, E::framesStopped, { M::onTimer }, false, "" },
        { { M::waitingForPacer }, E::timerRan, { M::onTimer }, true, "" },
        { { M::waitingForPacer }, E::timerRefused, { M::waitingForPacer }, true, "" },
        { { M::waitingForPacer }, E::framesTookOver, { M::onFrames }, true, "" },
        { { M::waitingForPacer }, E::framesStopped, { M::waitingForPacer }, false, "" },
        { { M::onFrames }, E::stop, { M::stoppedOnFrames }, true, "" },
        { { M::onFrames }, E::start, { M::onFrames }, true, "" },
        { { M::onFrames }, E::framesTookOver, { M::onFrames }, false, "" },
        { { M::onFrames }, E::dueFrame, { M::onFrames }, true, "" },
        { { M::onFrames }, E::refusedFrame, { M::onFramesWaitingForPacer }, true,
          "mended: a due tick a frame refused waited for a later frame, and the windows after the first starved" },
        { { M::onFrames }, E::framesStopped, { M::onTimer }, true, "" },
        { { M::onFramesWaitingForPacer }, E::timerRan, busy, true,
          "mended: back on frames alone, each refused frame put it off by up to a frame" },
        { { M::onFramesWaitingForPacer }, E::dueFrame, busy, true, "" },
        { { M::onFramesWaitingForPacer }, E::refusedFrame, { M::onFramesWaitingForPacer }, false, "" },
        { { M::onFramesWaitingForPacer }, E::timerRefused, { M::onFramesWaitingForPacer }, true, "" },
        { { M::onFramesWaitingForPacer }, E::framesStopped, { M::onTimer }, true, "" },
        { busy, E::dueFrame, busyCalmOnce, true, "" },
        { busy, E::timerRan, busyCalmOnce, false, "" },
        { busy, E::framesTookOver, busy, false, "" },
        { busyCalmOnce, E::dueFrame, { M::onFrames }, true, "mended: its timer never let go once frames had the tick again" },
        { busyCalmOnce, E::timerRan, { M::onFrames }, true,
          "mended: its timer, firing before the frames, counted no calm run and kept it off frames for good" },
        { busyCalmOnce, E::refusedFrame, { M::onFramesWaitingForPacer }, true, "" },
        { busyCalmOnce, E::timerRefused, { M::onFramesWaitingForPacer }, true, "" },
        { busyCalmOnce, E::stop, { M::stoppedOnFrames }, true, "" },
        { busyCalmOnce, E::start, { M::onFrames }, true, "" },
        { busyCalmOnce, E::framesStopped, { M::onTimer }, true, "" },
    };

    for (const auto& row : rows)
    {
        const auto step = TickModes::next (row.from, row.event);
        // The casts make the message print numbers, to be looked up in Mode and Event.
        EXPECT_EQ (step.state.mode, row.to.mode) << "from " << (int) row.from.mode << " on " << (int) row.event << ": " << row.why;
        // busy and busyCalmOnce share a mode, so only this check notices a calm run that was not
        // counted.
        EXPECT_EQ (step.state.calmRuns, row.to.calmRuns) << "from " << (int) row.from.mode << " on " << (int) row.event;
        EXPECT_EQ (step.setsTimer, row.setsTimer) << "from " << (int) row.from.mode << " on " << (int) row.event;
    }
}
