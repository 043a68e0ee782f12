#include "platform/pacing/CoalescedCall.h"

CoalescedCall::CoalescedCall (std::function<void()> workToRun, CostPacer& pacerToUse)
    : work (std::move (workToRun)), pacer (pacerToUse), deferred ([this] { runDeferred(); }, pacerToUse)
{
}

void CoalescedCall::request()
{
    if (deferred.isRunning())
        return;

    // A request the work itself makes waits for the next pace too.
    if (working || pacer.msUntilMayRun() > 0.0)
    {
        deferred.start (1);
        return;
    }

    pacer.run ([this] { runWork(); });
}

void CoalescedCall::runWork()
{
    working = true;
    work();
    working = false;
}

// Paced already: the timer measures it.
void CoalescedCall::runDeferred()
{
    deferred.stop();
    runWork();
}
