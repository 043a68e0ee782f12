#pragma once

#include <algorithm>
#include <cmath>

// The gain that keeps a level under a ceiling with a 0.5 dB soft knee centred on the ceiling.
inline float softCeilingGain (float level, float ceiling) noexcept
{
    const auto v = 20.0f * std::log10 (std::max (level + 1.0e-10f, 1.0e-10f));
    const auto k = 20.0f * std::log10 (std::max (ceiling + 1.0e-10f, 1.0e-10f));
    const auto over = v - k;
    auto limited = v;

    if (std::abs (over) <= 0.25f)
        limited = v - (over + 0.25f) * (over + 0.25f);
    else if (over > 0.25f)
        limited = k;

    return std::min (1.0f, ::exp10f ((limited - v) / 20.0f));
}
