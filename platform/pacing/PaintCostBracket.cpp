/*
 * Keeps the earliest begin of a paint and charges the pacer once at end.
 */
#include "platform/pacing/PaintCostBracket.h"

void PaintCostBracket::begin()
{
    if (open)
        return;

    open = true;
    startMs = pacer.now();
}

void PaintCostBracket::end()
{
    if (! open)
        return;

    open = false;
    pacer.recordWorkSince (startMs);
}
