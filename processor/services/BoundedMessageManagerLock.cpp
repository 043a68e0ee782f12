/*
 * Waits for JUCE's message manager lock on the calling thread while a helper thread stands by to
 * abort the wait after timeLimitMs. The constructor joins the helper before it returns, so the
 * locals the helper captures by reference outlive it; the destructor gives back what was gained.
 */
#include "processor/services/BoundedMessageManagerLock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

BoundedMessageManagerLock::BoundedMessageManagerLock (int timeLimitMs)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;

    if (manager->currentThreadHasLockedMessageManager())
    {
        gained = true;
        return;
    }

    std::mutex mutex;
    std::condition_variable settledSignal;
    bool settled = false;

    // The framework's wait ends only when the lock is granted or aborted: this thread aborts it in time.
    std::thread limit ([&]
    {
        std::unique_lock waiting (mutex);
        if (! settledSignal.wait_for (waiting, std::chrono::milliseconds (timeLimitMs), [&] { return settled; }))
            lock.abort();
    });

    gained = lock.tryEnter();

    {
        // Set under the mutex, so the helper cannot miss the change between its check and its
        // wait.
        const std::lock_guard settling (mutex);
        settled = true;
    }
    settledSignal.notify_one();
    limit.join();
}

BoundedMessageManagerLock::~BoundedMessageManagerLock()
{
    if (gained)
        lock.exit();
}
