#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

// Four floats side by side for the lane loops of the multiband stage, in the compiler's portable vector
// form (SSE on x86-64, NEON on ARM, plain code elsewhere). Each operation is the scalar one per element, in
// IEEE single precision, so a lane computes to the bit what the scalar form computes.
namespace FourLanes
{
using Floats = float __attribute__ ((vector_size (16)));
using Mask = std::int32_t __attribute__ ((vector_size (16)));

inline Floats load (const float* source) noexcept
{
    Floats v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

inline void store (float* destination, Floats v) noexcept
{
    std::memcpy (destination, &v, sizeof (v));
}

inline Floats splat (float x) noexcept
{
    return Floats { x, x, x, x };
}

inline Floats select (Mask m, Floats ifTrue, Floats ifFalse) noexcept
{
    return m ? ifTrue : ifFalse;
}

// std::abs per element: the sign bit cleared.
inline Floats abs (Floats v) noexcept
{
    Mask bits;
    std::memcpy (&bits, &v, sizeof (v));
    bits &= 0x7fffffff;
    std::memcpy (&v, &bits, sizeof (v));
    return v;
}

// std::isfinite per element.
inline Mask isFinite (Floats v) noexcept
{
    return abs (v) <= splat (FLT_MAX);
}

// std::max (a, b) per element, with its answer for NaN: a unless a < b.
inline Floats max (Floats a, Floats b) noexcept
{
    return select (a < b, b, a);
}

// The two channels of each band swapped: [1, 0, 3, 2].
inline Floats swapPairs (Floats v) noexcept
{
    return Floats { v[1], v[0], v[3], v[2] };
}
} // namespace FourLanes
