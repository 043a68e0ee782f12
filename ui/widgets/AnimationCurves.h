#pragma once

#include <algorithm>
#include <cmath>

// Easing of the sliding panels.
namespace AnimationCurves
{
// The y of a cubic Bezier easing curve from (0, 0) to (1, 1) through the control points (x1, y1) and
// (x2, y2) at x = t: up to five Newton steps on x(s) = t from s = t.
inline float cubicBezier (float t, float x1, float y1, float x2, float y2) noexcept
{
    if (! (t > 0.0f))
        return 0.0f;

    if (t >= 1.0f)
        return 1.0f;

    const auto bezier = [] (float s, float p1, float p2)
    {
        const auto inverse = 1.0f - s;
        return 3.0f * inverse * inverse * s * p1 + 3.0f * inverse * s * s * p2 + s * s * s;
    };

    const auto slope = [] (float s, float p1, float p2)
    {
        const auto inverse = 1.0f - s;
        return 3.0f * inverse * inverse * p1 + 6.0f * inverse * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
    };

    auto s = t;

    for (int i = 0; i < 5; ++i)
    {
        const auto d = slope (s, x1, x2);

        if (std::abs (d) < 1.0e-8f)
            break;

        s = std::clamp (s - (bezier (s, x1, x2) - t) / d, 0.0f, 1.0f);
    }

    return bezier (s, y1, y2);
}
} // namespace AnimationCurves
