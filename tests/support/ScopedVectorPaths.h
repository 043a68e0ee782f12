#pragma once

#include "processor/chain/VectorPaths.h"

namespace brisolan::test
{
// Turns the block forms' vector paths (or only their wider ones) on or off for a scope and puts back what was
// set before, however the scope ends (the switches are process-wide).
class ScopedVectorPaths
{
public:
    explicit ScopedVectorPaths (bool allowed, bool widerAllowed = true) noexcept
        : previous (VectorPaths::allowed()), previousWider (VectorPaths::widerAllowed())
    {
        VectorPaths::allow (allowed);
        VectorPaths::allowWider (widerAllowed);
    }

    ~ScopedVectorPaths()
    {
        VectorPaths::allow (previous);
        VectorPaths::allowWider (previousWider);
    }

    ScopedVectorPaths (const ScopedVectorPaths&) = delete;
    ScopedVectorPaths& operator= (const ScopedVectorPaths&) = delete;

private:
    bool previous, previousWider;
};
} // namespace brisolan::test
