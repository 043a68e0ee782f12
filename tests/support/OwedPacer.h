#pragma once

#include "processor/state/CostPacer.h"

#include <juce_core/juce_core.h>

namespace brisolan::test
{
// Holds the message thread's shared pacer on a clock of the test's own, standing still until the test moves
// it, and owing idle time for a paint that "took" 200 ms: no paced work runs until `settle()` moves the
// clock past it. The clock starts at the real one, so once the real clock is back the pacer owes at most
// those 200 ms more.
class OwedPacer
{
public:
    OwedPacer()
    {
        pacer.setClock ([this] { return nowMs; });
        const auto start = nowMs;
        nowMs += 200.0;
        pacer.recordWorkSince (start);
    }

    ~OwedPacer()
    {
        pacer.setClock ([] { return juce::Time::getMillisecondCounterHiRes(); });
    }

    void settle() { nowMs += 10000.0; }

private:
    CostPacer& pacer = CostPacer::messageThread();
    double nowMs = juce::Time::getMillisecondCounterHiRes();
};
} // namespace brisolan::test
