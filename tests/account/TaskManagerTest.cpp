#include "account/TaskManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (TaskDispatcher, CancelledTasksNeverRun)
{
    TaskDispatcher dispatcher ("Test", 1);
    juce::WaitableEvent blockerStarted, releaseBlocker;
    std::atomic<int> ran { 0 };

    dispatcher.queueTask ([&] { blockerStarted.signal(); releaseBlocker.wait (5000); });
    ASSERT_TRUE (blockerStarted.wait (5000));
    for (int i = 0; i < 5; ++i)
        dispatcher.queueTask ([&] { ++ran; });

    // Cancel while the first task still runs; it is let go only once the cancel has begun.
    std::thread releaser ([&] { juce::Thread::sleep (100); releaseBlocker.signal(); });
    dispatcher.cancelAllTasks();
    releaser.join();

    dispatcher.queueTask ([&] { ran += 100; });
    juce::Thread::sleep (200);
    EXPECT_EQ (ran.load(), 100);
}

TEST (TaskDispatcher, ExceptionsInATaskAreContained)
{
    TaskDispatcher dispatcher ("Test", 1);
    juce::WaitableEvent done;
    dispatcher.queueTask ([] { throw std::runtime_error ("boom"); });
    dispatcher.queueTask ([&] { done.signal(); });
    EXPECT_TRUE (done.wait (5000));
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
    EXPECT_TRUE (done.wait (5000));
    TaskManager::release();
}
