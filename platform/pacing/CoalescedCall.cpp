#include "platform/pacing/CoalescedCall.h"

#include "platform/pacing/MessageThreadCall.h"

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

void CoalescedCall::requestSoon()
{
    if (isPending())
        return;

    // One message at a time, cleared only after the work: a request the work makes waits for the next pace.
    posted = true;
    MessageThreadCall::post (*this, [] (CoalescedCall& self)
    {
        // The work may end this call's owner.
        juce::WeakReference<CoalescedCall> weak (&self);
        self.request();

        if (weak != nullptr)
            weak->posted = false;
    });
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
