/*
 * Feeds bar widths, logo size and text widths to TopBarLayout::compute and checks which items stay
 * visible and where. The preset pill keeps its 520 px in these cases, while the title shrinks and
 * the items on the right disappear as room runs out. Most expected values are chains of item
 * widths with 5 px gaps, measured from a 10 px margin at either end.
 */
#include "ui/bars/TopBarLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

TopBarLayout::Input standaloneBar (int width, bool muted)
{
    TopBarLayout::Input in;
    in.width = width;
    in.height = 60;
    in.hasAudioButton = true;
    in.hasMute = muted;
    in.muteTextWidth = muted ? 30.0f : 0.0f;
    // Scaled to 30 px high, this image is 1189 * 30 / 249 = 143 px wide, the logo width the tests
    // expect.
    in.logoImageWidth = 1189;
    in.logoImageHeight = 249;
    in.titleTextWidth = 100.0f;
    return in;
}

TEST (TopBarLayout, WideStandaloneBarCentresThePillAndKeepsEveryItem)
{
    const auto out = TopBarLayout::compute (standaloneBar (1200, false));

    // From the left: the logo ends at 153, so the title starts at 158. The pill is centred at
    // (1200 - 520) / 2 = 340, which leaves the title 340 - 5 - 158 = 177 px.
    EXPECT_EQ (out.logo.bounds, Rect (10, 15, 143, 30));
    EXPECT_TRUE (out.title.visible);
    EXPECT_EQ (out.title.bounds.getX(), 158);
    EXPECT_EQ (out.title.bounds.getWidth(), 177);
    EXPECT_FLOAT_EQ (out.titleFontHeight, 24.0f);
    EXPECT_EQ (out.pill.bounds, Rect (340, 15, 520, 30));
    EXPECT_EQ (out.bypass.bounds, Rect (865, 15, 30, 30));
    EXPECT_EQ (out.audioButton.bounds, Rect (1160, 15, 30, 30));
    EXPECT_FALSE (out.mute.visible);
}

TEST (TopBarLayout, MutedBarOf880MovesThePillLeftOfTheRightItemsAndShrinksTheTitle)
{
    const auto out = TopBarLayout::compute (standaloneBar (880, true));

    // From the right edge at 870: audio button 840, mute 801 (30 px of text plus 4), bypass 766,
    // and the pill ends at 761, so it starts at 241 instead of the centred 180. The title keeps 78
    // px for its 100 px of text, so its font shrinks to 24 * 0.78 = 18.72.
    EXPECT_EQ (out.title.bounds.getX(), 158);
    EXPECT_EQ (out.title.bounds.getWidth(), 78);
    EXPECT_NEAR (out.titleFontHeight, 18.72f, 1.0e-4f);
    EXPECT_EQ (out.pill.bounds, Rect (241, 15, 520, 30));
    EXPECT_EQ (out.bypass.bounds, Rect (766, 15, 30, 30));
    EXPECT_EQ (out.audioButton.bounds, Rect (840, 15, 30, 30));
    EXPECT_EQ (out.mute.bounds, Rect (801, 15, 34, 30));
}

TEST (TopBarLayout, TheAudioSettingsButtonStaysPutWhenTheMuteIndicatorComesAndGoes)
{
    for (const auto width : { 1200, 960, 880 })
    {
        // The same bar with and without the indicator. It takes its place between the bypass
        // toggle and the audio button, so a click aimed at the button does not miss when muting
        // changes.
        const auto plain = TopBarLayout::compute (standaloneBar (width, false));
        const auto muted = TopBarLayout::compute (standaloneBar (width, true));
        ASSERT_TRUE (muted.mute.visible) << width;
        EXPECT_EQ (muted.audioButton.bounds, plain.audioButton.bounds) << width;
        EXPECT_FALSE (muted.mute.bounds.intersects (muted.audioButton.bounds)) << width;
        EXPECT_FALSE (muted.mute.bounds.intersects (muted.bypass.bounds)) << width;
    }
}

TEST (TopBarLayout, MutedBarOf700KeepsThePillRightOfTheLogoAndHidesEverythingElse)
{
    const auto out = TopBarLayout::compute (standaloneBar (700, true));

    // The pill stops right after the logo, at 10 + 143 + 5, and ends at 678. Even the bypass
    // toggle would then reach 713, past the right edge at 690.
    EXPECT_EQ (out.pill.bounds, Rect (158, 15, 520, 30));
    EXPECT_TRUE (out.logo.visible);
    EXPECT_FALSE (out.title.visible);
    EXPECT_FALSE (out.mute.visible);
    EXPECT_FALSE (out.audioButton.visible);
    EXPECT_FALSE (out.bypass.visible);
}

TEST (TopBarLayout, PluginBarEndsThePillAndBypassBeforeTheRightEdge)
{
    auto in = standaloneBar (800, false);
    // Without the audio button the bypass toggle is the last item and ends at the right margin
    // itself.
    in.hasAudioButton = false;
    const auto out = TopBarLayout::compute (in);

    // rightEdge 790: the pill, 5 px and the 30 px toggle end exactly there.
    EXPECT_EQ (out.pill.bounds.getX(), 790 - 555);
    EXPECT_EQ (out.bypass.bounds.getRight(), 790);
    EXPECT_FALSE (out.audioButton.visible);
    EXPECT_FALSE (out.mute.visible);
}

TEST (TopBarLayout, ALowBarNeverShowsTheLogoAndTheTitleStartsAtTen)
{
    auto in = standaloneBar (1200, false);
    // Too low for the logo, so the title takes over its place at the margin; the pill keeps its
    // width.
    in.height = 16;
    const auto out = TopBarLayout::compute (in);

    EXPECT_FALSE (out.logo.visible);
    EXPECT_TRUE (out.title.visible);
    EXPECT_EQ (out.title.bounds.getX(), 10);
    EXPECT_EQ (out.pill.bounds.getWidth(), 520);
}

// Without a logo the pill can reach x 10; the right-hand items then give way one after the other.
struct NarrowCase
{
    const char* name;
    int width;
    // Whether each of the three items is expected to stay visible.
    bool mute, audio, bypass;
};

class TopBarLayoutNarrow : public ::testing::TestWithParam<NarrowCase> {};

// The pill and bypass toggle need 570 px. Reserving 69 px for mute and audio button, width 649
// leaves exactly 570. At 620 that fails, but without the mute 620 - 10 - 35 = 575 is enough. At
// 590 the audio button has to go too, leaving 580; at 570 the remaining 560 is too little even for
// the toggle.
TEST_P (TopBarLayoutNarrow, RightItemsGiveWayInOrder)
{
    const auto& c = GetParam();
    auto in = standaloneBar (c.width, true);
    // With no image size there is no logo, which lets the pill move all the way to x 10.
    in.logoImageWidth = in.logoImageHeight = 0;
    const auto out = TopBarLayout::compute (in);

    EXPECT_EQ (out.pill.bounds.getX(), 10);
    EXPECT_EQ (out.mute.visible, c.mute);
    EXPECT_EQ (out.audioButton.visible, c.audio);
    EXPECT_EQ (out.bypass.visible, c.bypass);
}

// need = 565 + 5 = 570; rightLimit = W - 20 + 10 - 69.
INSTANTIATE_TEST_SUITE_P (Widths, TopBarLayoutNarrow, ::testing::Values (
    NarrowCase { "everything_fits", 649, true, true, true },
    NarrowCase { "mute_hides_first", 620, false, true, true },
    NarrowCase { "then_the_audio_button", 590, false, false, true },
    NarrowCase { "then_the_bypass_toggle", 570, false, false, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
