#pragma once

#include <functional>
#include <utility>

namespace brisolan::test
{
// Puts a process-wide setting that a test replaced back when it goes, also when a failed assertion
// leaves the test early.
class ScopedRestore
{
public:
    explicit ScopedRestore (std::function<void()> restoreToUse) : restore (std::move (restoreToUse)) {}
    ~ScopedRestore() { restore(); }

    ScopedRestore (const ScopedRestore&) = delete;
    ScopedRestore& operator= (const ScopedRestore&) = delete;

private:
    std::function<void()> restore;
};
} // namespace brisolan::test
