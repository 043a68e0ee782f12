/*
 * Feeds bar sizes and text widths to BottomBarLayout::compute and checks the returned rectangles
 * to the pixel. No component or processor is built, so a failure points at the arithmetic itself.
 * Text widths arrive as plain numbers, which keeps the expected values independent of the fonts
 * installed.
 */
#include "ui/bars/BottomBarLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

BottomBarLayout::Input bar (int width, int height = 40)
{
    BottomBarLayout::Input in;
    in.width = width;
    in.height = height;
    return in;
}

TEST (BottomBarLayout, ATinyBarKeepsTheButtonsAtFullSizeShiftedLeft)
{
    // Both buttons end up centred on x 5 (-35 + 40 and -26 + 31) and keep their 80 and 62 px
    // although the bar is just 10 px wide.
    const auto out = BottomBarLayout::compute (bar (10));

    EXPECT_EQ (out.menu, Rect (-35, 5, 80, 30));
    EXPECT_EQ (out.language, Rect (-26, 5, 62, 30));
    EXPECT_TRUE (out.pill.isEmpty());
}

TEST (BottomBarLayout, ButtonsSitAtTheLeftOfANormalBar)
{
    const auto out = BottomBarLayout::compute (bar (960, 40));

    EXPECT_EQ (out.menu, Rect (5, 5, 80, 30));
    EXPECT_EQ (out.language, Rect (93, 5, 62, 30));
}

TEST (BottomBarLayout, ThePillHugsTheRightSlotsAndNeverFallsBelow78)
{
    auto in = bar (960);
    in.pillShown = true;
    // 20 px of text plus 28 px of padding would make 48, so the 78 px minimum wins; the 80.4 px
    // text further down exceeds it and gives 108.
    in.pillTextWidth = 20.0f;
    const auto out = BottomBarLayout::compute (in);

    // The right end is 5 + 950 = 955; 70 px stay free before the pill.
    EXPECT_EQ (out.pill, Rect (955 - 70 - 78, 5, 78, 30));

    in.pillTextWidth = 80.4f;
    EXPECT_EQ (BottomBarLayout::compute (in).pill.getWidth(), 108);
}

TEST (BottomBarLayout, OneNoticeIsCentredOnTheWholeBar)
{
    auto in = bar (960);
    in.noticeShown[1] = true;
    in.noticeTextWidth[1] = 100.0f;
    const auto out = BottomBarLayout::compute (in);

    // A notice is its text plus 34 px, here 134, so it starts at 816 / 2 + 5 = 413.
    EXPECT_EQ (out.notices[1], Rect ((950 - 134) / 2 + 5, 5, 134, 30));
    EXPECT_TRUE (out.notices[0].isEmpty());
}

TEST (BottomBarLayout, OneNoticeSlidesRightWhenTheLeftButtonsWouldOverlapIt)
{
    auto in = bar (420);
    in.noticeShown[0] = true;
    in.noticeTextWidth[0] = 20.0f;
    const auto out = BottomBarLayout::compute (in);

    // x0 = 5 + 88 + 70 + 4: the notice area starts right after the language button.
    EXPECT_EQ (out.notices[0].getX(), 167);
}

TEST (BottomBarLayout, ThreeNoticesThatDoNotFitShrinkTogetherWithEightPixelGaps)
{
    auto in = bar (700);
    in.noticeShown = { true, true, true };
    in.noticeTextWidth = { 200.0f, 200.0f, 200.0f };
    const auto out = BottomBarLayout::compute (in);

    // avail after the fixed items: 690 - 158 - 70 - 148 = 314; notice area 306; space 290; 234 each scaled to 96.67.
    EXPECT_EQ (out.notices[0].getWidth(), 97);
    EXPECT_EQ (out.notices[1].getX(), out.notices[0].getRight() + 8);
    EXPECT_EQ (out.notices[2].getX(), out.notices[1].getRight() + 8);
    // Each width rounds from 96.67 to 97 on its own, so the row spans 307 px.
    EXPECT_EQ (out.notices[2].getRight() - out.notices[0].getX(), 97 * 3 + 16);
    EXPECT_EQ (out.notices[0].getX(), 167);
}
} // namespace
