#pragma once

#include <cstddef>

// Walks data in the framework's binary value-tree stream layout without allocating, and accepts it only when
// every count and length fits the bytes present and nesting stays shallow. The framework's own reader
// trusts those counts (it reserves storage for them and loops over them), so data from outside must pass
// here before it is read.
namespace ValueTreeStreamCheck
{
constexpr int maxDepth = 64;

bool isWellFormed (const void* data, size_t numBytes) noexcept;
} // namespace ValueTreeStreamCheck
