#include "processor/shadow/ShadowParameterRing.h"

bool ShadowParameterRing::push (const MultibandParameterSnapshot& record) noexcept
{
    const auto write = writeIndex.load (std::memory_order_relaxed);
    const auto next = (write + 1) % capacity;
    if (next == readIndex.load (std::memory_order_acquire))
        return false;

    record.copyTo (slots[write]);
    writeIndex.store (next, std::memory_order_release);
    return true;
}

bool ShadowParameterRing::drainInto (MultibandParameterSnapshot& target) noexcept
{
    auto read = readIndex.load (std::memory_order_relaxed);
    const auto write = writeIndex.load (std::memory_order_acquire);
    if (read == write)
        return false;

    while (read != write)
    {
        slots[read].copyTo (target);
        read = (read + 1) % capacity;
    }
    readIndex.store (read, std::memory_order_release);
    return true;
}

void ShadowParameterRing::clear() noexcept
{
    writeIndex.store (0);
    readIndex.store (0);
}
