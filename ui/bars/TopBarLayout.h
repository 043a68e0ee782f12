#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the top bar's children go for a bar of a given size: logo and title at the left, the 520 px preset
// pill centred where it can be with the bypass toggle after it, and (standalone only) the mute indicator and
// the audio-settings button at the right edge. When the bar is narrow the pill moves, the title shrinks or
// goes, and the right-hand items give way in a fixed order.
struct TopBarLayout
{
    static constexpr int pillWidth = 520, pillHeight = 30, buttonSize = 30;
    static constexpr float titleFontHeight = 24.0f;

    struct Input
    {
        int width = 0, height = 0;
        float muteTextWidth = 0.0f;     // the indicator's text in its own font; 0 while it has no text
        bool hasMute = false;           // the indicator has text
        bool hasAudioButton = false;    // the audio-settings button exists (standalone only)
        int logoImageWidth = 0, logoImageHeight = 0;   // 0 without usable artwork
        float titleTextWidth = 0.0f;    // the title in a 24 pt bold font
    };

    struct Item
    {
        bool visible = false;
        juce::Rectangle<int> bounds;
    };

    struct Result
    {
        Item logo, title, pill, bypass, mute, audioButton;
        float titleFontHeight = TopBarLayout::titleFontHeight;
    };

    static Result compute (const Input& in);
};
