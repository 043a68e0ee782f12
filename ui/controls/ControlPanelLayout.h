#pragma once

#include <array>

// Where the control panel's column slots sit, before scrolling: x of each slot (-1 when not shown), the
// distance from the first slot's left edge to the last slot's right edge, and the number of columns in
// use (the soft output slot counts its sub-columns).
struct DynamicColumnLayout
{
    int globalX = -1;
    int pass1X = -1;
    int multibandX = -1;
    int pass2X = -1;
    int softX = -1;
    int safetyX = -1;
    int totalWidth = 0;
    int columnCount = 0;
};

// The geometry rules of the control panel that depend on no component: slot positions, slot sizes,
// the width steps of the limiter area and the scrollable extents.
class ControlPanelLayout
{
public:
    struct Shown
    {
        bool global = false;
        bool pass2 = false;
        bool legacySoft = false;
        bool mvp2Soft = false;
        int mvp2SubColumns = 1;
        bool hardSafety = false;
    };

    static constexpr int columnWidth = 100;
    static constexpr int columnGap = 1;
    static constexpr int firstColumnX = 5;
    static constexpr int headerHeight = 30;
    static constexpr int globalHeight = 660;
    static constexpr int multibandHeight = 916;
    static constexpr int legacySoftHeight = 710;
    static constexpr int hardSafetyHeight = 400;
    static constexpr std::array<int, 4> pass1Heights { 605, 455, 695, 780 };
    static constexpr std::array<int, 4> pass2Heights { 755, 500, 845, 925 };

    static constexpr int numWidthSteps = 6;
    static constexpr int narrowestWidth = 230;
    static constexpr int widthStep = 100;
    static constexpr int resizeEdgeWidth = 8;
    // How much further than the columns' height a background drag scrolls: the header above them and
    // the horizontal bar's strip below them.
    static constexpr int dragMargin = 65;

    static DynamicColumnLayout calculate (const Shown& shown) noexcept;

    // The soft output slot's width: one column, or as many as the MVP2 column has sub-columns.
    static int softSlotWidth (const Shown& shown) noexcept;

    // The width of the limiter area for a width step (0..5), and the step nearest a dragged width
    // (a tie goes to the narrower step).
    static constexpr int widthForStep (int step) noexcept { return narrowestWidth + widthStep * step; }
    static int nearestWidthStep (int width) noexcept;

    // The width the horizontal scroll range is computed for: the available width held to 280..730.
    static int scrollViewWidth (int availableWidth) noexcept;

    // The height the vertical scroll range is computed for: the multiband column, the pass-2 column that
    // is shown (the tallest one when none is) and the soft output column.
    static int contentHeight (int shownPass2Type, bool legacySoftShown, int mvp2PreferredHeight) noexcept;
};
