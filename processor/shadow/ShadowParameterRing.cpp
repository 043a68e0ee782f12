/*
 * Hands parameter records from one thread to another through fixed slots and two wrapping indices,
 * without locks. The producer fills a slot and then advances writeIndex; the consumer copies the
 * newest slot and moves readIndex up to writeIndex, which frees the older ones unread. Both copy
 * through member lists that are sorted by type once, during static initialisation.
 */
#include "processor/shadow/ShadowParameterRing.h"

#include <array>

bool ShadowParameterRing::push (const MultibandParameterSnapshot& record) noexcept
{
    const auto write = writeIndex.load (std::memory_order_relaxed);
    const auto next = (write + 1) % capacity;
    // One slot stays unused so that equal indices can mean empty: with readIndex 0 and write 7,
    // next is 0 and the push is refused, leaving seven records pending.
    if (next == readIndex.load (std::memory_order_acquire))
        return false;

    copyRecord (record, slots[write]);
    writeIndex.store (next, std::memory_order_release);
    return true;
}

bool ShadowParameterRing::drainInto (MultibandParameterSnapshot& target) noexcept
{
    // The newest record lies just behind write: after a wrap to 0 it is in slot (0 + 8 - 1) % 8 =
    // 7.
    const auto write = writeIndex.load (std::memory_order_acquire);
    if (readIndex.load (std::memory_order_relaxed) == write)
        return false;

    // Only the newest record counts.
    copyRecord (slots[(write + capacity - 1) % capacity], target);
    // Stored after the copy, since until then the producer must not reuse the slot being read.
    readIndex.store (write, std::memory_order_release);
    return true;
}

void ShadowParameterRing::clear() noexcept
{
    writeIndex.store (0);
    readIndex.store (0);
}

namespace
{
using Snapshot = MultibandParameterSnapshot;

// The record's members sorted by type once, so that a copy runs three plain loops instead of testing each
// field's type.
struct MembersByType
{
    // Each list has room for all fields; only the first numFloats, numInts or numFlags entries are
    // set.
    std::array<std::atomic<float> Snapshot::*, Snapshot::numFields> floats {};
    std::array<std::atomic<int> Snapshot::*, Snapshot::numFields> ints {};
    std::array<std::atomic<bool> Snapshot::*, Snapshot::numFields> flags {};
    size_t numFloats = 0, numInts = 0, numFlags = 0;
};

MembersByType sortMembers() noexcept
{
    MembersByType m;
    for (const auto& f : Snapshot::getFields())
    {
        if (f.floatMember != nullptr)
            m.floats[m.numFloats++] = f.floatMember;
        else if (f.intMember != nullptr)
            m.ints[m.numInts++] = f.intMember;
        else
            m.flags[m.numFlags++] = f.flagMember;
    }
    return m;
}

const MembersByType membersByType = sortMembers();

template <typename Value>
void copyMembers (const Snapshot& from, Snapshot& to, const std::array<std::atomic<Value> Snapshot::*, Snapshot::numFields>& members,
                  size_t count) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    for (size_t i = 0; i < count; ++i)
        (to.*members[i]).store ((from.*members[i]).load (relaxed), relaxed);
}
} // namespace

void ShadowParameterRing::copyRecord (const MultibandParameterSnapshot& from, MultibandParameterSnapshot& to) noexcept
{
    const auto& m = membersByType;
    copyMembers (from, to, m.floats, m.numFloats);
    copyMembers (from, to, m.ints, m.numInts);
    copyMembers (from, to, m.flags, m.numFlags);
}
