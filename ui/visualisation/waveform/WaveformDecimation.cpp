/*
 * Splits a run into buckets of equal fractional width and keeps one extreme value from each, or
 * copies the run whole when it already fits.
 */
#include "ui/visualisation/waveform/WaveformDecimation.h"

#include <algorithm>

namespace WaveformDecimation
{
void reduce (const float* columns, int n, int target, Keep keep, std::vector<float>& points)
{
    points.clear();
    if (n <= 0)
        return;

    const auto t = std::clamp (target, 1, n);
    if (t == n)
    {
        points.assign (columns, columns + n);
        return;
    }

    const auto better = [keep] (float a, float b) { return keep == Keep::maximum ? std::max (a, b) : std::min (a, b); };
    // Ten columns for a target of 4 give k = 2.5 and the buckets 0-1, 2-4, 5-6 and 7-9.
    const auto k = (double) n / (double) t;
    int lastEnd = 0;
    for (int i = 0; i < t; ++i)
    {
        auto a = std::min ((int) ((double) i * k), n - 1);
        auto b = std::min ((int) ((double) (i + 1) * k), n);
        if (b <= a)
            b = a + 1;
        auto value = columns[a];
        for (int c = a + 1; c < b; ++c)
            value = better (value, columns[c]);
        points.push_back (value);
        lastEnd = b;
    }

    // Rounding in k can end the last bucket short of n; leftover columns fold into the last point
    // so no peak is lost.
    for (int c = lastEnd; c < n; ++c)
        points.back() = better (points.back(), columns[c]);
}
} // namespace WaveformDecimation
