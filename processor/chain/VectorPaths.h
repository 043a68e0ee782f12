#pragma once

#include <atomic>

// Whether the block forms take their vector paths (SSE2, and the wider ones chosen at run time) or the plain
// forms that targets without them build. Every plain form gives its vector path's values to the bit; turning the
// vector paths off lets the tests run the plain forms on a machine that has the vector ones, and turning only the
// wider ones off lets them run the SSE2 paths there. The product never turns them off. A block form reads the
// switches once per call, never per sample.
class VectorPaths
{
public:
    static bool allowed() noexcept { return enabled.load (std::memory_order_relaxed); }
    static bool widerAllowed() noexcept { return wider.load (std::memory_order_relaxed); }

    static void allow (bool shouldAllow) noexcept { enabled.store (shouldAllow, std::memory_order_relaxed); }
    static void allowWider (bool shouldAllow) noexcept { wider.store (shouldAllow, std::memory_order_relaxed); }

private:
    static inline std::atomic<bool> enabled { true }, wider { true };
};
