/*
 * Checks from two threads how closing the gate interacts with work running through it. Closing is
 * announced first, which the work can see through isClosing, and close then waits for other
 * threads' runs, while runs on the closing thread itself are not waited for. Spin loops on atomics
 * force the order of events, so no test depends on sleeping.
 */
#include "processor/services/DeferredWorkGate.h"

#include <gtest/gtest.h>

#include <thread>

TEST (DeferredWorkGate, ClosingWaitsForTheRunUnderWayOnAnotherThreadAndTurnsLaterRunsAway)
{
    DeferredWorkGate gate;
    std::atomic<bool> inside { false }, closeReturned { false };
    bool ranToTheEnd = false;

    std::thread worker ([&]
    {
        gate.run ([&]
        {
            inside.store (true);
            // Ends only if close announces itself before it starts waiting; otherwise both threads
            // would wait for each other.
            while (! gate.isClosing())
                std::this_thread::yield();
            EXPECT_FALSE (closeReturned.load());
            ranToTheEnd = true;
        });
    });

    while (! inside.load())
        std::this_thread::yield();
    gate.close();
    closeReturned.store (true);
    worker.join();

    // A plain bool is enough, because it is read after the join.
    EXPECT_TRUE (ranToTheEnd);
    EXPECT_FALSE (gate.run ([] { ADD_FAILURE() << "ran after the gate closed"; }));
}

TEST (DeferredWorkGate, ARunThatClosesItsOwnGateReturns)
{
    DeferredWorkGate gate;
    EXPECT_TRUE (gate.run ([&gate] { gate.close(); }));
    EXPECT_TRUE (gate.isClosing());
}

// Closed from inside a run of its own, the gate still waits for a run another thread has under way.
TEST (DeferredWorkGate, AClosingRunWaitsForTheOtherThreadsRunButNotForItself)
{
    DeferredWorkGate gate;
    std::atomic<bool> otherInside { false }, closeReturned { false };
    bool otherSawTheCloseUnreturned = false;

    std::thread other ([&]
    {
        gate.run ([&]
        {
            otherInside.store (true);
            while (! gate.isClosing())
                std::this_thread::yield();
            otherSawTheCloseUnreturned = ! closeReturned.load();
        });
    });

    while (! otherInside.load())
        std::this_thread::yield();

    EXPECT_TRUE (gate.run ([&]
    {
        // Closes from two nested runs on one thread, so neither level may be waited for.
        gate.run ([&] { gate.close(); });
        closeReturned.store (true);
    }));
    other.join();

    EXPECT_TRUE (otherSawTheCloseUnreturned);
}
