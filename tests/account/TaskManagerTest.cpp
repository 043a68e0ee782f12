#include "account/TaskManager.h"

#include <gtest/gtest.h>

#include <atomic>

TEST (TaskDispatcher, CancelledTasksNeverRun)
{
    TaskDispatcher dispatcher ("Test", 1);
    juce::WaitableEvent blockerStarted, releaseBlocker, done;
    std::atomic<int> ran { 0 };

    // One thread, held by the first task until after the cancel, so the queued ones are still waiting.
    dispatcher.queueTask ([&]
    {
        blockerStarted.signal();
        releaseBlocker.wait (20000);
    });
    ASSERT_TRUE (blockerStarted.wait (20000));
    for (int i = 0; i < 5; ++i)
        dispatcher.queueTask ([&] { ++ran; });

    dispatcher.cancelAllTasks();
    releaseBlocker.signal();

    dispatcher.queueTask ([&] { ran += 100; done.signal(); });
    ASSERT_TRUE (done.wait (20000));
    EXPECT_EQ (ran.load(), 100);
}

// The destructor waits for a running task however long it takes, and drops the tasks still queued.
TEST (TaskDispatcher, DestructionWaitsForTheRunningTaskAndDropsTheQueue)
{
    std::atomic<bool> slowTaskEnded { false };
    std::atomic<int> queuedRan { 0 };
    juce::WaitableEvent slowTaskStarted;

    {
        TaskDispatcher dispatcher ("Test", 1);
        dispatcher.addFunctionJob ([&]
        {
            slowTaskStarted.signal();
            juce::Thread::sleep (700);   // longer than a pool that kills its threads would wait
            slowTaskEnded = true;
        });
        ASSERT_TRUE (slowTaskStarted.wait (20000));
        for (int i = 0; i < 3; ++i)
            dispatcher.addFunctionJob ([&] { ++queuedRan; });
    }

    EXPECT_TRUE (slowTaskEnded.load());
    EXPECT_EQ (queuedRan.load(), 0);
}

TEST (TaskDispatcher, ExceptionsInATaskAreContained)
{
    TaskDispatcher dispatcher ("Test", 1);
    juce::WaitableEvent done;
    dispatcher.queueTask ([] { throw std::runtime_error ("boom"); });
    dispatcher.queueTask ([&] { done.signal(); });
    EXPECT_TRUE (done.wait (20000));
}

TEST (TaskManager, LastReleaseShutsDownAndNextReferenceRebuilds)
{
    auto& manager = TaskManager::getInstance();
    TaskManager::addRef();
    TaskManager::addRef();
    TaskManager::release();
    EXPECT_FALSE (manager.isShutDown());

    TaskManager::release();
    EXPECT_TRUE (manager.isShutDown());
    EXPECT_EQ (manager.getReferenceCount(), 0);

    TaskManager::release(); // never below zero
    EXPECT_EQ (manager.getReferenceCount(), 0);

    TaskManager::addRef();
    EXPECT_FALSE (manager.isShutDown());
    juce::WaitableEvent done;
    manager.auth()->queueTask ([&] { done.signal(); });
    EXPECT_TRUE (done.wait (20000));
    TaskManager::release();
}
