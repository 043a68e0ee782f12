#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the bottom bar's children go: the 80 px menu button and the 62 px language button at the left, the
// migration pill at the right (only while it is shown), and the shown notices centred on the bar in what is
// left. Two empty slots at the right (60 and 140 px) are always kept free.
struct BottomBarLayout
{
    static constexpr int numNotices = 3;   // adaptive input, audio player, peak detection: the placing order

    struct Input
    {
        int width = 0, height = 0;
        bool pillShown = false;
        float pillTextWidth = 0.0f;        // the pill's text in a bold 12 px font
        std::array<bool, numNotices> noticeShown {};
        std::array<float, numNotices> noticeTextWidth {};
    };

    struct Result
    {
        juce::Rectangle<int> menu, language, pill;
        std::array<juce::Rectangle<int>, numNotices> notices;
    };

    static Result compute (const Input& in);
};
