#pragma once

#include "platform/pacing/Tick.h"

#include <juce_core/juce_core.h>

#include <functional>

// Runs expensive work that follows a changing state: a request runs it at once while the message thread owes
// no idle time, and otherwise once, when the pacer allows, however many requests came meanwhile. The work
// reads the latest state itself, so a burst of changes is applied once with the latest value. Message thread.
class CoalescedCall
{
public:
    explicit CoalescedCall (std::function<void()> workToRun, CostPacer& pacerToUse = CostPacer::messageThread());

    void request();
    // As request, but in a message of its own, never inside this call: for callers the work may destroy (a
    // listener whose handler may rebuild the panel that holds it).
    void requestSoon();
    bool isPending() const noexcept { return posted || deferred.isRunning(); }

private:
    void runDeferred();
    void runWork();

    std::function<void()> work;
    CostPacer& pacer;
    Tick deferred;
    bool working = false, posted = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CoalescedCall)

    JUCE_DECLARE_NON_COPYABLE (CoalescedCall)
};
