#include "processor/state/AsymmetricBarrier.h"

#if defined(__linux__)
 #include <linux/membarrier.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

#if defined(__linux__)
namespace
{
bool membarrier (int command) noexcept
{
    return ::syscall (__NR_membarrier, command, 0, 0) == 0;
}
} // namespace
#endif

// The kernel's barrier across this process's threads: registered once, then each call interrupts the CPUs
// running one of them.
bool AsymmetricBarrier::heavy() noexcept
{
    std::atomic_thread_fence (std::memory_order_seq_cst);

#if defined(__linux__)
    static const bool registered = [] {
        const auto commands = ::syscall (__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
        return commands > 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0
            && membarrier (MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED);
    }();
    return registered && membarrier (MEMBARRIER_CMD_PRIVATE_EXPEDITED);
#else
    return false;
#endif
}
