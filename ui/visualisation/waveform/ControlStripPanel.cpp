/*
 * Paints a card in layers from back to front: a gradient fill, a pink-to-purple glow while the
 * pulse level is above zero, thin separator lines, and the border. The attached flag chooses the
 * outline throughout, either a shape rounded only at the bottom or a fully rounded one. The two
 * setters store their state and ask for a repaint only on a real change, so they can be called
 * often.
 */
#include "ui/visualisation/waveform/ControlStripPanel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/waveform/AdaptTimelineCard.h"

#include <algorithm>
#include <cmath>

void ControlStripPanel::setAttachedBelowTimeline (bool attached)
{
    if (attached == attachedBelowTimeline)
        return;
    attachedBelowTimeline = attached;
    repaint();
}

void ControlStripPanel::setPulse (float level)
{
    // The comparison is with the last stored level, so a slow drift of tiny steps still repaints
    // once it adds up to 0.001.
    if (std::abs (level - pulse) < 0.001f)
        return;
    pulse = level;
    repaint();
}

// Both ends are handled before the cast, since a rounded value outside 0 to 255 would wrap in a
// byte. At pulse 1 the glow's fill passes 0.18 + 0.14 = 0.32, and 81.6 rounds to 82.
juce::uint8 ControlStripPanel::glowAlphaByte (float a) noexcept
{
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) std::lround (255.0f * a);
}

void ControlStripPanel::paint (juce::Graphics& g)
{
    namespace RP = TemplateConstantsV2::RoundedPanel;
    namespace AT = TemplateConstantsV2::AdaptTimeline;
    namespace CP = TemplateConstantsV2::CorePalette;
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (w < 1.0f || h < 1.0f)
        return;

    const juce::Rectangle<float> all (0.0f, 0.0f, w, h);
    // Half the shorter side caps the radius, so a card 400 by 20 gets 10 instead of 15 and its
    // corners never overlap.
    const auto r = std::min (15.0f, std::min (w, h) / 2.0f);
    g.setGradientFill (juce::ColourGradient (RP::BG_GRADIENT_1, 0.0f, 0.0f, RP::BG_GRADIENT_2, w, h, false));
    if (attachedBelowTimeline)
        g.fillPath (AdaptTimelineCard::roundedBottomPath (all, r));
    else
        g.fillRoundedRectangle (all, r);

    if (pulse > 0.0f)
    {
        const auto a1 = glowAlphaByte (0.18f * pulse + 0.14f), a2 = glowAlphaByte (0.18f * pulse + 0.10f);
        const juce::Rectangle<float> inner (1.0f, 1.0f, std::max (0.0f, w - 2.0f), std::max (0.0f, h - 2.0f));
        const auto ri = std::min (15.0f, std::min (inner.getWidth(), inner.getHeight()) / 2.0f);
        g.setGradientFill (juce::ColourGradient (CP::ACCENT_PINK.withAlpha (a1), 1.0f, 1.0f, CP::ACCENT_PURPLE.withAlpha (a1), inner.getRight(),
                                                 inner.getBottom(), false));
        if (attachedBelowTimeline)
            g.fillPath (AdaptTimelineCard::roundedBottomPath (inner, ri));
        else
            g.fillRoundedRectangle (inner, ri);
        g.setColour (CP::ACCENT_PINK_LIGHT.withAlpha (a2));
        if (attachedBelowTimeline)
            AdaptTimelineCard::drawBottomRoundedPanelBorder (g, inner, 2.0f);
        else
            g.drawRoundedRectangle (inner, r, 2.0f);
    }

    // The test means a width above 16, which keeps the line's width of w - 16 positive.
    if (attachedBelowTimeline && w - 8.0f > 8.0f)
    {
        g.setColour (AT::TRACK_LINE_SUBTLE.withAlpha ((juce::uint8) 0x52));
        g.fillRect (8.0f, 0.0f, w - 16.0f, 1.0f);
    }
    if (h >= 52.0f && w - 8.0f > 8.0f)
    {
        g.setColour (AT::TRACK_LINE_SUBTLE.withAlpha ((juce::uint8) 0x3B));
        // The lines sit at fixed heights, and those below the bottom edge are clipped: a card 100
        // high shows the ones at 50 and 90.
        for (auto y : { 50.0f, 90.0f, 130.0f })
            g.fillRect (8.0f, y, w - 16.0f, 1.0f);
    }

    g.setGradientFill (AdaptTimelineCard::createSubtleBorderGradient (all));
    if (attachedBelowTimeline)
        AdaptTimelineCard::drawBottomRoundedPanelBorder (g, all, 1.4f);
    else
        g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), r, 1.4f);
}
