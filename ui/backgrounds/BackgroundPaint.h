#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Drawing steps shared by the pattern styles.
namespace BackgroundPaint
{
constexpr float twoPi = 2.0f * 3.1415927f;

// The colour's red, green and blue with alpha a: byte 0 at or below 0, 255 at or above 1, else 255·a rounded.
inline juce::Colour withAlpha (juce::Colour c, float a) noexcept
{
    const auto alpha = a <= 0.0f ? 0 : a >= 1.0f ? 255 : (int) std::lround (255.0f * a);
    return c.withAlpha ((juce::uint8) alpha);
}

inline float clamp01 (float v) noexcept { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// T of the styles: the phase in radians.
inline float radiansOf (float animationPhase) noexcept { return animationPhase * 2.0f * 3.1415927f; }

// A radial glow of colour c and alpha a around (x, y), fading to nothing at radius r, over the whole area.
// Beyond the radius the gradient is fully transparent, so only the circle's bounding square is filled.
inline void glow (juce::Graphics& g, juce::Colour c, float a, float x, float y, float r, int w, int h)
{
    const auto lit = juce::Rectangle<float> (x - r, y - r, 2.0f * r, 2.0f * r).getSmallestIntegerContainer()
                         .getIntersection ({ 0, 0, w, h });

    if (lit.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient (withAlpha (c, a), x, y, withAlpha (c, 0.0f), x + r, y, true));
    g.fillRect (lit);
}

// A linear gradient between two points over the whole area.
inline void linearWash (juce::Graphics& g, juce::Colour c1, float a1, juce::Point<float> p1, juce::Colour c2, float a2,
                        juce::Point<float> p2, int w, int h)
{
    g.setGradientFill (juce::ColourGradient (withAlpha (c1, a1), p1, withAlpha (c2, a2), p2, false));
    g.fillRect (0, 0, w, h);
}
} // namespace BackgroundPaint
