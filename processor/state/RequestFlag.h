#pragma once

#include <atomic>

// Lowers a raised request flag and says whether it was raised. Most blocks find nothing raised: a plain load
// first spares them the locked exchange. A flag raised just after the load waits for the next block, as one
// raised just after the exchange would.
inline bool takeRequestFlag (std::atomic<bool>& flag) noexcept
{
    return flag.load (std::memory_order_relaxed) && flag.exchange (false);
}
