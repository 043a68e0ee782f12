#pragma once

#include <cstddef>
#include <vector>

// One series of history columns in dB: a fixed ring written by the drain and copied by the painting.
// Guarded by the owning view's history lock.
class LevelHistory
{
public:
    static constexpr int capacity = 240000;

    LevelHistory();

    void append (float valueDb) noexcept;
    void clear() noexcept;

    int getWriteIndex() const noexcept { return writeIndex; }
    int getCount() const noexcept { return count; }
    float getValue (int slot) const noexcept { return values[(size_t) slot]; }

    // Copies the `n` columns that end `columnsBack` columns before the write index, oldest first, never more
    // than `count`. Returns how many were copied.
    int copyNewest (int n, int columnsBack, float* destination) const noexcept;

private:
    std::vector<float> values;
    int writeIndex = 0;
    int count = 0;
};
