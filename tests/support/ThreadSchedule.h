#pragma once

#include "support/ThreadCpuTime.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>

namespace brisolan::test
{
// What the kernel counts of one thread's time (its schedstat): on a CPU, and ready to run but waiting for one.
// What an interval's wall time holds beyond both is the time the thread was blocked: on a lock, a file, another
// thread or process, a sleep. A busy machine stretches only the wait to run, so the blocked time of a piece of
// work is the same on an idle machine and a loaded one.
struct ThreadSchedule
{
    double wallMs = 0.0, runMs = 0.0, waitingToRunMs = 0.0;

    // Thread `tid` of process `pid`; nothing when the thread is gone or its count cannot be read.
    static std::optional<ThreadSchedule> of (int pid, int tid)
    {
        return read ("/proc/" + std::to_string (pid) + "/task/" + std::to_string (tid) + "/schedstat", false);
    }

    // The calling thread. Its run time is read from its CPU clock, which the kernel brings up to date for the
    // reading; the count of a thread on a CPU lags by up to a scheduler tick.
    static std::optional<ThreadSchedule> ofThisThread()
    {
        return read ("/proc/self/task/" + std::to_string (gettid()) + "/schedstat", true);
    }

    // The time the thread was blocked between `earlier` and this reading.
    double blockedMsSince (const ThreadSchedule& earlier) const
    {
        return std::max (0.0, (wallMs - earlier.wallMs) - (runMs - earlier.runMs) - (waitingToRunMs - earlier.waitingToRunMs));
    }

private:
    static std::optional<ThreadSchedule> read (const std::string& path, bool ownCpuClock)
    {
        ThreadSchedule schedule;
        schedule.wallMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
        std::ifstream file (path);
        long long runNs = 0, waitingNs = 0;
        if (! (file >> runNs >> waitingNs))
            return std::nullopt;
        schedule.runMs = ownCpuClock ? threadCpuMs() : (double) runNs / 1.0e6;
        schedule.waitingToRunMs = (double) waitingNs / 1.0e6;
        return schedule;
    }
};
} // namespace brisolan::test
