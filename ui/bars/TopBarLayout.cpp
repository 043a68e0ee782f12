/*
 * Computes the top bar's layout from sizes alone, without touching a component, so equal input
 * gives equal output. It reserves the right-hand items' width, places the pill, settles what must
 * be hidden, and then gives the title what is left at the pill's left.
 */
#include "ui/bars/TopBarLayout.h"

#include <algorithm>

TopBarLayout::Result TopBarLayout::compute (const Input& in)
{
    Result out;
    const auto W = in.width, H = in.height;
    const auto innerW = std::max (W - 20, 0);
    const auto innerH = std::max (H - 10, 0);
    const auto halfH = innerH / 2;
    const auto rightEdge = innerW + 10;

    const auto hasMute = in.hasMute;
    const auto hasAudio = in.hasAudioButton;
    const auto muteW = hasMute ? (int) (in.muteTextWidth + 0.5f) + 4 : 0;
    // Width kept free at the right edge. A text 60.2 px wide gives muteW 64, and with the audio
    // button the reserve is 64 + 30 + 5 = 99.
    const auto reserve = hasMute && hasAudio ? muteW + buttonSize + 5 : hasMute ? muteW : hasAudio ? buttonSize : 0;
    const auto rightLimit = rightEdge - reserve;
    const auto gap = reserve > 0 ? 5 : 0;

    auto showLogo = false;
    auto logoW = 0, logoH = 0, logoY = 0;

    if (in.logoImageWidth > 0 && in.logoImageHeight > 0)
    {
        logoH = std::min (innerH, 36) - 6;
        logoW = (int) ((float) in.logoImageWidth / (float) in.logoImageHeight * (float) logoH);
        logoY = halfH + 5 - logoH / 2;
        showLogo = (H - 10 >= 7) && innerW >= logoW + 5;
    }

    const auto titleTextW = in.titleTextWidth;
    const auto titleEnd = (showLogo ? logoW + 20 : 15) + (int) titleTextW + (titleTextW > 0.0f ? 1 : 0);

    const auto centreX = innerW / 2 + 10;
    auto pillX = std::max (centreX - pillWidth / 2, titleEnd);
    auto hideMute = false, hideAudio = false, hideBypass = false;

    // The 35 is the bypass toggle with its 5 px gap. A pill that does not fit moves left, even
    // into the title's room; the title is shrunk further down.
    if (! (pillX + pillWidth + gap + 35 < rightLimit))
        pillX = rightLimit - gap - (pillWidth + 35);

    if (pillX < 11)
    {
        pillX = 10;
        const auto need = pillWidth + 45 + gap;
        const auto overflow = need - rightLimit;

        if (overflow > 0)
        {
            // Items give way in the order mute, audio button, bypass, and up to 5 px of overflow
            // is tolerated. For a 600 px bar without a logo, with muteW 64 and the audio button,
            // need is 570 against 491, so the mute goes; against 560 the audio button goes too;
            // against 590 the bypass stays.
            hideMute = hasMute && overflow >= 6;
            auto limit = hideMute ? rightEdge - (hasAudio ? buttonSize : 0) : rightLimit;
            hideAudio = hasAudio && need - limit >= 6;

            if (hideAudio)
                limit = rightEdge;

            hideBypass = need - limit >= 6;
        }
    }

    if (showLogo && pillX < logoW + 15)
    {
        // The logo is not overlapped: the pill moves clear of it, and if pill and bypass then no
        // longer fit, everything to the right of the pill is hidden.
        pillX = logoW + 15;

        if (logoW + 15 + pillWidth + gap + 35 > rightLimit)
            hideMute = hideAudio = hideBypass = true;
    }

    auto titleW = std::max (pillX - 15, 0);
    auto titleX = 10;

    if (showLogo)
    {
        out.logo = { true, { 10, logoY, logoW, logoH } };
        const auto advance = std::min (logoW + 5, titleW);
        titleX += advance;
        titleW -= advance;
    }

    if (titleW >= 24)
    {
        // Scales the font to the room: a 120 px title in 60 px gets 12 pt. In 45 px it would get 9
        // pt, which fails the 9.25 test below, so the title is hidden.
        auto fs = titleTextW > 0.0f ? titleFontHeight * (float) titleW / titleTextW : titleFontHeight;
        fs = std::min (fs, titleFontHeight);

        if (std::max (fs, 9.0f) > 9.25f)
        {
            out.title = { true, { titleX, 5, titleW, innerH } };
            out.titleFontHeight = fs;
        }
    }

    const auto pillY = halfH - 10;
    out.pill = { true, { pillX, pillY, pillWidth, pillHeight } };

    if (! hideBypass)
        out.bypass = { true, { pillX + pillWidth + 5, pillY, buttonSize, buttonSize } };

    // The button keeps the right edge, so that it stays put when the mute indicator comes and goes.
    auto x = rightEdge;

    if (hasAudio && ! hideAudio)
    {
        out.audioButton = { true, { x - buttonSize, pillY, buttonSize, buttonSize } };
        x -= buttonSize + 5;
    }

    if (hasMute && ! hideMute)
        out.mute = { true, { x - muteW, pillY, muteW, pillHeight } };

    return out;
}
