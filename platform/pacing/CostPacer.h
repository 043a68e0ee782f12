#pragma once

#include <functional>

// Keeps periodic work on one thread from filling that thread: after each piece of work that took c ms,
// paced work waits idleMultiple * c ms before it runs again. Every pacer of the message thread shares one
// instance, so the framework's message queue always has a moment to empty, however slow the machine.
// Message thread only (or whichever single thread owns the instance).
class CostPacer
{
public:
    using Clock = std::function<double()>;

    explicit CostPacer (double idleMultiple = 1.0, Clock clock = defaultClock());

    // Milliseconds until paced work may run; 0 when it may run now. While paced work runs, more may not:
    // what it asks for runs in a later message.
    double msUntilMayRun() const;

    // Records a piece of work that began at startMs and ends now; returns what it cost.
    double recordWorkSince (double startMs);

    template <typename Work>
    double run (Work&& work)
    {
        const auto start = now();
        {
            const RunningScope scope { runningDepth };
            work();
        }
        return recordWorkSince (start);
    }

    double now() const { return clock(); }
    // Idle time owed is a time on the old clock: a new clock starts with none.
    void setClock (Clock newClock);
    double lastCostMs() const noexcept { return lastCost; }

    // The one instance every tick, budget and paint count of the message thread shares.
    static CostPacer& messageThread();

private:
    struct RunningScope
    {
        explicit RunningScope (int& d) : depth (d) { ++depth; }
        ~RunningScope() { --depth; }
        int& depth;
    };

    static Clock defaultClock();

    double idleMultiple;
    Clock clock;
    double idleUntil = 0.0, lastCost = 0.0;
    int runningDepth = 0;
};
