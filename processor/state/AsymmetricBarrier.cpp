#include "processor/state/AsymmetricBarrier.h"

#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__linux__)
 #include <linux/membarrier.h>
 #include <sys/syscall.h>
#endif

#if defined(__linux__)
namespace
{
bool membarrier (int command) noexcept
{
    return ::syscall (__NR_membarrier, command, 0, 0) == 0;
}

// The kernel's barrier across this process's threads: registered once, then each call interrupts the CPUs
// running one of them.
bool expeditedBarrier() noexcept
{
    static const bool registered = [] {
        const auto commands = ::syscall (__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
        return commands > 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0
            && membarrier (MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED);
    }();
    return registered && membarrier (MEMBARRIER_CMD_PRIVATE_EXPEDITED);
}
} // namespace
#endif

// Taking write access away from a page the process has just written makes the kernel flush its translation
// on every CPU running one of the process's threads, and the interrupt that does it drains that CPU's
// pending stores.
bool AsymmetricBarrier::heavyByPageProtection() noexcept
{
    static const auto size = (size_t) ::sysconf (_SC_PAGESIZE);
    static void* const page = ::mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    static std::mutex lock;

    if (page == MAP_FAILED)
        return false;

    std::atomic_thread_fence (std::memory_order_seq_cst);
    const std::lock_guard<std::mutex> guard (lock);
    if (::mprotect (page, size, PROT_READ | PROT_WRITE) != 0)
        return false;
    *static_cast<volatile char*> (page) = 1;
    return ::mprotect (page, size, PROT_READ) == 0;
}

bool AsymmetricBarrier::heavy() noexcept
{
    std::atomic_thread_fence (std::memory_order_seq_cst);

#if defined(__linux__)
    if (expeditedBarrier())
        return true;
#endif

    return heavyByPageProtection();
}
