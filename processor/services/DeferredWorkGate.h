#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// Work of an object's that another thread's destruction of it must wait for (its deferred work on the message
// thread, while a host destroys the object on a thread of its own). Every run holds the gate; closing it turns
// every later run away and returns only once a run under way on another thread has returned. The run can see
// the gate closing and stop early. Shared with whatever may still start a run after the object is gone.
class DeferredWorkGate
{
public:
    // Runs the work unless the gate is closing; false when it was turned away.
    template <typename Work>
    bool run (Work&& work)
    {
        if (isClosing())
            return false;

        const std::scoped_lock running (lock);

        if (isClosing())
            return false;

        work();
        return true;
    }

    // Any thread. On the thread of a run under way (its own work destroys the object) it cannot wait for that
    // run, and does not.
    void close();

    bool isClosing() const noexcept { return closing.load(); }

    // Closes, in this process, that found a run under way on another thread and waited for it.
    static std::uint64_t getClosesThatWaited() noexcept;

private:
    std::atomic<bool> closing { false };
    std::recursive_mutex lock;
};
