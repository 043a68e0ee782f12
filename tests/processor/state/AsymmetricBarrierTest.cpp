#include "processor/state/AsymmetricBarrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// The store-buffering shape of the audio thread's and the self-test's handshake: each thread stores its own
// flag, then loads the other's. With plain relaxed accesses both loads often find the old values, as each
// store still waits in its processor's store buffer; with the light barrier on one side and the heavy one on
// the other, one of them always sees the other's store. The two threads start each round together, so that
// their stores and loads overlap as often as the machine lets them.
struct Round
{
    std::atomic<int> frequent { 0 }, rare { 0 };
    int frequentSaw = 0, rareSaw = 0;
};

// The rounds in which neither side saw the other's store, with `heavy` as the rare side's barrier.
int roundsBothMissed (bool (*heavy)() noexcept)
{
    constexpr int rounds = 20000;
    std::atomic<int> started { 0 }, finished { 0 };
    Round round;

    // Spins first, so that both threads leave the wait together; yields after a while, so that a machine
    // with one free core still gets through.
    const auto waitFor = [] (std::atomic<int>& counter, int value)
    {
        for (int spins = 0; counter.load (std::memory_order_acquire) < value; ++spins)
            if (spins > 4000)
                std::this_thread::yield();
    };

    std::thread frequentSide ([&]
    {
        for (int r = 0; r < rounds; ++r)
        {
            started.fetch_add (1);
            waitFor (started, 2 * r + 2);
            round.frequent.store (1, std::memory_order_relaxed);
            AsymmetricBarrier::light();
            round.frequentSaw = round.rare.load (std::memory_order_relaxed);
            finished.fetch_add (1);
            waitFor (finished, 2 * r + 2);
            waitFor (started, 2 * r + 3);   // the rare side has checked and reset the round
        }
    });

    auto bothMissed = 0;
    for (int r = 0; r < rounds; ++r)
    {
        started.fetch_add (1);
        waitFor (started, 2 * r + 2);
        round.rare.store (1, std::memory_order_relaxed);
        if (! heavy())
            ADD_FAILURE() << "the barrier was not available";
        round.rareSaw = round.frequent.load (std::memory_order_relaxed);
        finished.fetch_add (1);
        waitFor (finished, 2 * r + 2);

        if (round.frequentSaw == 0 && round.rareSaw == 0)
            ++bothMissed;
        round.frequent.store (0);
        round.rare.store (0);
        round.frequentSaw = round.rareSaw = 0;
    }
    started.fetch_add (1);   // lets the frequent side out of its last round
    frequentSide.join();

    return bothMissed;
}

// Both ways of the heavy barrier: the kernel's, which this machine has, and the page protection that stands
// in where a kernel lacks it.
TEST (AsymmetricBarrier, OneSideOfTheHandshakeAlwaysSeesTheOther)
{
    EXPECT_EQ (roundsBothMissed (&AsymmetricBarrier::heavy), 0) << "with the kernel's barrier";
    EXPECT_EQ (roundsBothMissed (&AsymmetricBarrier::heavyByPageProtection), 0) << "with page protection";
}
} // namespace
