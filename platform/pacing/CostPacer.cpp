#include "platform/pacing/CostPacer.h"

#include <juce_core/juce_core.h>

#include <algorithm>

CostPacer::CostPacer (double multiple, Clock c) : idleMultiple (multiple), clock (std::move (c)) {}

double CostPacer::msUntilMayRun() const
{
    if (runningDepth > 0)
        return 1.0;

    return std::max (0.0, idleUntil - now());
}

double CostPacer::recordWorkSince (double startMs)
{
    const auto end = now();
    lastCost = std::max (0.0, end - startMs);
    idleUntil = std::max (idleUntil, end + idleMultiple * lastCost);
    return lastCost;
}

void CostPacer::setClock (Clock newClock)
{
    clock = std::move (newClock);
    idleUntil = 0.0;
}

CostPacer& CostPacer::messageThread()
{
    static CostPacer pacer;
    return pacer;
}

CostPacer::Clock CostPacer::defaultClock()
{
    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}
