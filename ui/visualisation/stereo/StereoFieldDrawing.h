#pragma once

#include "ui/constants/TemplateConstantsV2.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdint>

// Small helpers shared by the stereo-field views: the colour key of their cached layers, the pixel scale
// of a graphics context, cached-layer sizes and the half disc of the polar plots.
namespace StereoFieldDrawing
{
inline uint32_t colourKey() noexcept
{
    using namespace TemplateConstantsV2::Graph;
    return (VECTORSCOPE_GRID.getARGB() * 0x9E3779B1u) ^ PLOT_BACKGROUND.getARGB() ^ (VECTORSCOPE_POINT.getARGB() * 0x9E37u);
}

inline float pixelScale (juce::Graphics& g)
{
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();
    return s > 0.0f ? s : 1.0f;
}

inline int layerSize (float scale, int size) noexcept { return juce::jmax (1, juce::roundToInt (scale * (float) size)); }

inline juce::Colour withAlpha (juce::Colour c, int alphaByte) { return c.withAlpha ((juce::uint8) juce::jlimit (0, 255, alphaByte)); }

// The upper half disc of radius r standing on the baseline, its arc made of 48 segments.
inline juce::Path halfDisc (float cx, float baseY, float r)
{
    juce::Path p;
    p.startNewSubPath (cx - r, baseY);
    for (int i = 1; i <= 48; ++i)
    {
        const auto a = juce::MathConstants<float>::pi - (float) i * juce::MathConstants<float>::pi / 48.0f;
        p.lineTo (cx + r * std::cos (a), baseY - r * std::sin (a));
    }
    p.lineTo (cx + r, baseY);
    p.closeSubPath();
    return p;
}

inline void drawLayer (juce::Graphics& g, const juce::Image& image, int w, int h)
{
    if (image.isValid())
        g.drawImageTransformed (image, juce::AffineTransform::scale ((float) w / (float) image.getWidth(),
                                                                     (float) h / (float) image.getHeight()));
}

inline bool usable (float x, float y) noexcept
{
    return std::isfinite (x) && std::isfinite (y) && std::abs (x) < 1073741824.0f && std::abs (y) < 1073741824.0f;
}

// Turns a shown meter value towards its target: a one-pole step whose time constant shrinks as the
// remaining difference grows; snaps within 1e-4.
inline float smoothTowards (float shown, float target, double nowMs, double previousMs, float slowMs, float span,
                            float fullDiff) noexcept
{
    target = juce::jlimit (-1.0f, 1.0f, target);
    const auto diff = target - shown;
    if (std::abs (diff) < 1.0e-4f)
        return target;
    auto dt = previousMs > 0.0 ? nowMs - previousMs : 16.0;
    dt = juce::jlimit (1.0, 100.0, dt);
    const auto tau = juce::jmax (1.0f, slowMs - span * juce::jmin (1.0f, std::abs (diff) / fullDiff));
    const auto k = std::exp (-(float) dt / tau);
    return shown + diff * (1.0f - k);
}
} // namespace StereoFieldDrawing
