#pragma once

#include "processor/parameters/MultibandParameterSnapshot.h"

#include <array>
#include <atomic>
#include <cstdint>

// Carries the owning processor's value record to one shadow processor, block by block. Single producer
// (the owner's audio thread), single consumer (the shadow's processBlock); a full ring skips the copy.
class ShadowParameterRing
{
public:
    static constexpr uint64_t capacity = 8;

    // Producer: copies the record into the next slot unless the ring is full.
    bool push (const MultibandParameterSnapshot& record) noexcept;

    // Consumer: takes every pending record; the newest ends up in target. False when none was pending.
    bool drainInto (MultibandParameterSnapshot& target) noexcept;

    // Owner, between blocks: drops everything pending.
    void clear() noexcept;

    // Every field of from into to, each with a relaxed load and store: the ring's indices order the slots,
    // and a shadow's own records are touched by its audio thread only.
    static void copyRecord (const MultibandParameterSnapshot& from, MultibandParameterSnapshot& to) noexcept;

private:
    std::array<MultibandParameterSnapshot, capacity> slots;
    std::atomic<uint64_t> writeIndex { 0 };
    std::atomic<uint64_t> readIndex { 0 };
};
