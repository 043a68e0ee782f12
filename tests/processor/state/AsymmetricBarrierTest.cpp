#include "processor/state/AsymmetricBarrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace
{
// The store-buffering shape of the audio thread's and the self-test's handshake: each thread stores its own
// flag, then loads the other's. With plain relaxed accesses both loads can find the old values, as each
// store still waits in its processor's store buffer; with the light barrier on one side and the heavy one on
// the other, one of them always sees the other's store.
struct Round
{
    alignas (64) std::atomic<int> frequent { 0 };
    alignas (64) std::atomic<int> rare { 0 };
    int frequentSaw = 0, rareSaw = 0;
};

// Stores that miss the cache, ahead of a thread's flag: stores leave the buffer in order, so the flag's store
// waits behind them while the load after it goes ahead. That keeps the window in which a barrier matters
// open for hundreds of nanoseconds, and a few hundred rounds show a missing barrier.
class StoreBacklog
{
public:
    void fill() noexcept
    {
        for (int line = 0; line < 32; ++line, next = (next + 64) % memory.size())
            memory[next] = (char) line;
    }

private:
    std::vector<char> memory = std::vector<char> (8 << 20);
    size_t next = 0;
};

// Spins first, so that both threads leave the meeting together; then sleeps until the other thread arrives,
// so that a busy machine, where the two seldom run at once, still gets through.
void meet (std::atomic<int>& arrivals, int expected)
{
    arrivals.fetch_add (1);
    arrivals.notify_all();

    for (int spins = 0; spins < 4000; ++spins)
        if (arrivals.load (std::memory_order_acquire) >= expected)
            return;

    for (auto now = arrivals.load (std::memory_order_acquire); now < expected; now = arrivals.load (std::memory_order_acquire))
        arrivals.wait (now);
}

// Two processors the process may run on, or none where it has only one: the two sides, each on its own, can
// overlap at all, which two threads that the system keeps on one processor never do.
std::vector<size_t> twoProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    std::vector<size_t> found;
    if (sched_getaffinity (0, sizeof (allowed), &allowed) == 0)
        for (size_t cpu = 0; cpu < CPU_SETSIZE && found.size() < 2; ++cpu)
            if (CPU_ISSET (cpu, &allowed))
                found.push_back (cpu);
    return found.size() == 2 ? found : std::vector<size_t> {};
}

void runOn (std::thread& thread, const std::vector<size_t>& processors, size_t which)
{
    if (processors.empty())
        return;
    cpu_set_t one;
    CPU_ZERO (&one);
    CPU_SET (processors[which], &one);
    pthread_setaffinity_np (thread.native_handle(), sizeof (one), &one);
}

// One side's turn in round `r`: after the round's first meeting, its flag stored behind the backlog, the
// side's barrier, and the other side's flag loaded. The caller records what it saw before the second meeting.
template <typename Barrier>
int takeTurn (std::atomic<int>& arrivals, int r, StoreBacklog& backlog, std::atomic<int>& own,
              const std::atomic<int>& other, Barrier&& barrier)
{
    meet (arrivals, 4 * r + 2);
    backlog.fill();
    own.store (1, std::memory_order_relaxed);
    barrier();
    return other.load (std::memory_order_relaxed);
}

// The rounds in which neither side saw the other's store. A round is two meetings: one before the stores,
// one after the loads.
int roundsBothMissed()
{
    constexpr int rounds = 500;
    Round round;
    std::atomic<int> arrivals { 0 };

    std::thread frequentSide ([&]
    {
        StoreBacklog backlog;
        for (int r = 0; r < rounds; ++r)
        {
            round.frequentSaw = takeTurn (arrivals, r, backlog, round.frequent, round.rare, [] { AsymmetricBarrier::light(); });
            meet (arrivals, 4 * r + 4);
        }
    });

    auto bothMissed = 0, barrierFailures = 0;
    std::thread rareSide ([&]
    {
        StoreBacklog backlog;
        const auto barrier = [&] { barrierFailures += AsymmetricBarrier::heavy() ? 0 : 1; };
        for (int r = 0; r < rounds; ++r)
        {
            round.rareSaw = takeTurn (arrivals, r, backlog, round.rare, round.frequent, barrier);
            meet (arrivals, 4 * r + 4);

            if (round.frequentSaw == 0 && round.rareSaw == 0)
                ++bothMissed;
            round.frequent.store (0, std::memory_order_relaxed);
            round.rare.store (0, std::memory_order_relaxed);
        }
    });

    const auto processors = twoProcessors();
    runOn (frequentSide, processors, 0);
    runOn (rareSide, processors, 1);
    frequentSide.join();
    rareSide.join();

    EXPECT_EQ (barrierFailures, 0) << "the barrier was not available";
    return bothMissed;
}

TEST (AsymmetricBarrier, OneSideOfTheHandshakeAlwaysSeesTheOther)
{
    EXPECT_EQ (roundsBothMissed(), 0);
}
} // namespace
