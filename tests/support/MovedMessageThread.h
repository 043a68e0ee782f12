#pragma once

#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace brisolan::test
{
// A second thread that takes the framework's message thread over, as a plug-in's wrapper hands it to the
// host's thread after the plug-in's objects were built. While it lives only it dispatches: run() hands it
// work, after which it delivers what was posted, while the test's thread waits, so the two never touch the
// objects at once. Its end hands the message thread back to the test's thread.
class MovedMessageThread
{
public:
    MovedMessageThread()
        : thread ([this] { serve(); })
    {
        run ([] {});
    }

    ~MovedMessageThread()
    {
        {
            const std::lock_guard lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    // Runs the work on the message thread, then delivers every message waiting there (and what those post,
    // within a bound), and returns after.
    void run (std::function<void()> work)
    {
        std::unique_lock lock (mutex);
        job = std::move (work);
        wake.notify_all();
        wake.wait (lock, [this] { return job == nullptr; });
    }

    MovedMessageThread (const MovedMessageThread&) = delete;
    MovedMessageThread& operator= (const MovedMessageThread&) = delete;

private:
    void serve()
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        std::unique_lock lock (mutex);

        for (;;)
        {
            wake.wait (lock, [this] { return stopping || job != nullptr; });

            if (job == nullptr)
                return;

            lock.unlock();
            job();
            pumpMessages();
            lock.lock();
            job = nullptr;
            wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
    bool stopping = false;
    std::thread thread;
};
} // namespace brisolan::test
