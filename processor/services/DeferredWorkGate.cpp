#include "processor/services/DeferredWorkGate.h"

namespace
{
std::atomic<std::uint64_t> closesThatWaited { 0 };
}

void DeferredWorkGate::close()
{
    closing.store (true);

    if (lock.try_lock())
    {
        lock.unlock();
        return;
    }

    closesThatWaited.fetch_add (1);
    const std::scoped_lock waitingForTheRun (lock);
}

std::uint64_t DeferredWorkGate::getClosesThatWaited() noexcept
{
    return closesThatWaited.load();
}
