#include "processor/chain/IxenSlidingMax.h"

#include <algorithm>
#include <cmath>

void IxenSlidingMax::prepare (int newCapacity)
{
    capacity = std::max (newCapacity, 1);
    run.assign ((size_t) capacity, 0.0f);
    previousTail.assign ((size_t) capacity + 1, 0.0f);
    window = capacity;
    clear();
}

void IxenSlidingMax::setWindow (int newWindow) noexcept
{
    window = std::clamp (newWindow, 1, std::max (capacity, 1));
    clear();
}

void IxenSlidingMax::clear() noexcept
{
    position = 0;
    runMaximum = 0.0f;
    maximum = 0.0f;

    // Past index `window` nothing is read until the window changes, which clears again.
    if (capacity > 0)
        std::fill_n (previousTail.begin(), window + 1, 0.0f);
}

void IxenSlidingMax::pushRun (const float* x, int n, float* out) noexcept
{
    if (capacity == 0)
    {
        for (int i = 0; i < n; ++i)
            out[i] = magnitudeOf (x[i]);
        return;
    }

    auto* runValues = run.data();
    const auto* tail = previousTail.data();
    auto index = position;
    auto runMax = runMaximum;
    auto m = maximum;

    for (int i = 0; i < n; ++i)
    {
        m = step (magnitudeOf (x[i]), runValues, tail, index, runMax);
        out[i] = m;

        if (++index == window)
        {
            finishRun();
            index = 0;
            runMax = 0.0f;
        }
    }

    position = index;
    runMaximum = runMax;
    maximum = m;
}

void IxenSlidingMax::finishRun() noexcept
{
    auto m = 0.0f;
    previousTail[(size_t) window] = 0.0f;

    for (auto i = window; --i >= 0;)
    {
        m = std::max (m, run[(size_t) i]);
        previousTail[(size_t) i] = m;
    }

    position = 0;
    runMaximum = 0.0f;
}
