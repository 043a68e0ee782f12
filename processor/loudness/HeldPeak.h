#pragma once

#include <atomic>
#include <cmath>
#include <limits>

// The highest of the values raised since the last take, handed from any number of raising threads to one
// taker without a lock: a short peak between two reads is never lost.
class HeldPeak
{
public:
    // NaN is ignored; minus infinity counts (a batch of digital silence).
    void raise (float value) noexcept
    {
        if (std::isnan (value))
            return;
        auto current = held.load (std::memory_order_relaxed);
        while ((std::isnan (current) || value > current)
               && ! held.compare_exchange_weak (current, value, std::memory_order_relaxed))
        {
        }
    }

    // The highest value raised since the previous take, or NaN when none was.
    float take() noexcept { return held.exchange (nothing(), std::memory_order_relaxed); }

    void clear() noexcept { held.store (nothing(), std::memory_order_relaxed); }

private:
    static constexpr float nothing() noexcept { return std::numeric_limits<float>::quiet_NaN(); }

    std::atomic<float> held { nothing() };
};
