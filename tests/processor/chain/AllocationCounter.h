#pragma once

#include <cstddef>

// Counts heap allocations and blocking lock calls made by the current thread while armed. The test
// executable replaces the global allocation functions (and, outside the sanitizer build, malloc itself, which
// the framework's buffers use, and the blocking pthread lock calls, which std::mutex and the framework's
// critical sections and events end in) so that every allocation and every wait passes through the counter.
namespace allocationcounter
{
void arm() noexcept;
size_t disarm() noexcept;         // allocations since arm()
size_t locksSinceArm() noexcept;  // blocking lock calls (mutex, read-write lock, condition, semaphore) since arm()
bool countsMalloc() noexcept;     // false in the sanitizer build, where only operator new is seen
bool countsLocks() noexcept;      // false in the sanitizer build, whose runtime owns the lock calls

// While one lives, every allocation on this thread fails (operator new throws, malloc returns null), so a test
// can see how code copes with running out of memory. Only meaningful where countsMalloc() is true.
struct FailScope
{
    FailScope() noexcept;
    ~FailScope();
};

struct Scope
{
    Scope() noexcept { arm(); }
    ~Scope() { if (! taken) disarm(); }
    size_t take() noexcept { taken = true; return disarm(); }
    size_t locks() const noexcept { return locksSinceArm(); }
    bool taken = false;
};
} // namespace allocationcounter
