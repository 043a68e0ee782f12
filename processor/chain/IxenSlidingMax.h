#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The maximum of |x| over the last `window` pushed values, amortised O(1) per value: a monotonic deque kept
// in a ring of capacity + 1 slots. Only prepare() allocates; any window up to the capacity is served
// without allocation.
class IxenSlidingMax
{
public:
    void prepare (int newCapacity);                     // allocates; empties; window = capacity
    void setWindow (int newWindow) noexcept;            // clamped to 1..capacity; empties the deque
    void clear() noexcept;                              // empties the deque and restarts the stamps

    float push (float x) noexcept;                      // returns the maximum of the last `window` values
    float getMaximum() const noexcept { return size > 0 ? values[(size_t) head] : 0.0f; }

    int getCapacity() const noexcept { return capacity; }
    int getWindow() const noexcept { return window; }
    int getSize() const noexcept { return size; }

private:
    std::vector<float> values;
    std::vector<int64_t> stamps;
    int ringLength = 0;
    int capacity = 0;
    int window = 1;
    int head = 0;
    int size = 0;
    int64_t counter = 0;
};
