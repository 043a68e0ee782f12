#include "processor/chain/IxenSlidingMax.h"

#include <algorithm>
#include <cmath>

void IxenSlidingMax::prepare (int newCapacity)
{
    capacity = std::max (newCapacity, 1);
    ringLength = capacity + 1;
    values.assign ((size_t) ringLength, 0.0f);
    stamps.assign ((size_t) ringLength, 0);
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
    head = 0;
    size = 0;
    counter = 0;
}

float IxenSlidingMax::push (float x) noexcept
{
    x = std::isnan (x) ? 0.0f : std::abs (x);

    if (ringLength == 0)   // never prepared: behaves as a window of one rather than allocating here
        return x;

    const auto stamp = counter++;
    const auto wrap = [this] (int index) { return index >= ringLength ? index - ringLength : index; };

    // Equal values are replaced by the newer one, so a run of equal values keeps one entry.
    while (size > 0 && x >= values[(size_t) wrap (head + size - 1)])
        --size;

    const auto back = wrap (head + size);
    values[(size_t) back] = x;
    stamps[(size_t) back] = stamp;
    ++size;

    while (stamps[(size_t) head] <= stamp - window)
    {
        head = wrap (head + 1);
        --size;
    }

    return values[(size_t) head];
}
