#pragma once

#include "platform/pacing/CostPacer.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace brisolan::test
{
// The message thread's pacer on a clock the test moves, owing no idle time at first; the real clock is put
// back when it goes, also when a failed assertion leaves the test early.
// `extraMs` is added to every reading: a test can make chosen work cost time on this clock.
class ManualPacerClock
{
public:
    explicit ManualPacerClock (std::function<double()> extraMsToUse = {}) : extraMs (std::move (extraMsToUse))
    {
        CostPacer::messageThread().setClock ([this] { return nowMs + (extraMs != nullptr ? extraMs() : 0.0); });
        ++held;
    }

    ~ManualPacerClock()
    {
        --held;
        CostPacer::messageThread().setClock ([] { return juce::Time::getMillisecondCounterHiRes(); });
    }

    // Whether the pacer is on a clock of this kind now: only one may be, as the last one restores the real clock.
    static bool isHeld() noexcept { return held > 0; }

    // Work that cost `ms` has just ended.
    void oweIdleTime (double ms) { CostPacer::messageThread().recordWorkSince (CostPacer::messageThread().now() - ms); }
    void advance (double ms) { nowMs += ms; }

    ManualPacerClock (const ManualPacerClock&) = delete;
    ManualPacerClock& operator= (const ManualPacerClock&) = delete;

private:
    double nowMs = juce::Time::getMillisecondCounterHiRes();
    std::function<double()> extraMs;
    static inline int held = 0;
};
} // namespace brisolan::test
