/*
 * Pure integer arithmetic that turns the set of shown columns into slot positions, and widths or
 * column choices into the sizes used for scrolling and resizing. It keeps no state, so each result
 * depends on the arguments and the header's constants alone.
 */
#include "ui/controls/ControlPanelLayout.h"

#include <algorithm>
#include <cstdlib>

DynamicColumnLayout ControlPanelLayout::calculate (const Shown& shown) noexcept
{
    // Hidden slots leave no gap: with global, pass 2, two MVP2 sub-columns and safety shown, the
    // slots start at 5, 106, 207, 308, 409 and 611, and totalWidth is 706 over 7 columns.
    DynamicColumnLayout layout;
    auto x = firstColumnX;
    auto count = 0;
    constexpr auto pitch = columnWidth + columnGap;

    if (shown.global)
    {
        layout.globalX = x;
        x += pitch;
        count = 1;
    }

    layout.pass1X = x;
    layout.multibandX = x + pitch;
    count += 2;
    auto right = x + 2 * pitch - columnGap;

    if (shown.pass2)
    {
        layout.pass2X = x + 2 * pitch;
        right = x + 3 * pitch - columnGap;
        count += 1;
    }

    if (shown.legacySoft || shown.mvp2Soft)
    {
        const auto n = shown.mvp2Soft ? std::max (1, shown.mvp2SubColumns) : 1;
        layout.softX = right + columnGap;
        right += pitch * n;
        count += n;
    }

    if (shown.hardSafety)
    {
        layout.safetyX = right + columnGap;
        right += pitch;
        count += 1;
    }

    layout.totalWidth = right - firstColumnX;
    layout.columnCount = count;
    return layout;
}

int ControlPanelLayout::softSlotWidth (const Shown& shown) noexcept
{
    return shown.mvp2Soft ? (columnWidth + columnGap) * std::max (1, shown.mvp2SubColumns) - columnGap : columnWidth;
}

int ControlPanelLayout::nearestWidthStep (int width) noexcept
{
    auto best = 0;

    // Strictly less keeps the earlier step: 280 is 50 away from both 230 and 330, so it gives step
    // 0.
    for (int step = 1; step < numWidthSteps; ++step)
        if (std::abs (width - widthForStep (step)) < std::abs (width - widthForStep (best)))
            best = step;

    return best;
}

int ControlPanelLayout::scrollViewWidth (int availableWidth) noexcept
{
    return std::clamp (availableWidth, 280, 730);
}

int ControlPanelLayout::contentHeight (int shownPass2Type, bool legacySoftShown, int mvp2PreferredHeight) noexcept
{
    // Types outside 0..3 take the last entry, 925, which is the largest.
    const auto pass2 = shownPass2Type >= 0 && shownPass2Type < 4 ? pass2Heights[(size_t) shownPass2Type] : pass2Heights[3];
    const auto soft = legacySoftShown ? legacySoftHeight : std::max (globalHeight, mvp2PreferredHeight);
    return std::max ({ multibandHeight, pass2, soft });
}
