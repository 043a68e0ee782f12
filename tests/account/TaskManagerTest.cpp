#include "account/TaskManager.h"

#include <gtest/gtest.h>

#include <atomic>

TEST (TaskDispatcher, CancelledTasksNeverRun)
{
    TaskDispatcher dispatcher ("Test", 1);
    juce::WaitableEvent blockerStarted, done;
    std::atomic<int> ran { 0 };
    std::atomic<bool> blockerSawTheCancel { false };

    // The first task runs until the cancel asks the running job to end, so the queued ones are still
    // waiting when the cancel begins.
    dispatcher.queueTask ([&]
    {
        blockerStarted.signal();
        auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
        const auto giveUpAt = juce::Time::getMillisecondCounter() + 20000;
        while (! job->shouldExit() && juce::Time::getMillisecondCounter() < giveUpAt)
            juce::Thread::sleep (1);
        blockerSawTheCancel = job->shouldExit();
    });
    ASSERT_TRUE (blockerStarted.wait (20000));
    for (int i = 0; i < 5; ++i)
        dispatcher.queueTask ([&] { ++ran; });

    dispatcher.cancelAllTasks();

    // One thread: the task queued after the cancel runs only once the blocker has ended.
    dispatcher.queueTask ([&] { ran += 100; done.signal(); });
    ASSERT_TRUE (done.wait (20000));
    EXPECT_TRUE (blockerSawTheCancel.load());
    EXPECT_EQ (ran.load(), 100);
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
