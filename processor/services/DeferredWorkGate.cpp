#include "processor/services/DeferredWorkGate.h"

namespace
{
std::atomic<std::uint64_t> closesThatWaited { 0 };
}

thread_local const DeferredWorkGate::Running* DeferredWorkGate::Running::innermost = nullptr;

DeferredWorkGate::Running::Running (DeferredWorkGate& gateToRun)
    : gate (gateToRun), outer (innermost)
{
    const std::scoped_lock counting (gate.countLock);
    ++gate.runs;
    innermost = this;
}

// Once the count is given back under the lock this touches the gate no more: a close may return, and its
// object let the gate go, as soon as the lock is free.
DeferredWorkGate::Running::~Running()
{
    innermost = outer;
    const std::scoped_lock counting (gate.countLock);
    --gate.runs;
    gate.runEnded.notify_all();
}

int DeferredWorkGate::Running::ofThisThread (const DeferredWorkGate& gate) noexcept
{
    int count = 0;
    for (auto* run = innermost; run != nullptr; run = run->outer)
        count += &run->gate == &gate ? 1 : 0;
    return count;
}

void DeferredWorkGate::close()
{
    closing.store (true);

    const auto own = Running::ofThisThread (*this);
    std::unique_lock counting (countLock);

    if (runs == own)
        return;

    closesThatWaited.fetch_add (1);
    runEnded.wait (counting, [this, own] { return runs == own; });
}

std::uint64_t DeferredWorkGate::getClosesThatWaited() noexcept
{
    return closesThatWaited.load();
}
