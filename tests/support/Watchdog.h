#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace brisolan::test
{
// Ends this test process with a message when a step has not returned within its bound, for steps whose
// fault is never to return: without it such a test would hold the run until the runner's own time-out.
class Watchdog
{
public:
    Watchdog (const char* whatToWaitFor, std::chrono::seconds bound)
        : thread ([this, whatToWaitFor, bound]
        {
            std::unique_lock lock (mutex);
            if (! done.wait_for (lock, bound, [this] { return finished; }))
            {
                std::fprintf (stderr, "%s did not return within %lld s\n", whatToWaitFor, (long long) bound.count());
                std::fflush (stderr);
                std::_Exit (1);
            }
        })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard lock (mutex);
            finished = true;
        }
        done.notify_one();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};
} // namespace brisolan::test
