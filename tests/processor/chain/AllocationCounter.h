#pragma once

#include <cstddef>

// Counts heap allocations made by the current thread while armed. The test executable replaces the global
// allocation functions (and, outside the sanitizer build, malloc itself, which the framework's buffers use)
// so that every allocation passes through the counter.
namespace allocationcounter
{
void arm() noexcept;
size_t disarm() noexcept;    // allocations since arm()
bool countsMalloc() noexcept;   // false in the sanitizer build, where only operator new is seen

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
    bool taken = false;
};
} // namespace allocationcounter
