#include "processor/shadow/ShadowParameterRing.h"

bool ShadowParameterRing::push (const MultibandParameterSnapshot& record) noexcept
{
    const auto write = writeIndex.load (std::memory_order_relaxed);
    const auto next = (write + 1) % capacity;
    if (next == readIndex.load (std::memory_order_acquire))
        return false;

    copyRecord (record, slots[write]);
    writeIndex.store (next, std::memory_order_release);
    return true;
}

bool ShadowParameterRing::drainInto (MultibandParameterSnapshot& target) noexcept
{
    const auto write = writeIndex.load (std::memory_order_acquire);
    if (readIndex.load (std::memory_order_relaxed) == write)
        return false;

    // Only the newest record counts.
    copyRecord (slots[(write + capacity - 1) % capacity], target);
    readIndex.store (write, std::memory_order_release);
    return true;
}

void ShadowParameterRing::clear() noexcept
{
    writeIndex.store (0);
    readIndex.store (0);
}

void ShadowParameterRing::copyRecord (const MultibandParameterSnapshot& from, MultibandParameterSnapshot& to) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    for (const auto& f : MultibandParameterSnapshot::getFields())
    {
        if (f.floatMember != nullptr)
            (to.*f.floatMember).store ((from.*f.floatMember).load (relaxed), relaxed);
        else if (f.intMember != nullptr)
            (to.*f.intMember).store ((from.*f.intMember).load (relaxed), relaxed);
        else
            (to.*f.flagMember).store ((from.*f.flagMember).load (relaxed), relaxed);
    }
}
