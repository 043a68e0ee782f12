#pragma once

#include <atomic>

// A store-then-load handshake between a thread that runs it on every block (the audio thread) and one that
// runs it rarely (the self-test). The frequent side orders its store before its load with `light()`, which
// costs nothing at run time; the rare side calls `heavy()` between its own store and load, which makes every
// other thread of the process drain its pending stores. Then, as with sequentially consistent accesses on
// both sides, at least one of the two threads sees the other's store.
class AsymmetricBarrier
{
public:
    static void light() noexcept { std::atomic_signal_fence (std::memory_order_seq_cst); }

    // A system call, microseconds or more: never on the audio thread. False when the kernel has no barrier
    // across the process's threads; the handshake then cannot be trusted.
    [[nodiscard]] static bool heavy() noexcept;
};
