/*
 * Keeps the newest dB values in a ring whose write index wraps at the capacity, while the count
 * goes on rising and is cut to the capacity when columns are copied out.
 */
#include "ui/visualisation/waveform/LevelHistory.h"

#include <algorithm>

LevelHistory::LevelHistory() : values ((size_t) capacity, -100.0f) {}

void LevelHistory::append (float valueDb) noexcept
{
    values[(size_t) writeIndex] = valueDb;
    writeIndex = (writeIndex + 1) % capacity;
    ++count;
}

void LevelHistory::clear() noexcept
{
    writeIndex = 0;
    count = 0;
}

int LevelHistory::copyNewest (int n, int columnsBack, float* destination) const noexcept
{
    n = std::max (0, std::min (n, std::min (count, capacity)));
    // The start can be negative, hence the double modulo: with write index 2, n 5 and nothing
    // back, it is -3 and slots 239997 to 239999, 0 and 1 are read.
    const auto start = writeIndex - columnsBack - n;
    for (int j = 0; j < n; ++j)
        destination[j] = values[(size_t) (((start + j) % capacity + capacity) % capacity)];
    return n;
}
