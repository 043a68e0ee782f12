#include "platform/pacing/FrameBudget.h"

#include <juce_core/juce_core.h>

#include <algorithm>

FrameBudget::FrameBudget (double shareOfThread, CostPacer& sharedLedger)
    : share (juce::jlimit (0.01, 1.0, shareOfThread)), shared (sharedLedger),
      own (1.0 / share - 1.0, [&sharedLedger] { return sharedLedger.now(); })
{
}

void FrameBudget::stepEnded (double startMs)
{
    stepMs = std::max (0.0, shared.now() - startMs);
    paintMs = 0.0;
    stepPending = true;
}

double FrameBudget::paintStarts()
{
    if (! stepPending && mayStep())
        stepMs = paintMs = 0.0;

    stepPending = false;
    return shared.now();
}

void FrameBudget::paintEnded (double startMs)
{
    const auto now = shared.now();
    const auto cost = std::max (0.0, now - startMs);

    // The parts of one window paint follow each other at once; a later paint is a pass of its own. Were
    // every paint of a long wait charged together, a view repainted often while its steps wait would make
    // the whole thread owe ever more idle time.
    passMs = startMs - lastPaintEndMs <= samePassGapMs ? passMs + cost : cost;
    lastPaintEndMs = now;

    paintMs += cost;
    own.recordWorkSince (now - frameCostMs());
    shared.recordWorkSince (now - passMs);
}
