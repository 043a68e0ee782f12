#pragma once

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace brisolan::test
{
// How long one thread has waited on the disk (in uninterruptible sleep: a flush, a read of a file not in
// memory), as a thread of the sampler's own sees it every millisecond. The disk is the machine's, shared with
// every other job on it: how long a flush takes says how busy it is. A verdict on the time a thread was blocked
// counts this (a thread that must never wait, such as a host's message thread, hands its flushes to another)
// and shows it beside, to tell a wait on the disk from one on a lock.
class DiskWaitSampler
{
public:
    DiskWaitSampler (int pid, int tid)
        : path ("/proc/" + std::to_string (pid) + "/task/" + std::to_string (tid) + "/stat"),
          thread ([this] { run(); })
    {
    }

    ~DiskWaitSampler()
    {
        stopping = true;
        thread.join();
    }

    // The time the thread was seen waiting on the disk since the sampler started.
    double diskWaitMs() const { return totalMs.load(); }

    DiskWaitSampler (const DiskWaitSampler&) = delete;
    DiskWaitSampler& operator= (const DiskWaitSampler&) = delete;

private:
    static double nowMs()
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // Whether the thread is in uninterruptible sleep now; the state follows the command's name, which is in
    // parentheses and may hold spaces.
    bool waitingOnDisk() const
    {
        std::ifstream file (path);
        std::string stat;
        std::getline (file, stat);
        const auto end = stat.rfind (')');
        return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'D';
    }

    // A gap between two samples counts whole when both saw the wait, half when one did.
    void run()
    {
        auto before = nowMs();
        auto waitingBefore = waitingOnDisk();
        while (! stopping)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            const auto now = nowMs();
            const auto waiting = waitingOnDisk();
            const auto share = (waiting ? 0.5 : 0.0) + (waitingBefore ? 0.5 : 0.0);
            totalMs.store (totalMs.load() + share * (now - before));
            before = now;
            waitingBefore = waiting;
        }
    }

    const std::string path;
    std::atomic<double> totalMs { 0.0 };
    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace brisolan::test
