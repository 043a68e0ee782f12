#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Work of an object's that another thread's destruction of it must wait for (its deferred work on the message
// thread, while a host destroys the object on a thread of its own). Closing the gate turns every later run away
// and returns only once the runs under way on other threads have returned. The run can see the gate closing and
// stop early. Shared with whatever may still start a run after the object is gone.
//
// A run holds no lock while its work runs: the work takes locks of its own (a parameter's listeners', say) in
// whatever order its callers do, and a lock held around it would be taken before them on one road and after
// them on another.
class DeferredWorkGate
{
public:
    // Runs the work unless the gate is closing; false when it was turned away.
    template <typename Work>
    bool run (Work&& work)
    {
        if (isClosing())
            return false;

        const Running running (*this);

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
    // One run under way, counted while it lasts, and linked to the runs its thread is already inside.
    class Running
    {
    public:
        explicit Running (DeferredWorkGate& gateToRun);
        ~Running();

        Running (const Running&) = delete;
        Running& operator= (const Running&) = delete;

        static int ofThisThread (const DeferredWorkGate& gate) noexcept;

    private:
        static thread_local const Running* innermost;

        DeferredWorkGate& gate;
        const Running* const outer;
    };

    std::atomic<bool> closing { false };
    std::mutex countLock;   // held only to count, never around a run's work
    std::condition_variable runEnded;
    int runs = 0;
};
