/*
 * Supplies the two K-weighting sections, from a fixed table at 48 kHz and otherwise computed from
 * constants that describe each section independently of the rate.
 */
#include "processor/loudness/KWeighting.h"

#include <cmath>

namespace KWeighting
{
namespace
{
struct ShelfConstants
{
    double t, q, vh, vb, vl;
};

// t = tan (pi * f0 / 48000) of each section's centre frequency.
constexpr ShelfConstants PRE_FILTER { 0.11053183227049433, 0.7071752369554193, 1.5848647011308554,
                                      1.2587209302325613, 1.0000000000000082 };
constexpr ShelfConstants HIGH_PASS { 0.002495965915341242, 0.5003270373250377, 1.0049948987146884, 0.0, 0.0 };

constexpr Coefficients AT_48000 {
    { 1.53512485958697, -2.69169618940638, 1.19839281085285, 1.0, -1.69065929318241, 0.73248077421585 },
    { 1.0, -2.0, 1.0, 1.0, -1.99004745483398, 0.99007225036621 },
};

Section designSection (const ShelfConstants& s, double sampleRate) noexcept
{
    // Recovers the angle at 48 kHz, rescales it and warps it again: at 96 kHz the angle is halved,
    // at 48 kHz k equals t.
    const auto k = std::tan (std::atan (s.t) * 48000.0 / sampleRate);
    const auto kOverQ = k / s.q;
    const auto kk = k * k;
    const auto a0 = 1.0 + kOverQ + kk;
    // Everything is divided by a0, so the fourth entry is 1 and processSection can ignore it.
    return { (s.vh + s.vb * kOverQ + s.vl * kk) / a0,
             2.0 * (s.vl * kk - s.vh) / a0,
             (s.vh - s.vb * kOverQ + s.vl * kk) / a0,
             1.0,
             2.0 * (kk - 1.0) / a0,
             (1.0 - kOverQ + kk) / a0 };
}
} // namespace

Coefficients design (double sampleRate) noexcept
{
    if (sampleRate == 48000.0)
        return AT_48000;
    return { designSection (PRE_FILTER, sampleRate), designSection (HIGH_PASS, sampleRate) };
}
} // namespace KWeighting
