#pragma once

#include "processor/chain/VectorPaths.h"

namespace brisolan::test
{
// Turns the block forms' vector paths on or off for a scope and puts back what was set before, however the
// scope ends (the switch is process-wide).
class ScopedVectorPaths
{
public:
    explicit ScopedVectorPaths (bool allowed) noexcept : previous (VectorPaths::allowed()) { VectorPaths::allow (allowed); }
    ~ScopedVectorPaths() { VectorPaths::allow (previous); }

    ScopedVectorPaths (const ScopedVectorPaths&) = delete;
    ScopedVectorPaths& operator= (const ScopedVectorPaths&) = delete;

private:
    bool previous;
};
} // namespace brisolan::test
