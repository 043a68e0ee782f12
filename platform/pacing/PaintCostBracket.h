#pragma once

#include "platform/pacing/CostPacer.h"

// Counts one paint of a window as paced work: from the first `begin` of the paint to its `end`. The
// framework skips a component's own paint where opaque children cover the repainted area, so every part
// of the window that may be the first to paint calls `begin`; an `end` without a `begin` in the same paint
// records nothing, never the time since an older paint.
class PaintCostBracket
{
public:
    explicit PaintCostBracket (CostPacer& pacerToUse = CostPacer::messageThread()) : pacer (pacerToUse) {}

    void begin();
    void end();

private:
    CostPacer& pacer;
    double startMs = 0.0;
    bool open = false;
};
