#pragma once

#include "processor/chain/FourLanes.h"

#include <algorithm>

// Copies count samples between buffers that do not overlap. A short run is copied in place: a call of the
// library's copy costs more than a few samples' copy, and small blocks make many such runs.
[[gnu::always_inline]] inline void copySamples (float* destination, const float* source, int count) noexcept
{
    constexpr int longRun = 64;

    if (count >= longRun)
    {
        std::copy_n (source, count, destination);
        return;
    }

    int i = 0;

    for (; i + 4 <= count; i += 4)
        FourLanes::store (destination + i, FourLanes::load (source + i));

    for (; i < count; ++i)
        destination[i] = source[i];
}
