#pragma once

#include <array>

// K-weighting: a high-shelf pre-filter followed by the RLB high-pass, as two biquad sections.
// Each section is stored as b0, b1, b2, a0 (always 1), a1, a2.
namespace KWeighting
{
using Section = std::array<double, 6>;

struct Coefficients
{
    Section preFilter;
    Section highPass;
};

// At exactly 48 kHz the published coefficients; at any other rate the pre-warped bilinear design,
// which reproduces them at 48 kHz to rounding.
Coefficients design (double sampleRate) noexcept;

// One transposed direct form II step; z holds the section's two state values.
inline double processSection (const Section& c, double x, double* z) noexcept
{
    const auto y = c[0] * x + z[0];
    z[0] = c[1] * x - c[4] * y + z[1];
    z[1] = c[2] * x - c[5] * y;
    return y;
}
} // namespace KWeighting
