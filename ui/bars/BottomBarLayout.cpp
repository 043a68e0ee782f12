/*
 * Divides the bar's width by taking pieces from one running remainder, avail, in a fixed order:
 * left buttons, reserved slots, pill, notices. A piece takes no more than what remains, so a bar
 * that is too narrow starves the later pieces first. Rectangles that are not assigned, such as
 * those of hidden notices, stay empty.
 */
#include "ui/bars/BottomBarLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

BottomBarLayout::Result BottomBarLayout::compute (const Input& in)
{
    Result out;
    const auto avail0 = std::max (0, in.width - 10);
    const auto innerH = std::max (0, in.height - 10);
    const auto rowY = (innerH - 30) / 2 + 5;
    auto avail = avail0;
    auto x = 5;

    const auto takeGap = [&avail] (int wanted)
    {
        const auto gap = std::min (avail, wanted);
        avail -= gap;
        return gap;
    };

    // When less than size remains, the item keeps its full width and is centred over the slot it
    // got: with 40 px left, an 80 px item starts 20 px before x.
    const auto leftItem = [&] (int size)
    {
        const auto w = std::min (avail, size);
        const juce::Rectangle<int> bounds (x - (size - w) / 2, rowY, size, 30);
        avail -= w;
        x += w + takeGap (8);
        return bounds;
    };

    out.menu = leftItem (80);
    out.language = leftItem (62);

    // These three gaps shrink avail but leave x alone, so the reserved 70 px lie at the right,
    // beyond the pill.
    takeGap (5);
    takeGap (60);
    takeGap (5);

    if (in.pillShown)
    {
        const auto width = std::min ((int) std::max (std::round (in.pillTextWidth), 50.0f) + 28, avail);
        out.pill = { x + avail - width, 5, width, innerH };
        avail -= width;
        takeGap (6);
    }

    takeGap (140);
    takeGap (8);

    const auto x0 = x + 4;
    const auto noticeW = std::max (0, avail - 8);

    std::vector<int> shown;
    std::vector<int> widths;

    for (int i = 0; i < numNotices; ++i)
        if (in.noticeShown[(size_t) i])
        {
            shown.push_back (i);
            widths.push_back (std::min ((int) std::ceil (in.noticeTextWidth[(size_t) i]) + 34, noticeW));
        }

    const auto startFor = [&] (int total)
    {
        const auto centred = (avail0 - total) / 2 + 5;
        // std::clamp needs an upper bound that is not below the lower one; the inner max keeps
        // that true when total exceeds noticeW.
        return std::clamp (centred, x0, std::max (x0, x0 + noticeW - total));
    };

    if (shown.size() == 1)
    {
        const auto w = widths[0];
        out.notices[(size_t) shown[0]] = { startFor (w), 5, w, innerH };
    }
    else if (shown.size() > 1)
    {
        const auto n = (int) shown.size();
        const auto gaps = 8 * (n - 1);
        const auto space = std::max (0, noticeW - gaps);
        auto sum = 0;

        for (auto w : widths)
            sum += w;

        if (sum > space)
        {
            // Three widths of 250 in a noticeW of 500: 16 px of gaps leave 484, the scale is about
            // 0.645, each width becomes 161 and total is 499.
            const auto scale = (float) space / (float) sum;

            for (auto& w : widths)
                w = std::max (0, (int) std::nearbyint ((float) w * scale));
        }

        auto total = gaps;

        for (auto w : widths)
            total += w;

        auto left = total;
        auto nx = startFor (total);

        for (int i = 0; i < n; ++i)
        {
            const auto w = i == n - 1 ? left : std::min (widths[(size_t) i], left);
            out.notices[(size_t) shown[(size_t) i]] = { nx, 5, w, innerH };
            left -= w;
            nx += w;

            if (i < n - 1)
            {
                const auto gap = std::min (8, left);
                left -= gap;
                nx += gap;
            }
        }
    }

    return out;
}
