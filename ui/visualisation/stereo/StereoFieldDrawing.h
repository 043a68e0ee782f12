#pragma once

#include "ui/constants/TemplateConstantsV2.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdint>
#include <functional>

// Small helpers shared by the stereo-field views: the colour key of their cached layers, the pixel scale
// of a graphics context, cached-layer sizes, the half disc of the polar plots and the plots' cached layers.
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

// Where a plot's cached layers draw: its outline, the vertical span of its face gradient and of the gloss
// over it, and how strong the gloss gets at its lower end.
struct PlotShape
{
    juce::Path outline;
    float cx = 0.0f, faceTop = 0.0f, faceBottom = 0.0f, glossTop = 0.0f, glossBottom = 0.0f;
    int glossAlpha = 0;
};

// The background layer at the scale: the face gradient inside the outline, then the grid drawn clipped to it.
inline juce::Image renderBackgroundLayer (float scale, int iw, int ih, const PlotShape& shape,
                                          const std::function<void (juce::Graphics&)>& drawGrid)
{
    using namespace TemplateConstantsV2::Graph;
    juce::Image image (juce::Image::ARGB, iw, ih, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    juce::ColourGradient face (withAlpha (PLOT_BACKGROUND, 0x4C), shape.cx, shape.faceTop, withAlpha (PLOT_BACKGROUND, 0x14), shape.cx,
                               shape.faceBottom, false);
    face.addColour (0.4, withAlpha (VECTORSCOPE_POINT, 0x12));
    face.addColour (1.0, withAlpha (PLOT_BACKGROUND, 0x2E));
    g.setGradientFill (face);
    g.fillPath (shape.outline);
    g.saveState();
    g.reduceClipRegion (shape.outline);
    drawGrid (g);
    g.restoreState();
    return image;
}

// The overlay layer at the scale: the gloss inside the outline, then the rim (a shadow under a grid-coloured edge).
inline juce::Image renderOverlayLayer (float scale, int iw, int ih, const PlotShape& shape)
{
    using namespace TemplateConstantsV2::Graph;
    juce::Image image (juce::Image::ARGB, iw, ih, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.saveState();
    g.reduceClipRegion (shape.outline);
    g.setGradientFill (juce::ColourGradient (withAlpha (PLOT_BACKGROUND, 0x00), shape.cx, shape.glossTop,
                                             withAlpha (PLOT_BACKGROUND, shape.glossAlpha), shape.cx, shape.glossBottom, false));
    g.fillPath (shape.outline);
    g.restoreState();
    g.setColour (withAlpha (PLOT_BACKGROUND, 0x7A));
    g.strokePath (shape.outline, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::translation (0.0f, 0.8f));
    g.setColour (withAlpha (VECTORSCOPE_GRID, 0xB8));
    g.strokePath (shape.outline, juce::PathStrokeType (1.05f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

// A polar plot's half disc standing on its baseline, with the face's and the gloss's spans of the polar views.
inline PlotShape halfDiscShape (float cx, float baseY, float r)
{
    return { halfDisc (cx, baseY, r), cx, baseY - r, baseY, baseY - 0.35f * r, baseY, 0x3D };
}

// The grid of the polar half disc: rings at quarter radii (the outer one brighter), spokes every 45 degrees
// and the baseline. `brightRightSpoke`: the right-hand horizontal spoke takes the outer ring's alpha.
inline void drawHalfDiscGrid (juce::Graphics& g, float cx, float baseY, float r, bool brightRightSpoke)
{
    using namespace TemplateConstantsV2::Graph;
    constexpr auto pi = juce::MathConstants<float>::pi;
    for (auto f : { 0.25f, 0.5f, 0.75f, 1.0f })
    {
        juce::Path arc;
        arc.addCentredArc (cx, baseY, f * r, f * r, 0.0f, -pi / 2.0f, pi / 2.0f, true);
        g.setColour (withAlpha (VECTORSCOPE_GRID, f < 1.0f ? 0x77 : 0xB8));
        g.strokePath (arc, juce::PathStrokeType (0.5f));
    }
    for (auto deg : { 90.0f, 45.0f, 0.0f, -45.0f, -90.0f })
    {
        g.setColour (withAlpha (VECTORSCOPE_GRID, brightRightSpoke && deg == 90.0f ? 0xB8 : 0x77));
        const auto phi = juce::degreesToRadians (deg);
        g.drawLine (cx, baseY, cx + r * std::sin (phi), baseY - r * std::cos (phi), 0.8f);
    }
    g.setColour (withAlpha (VECTORSCOPE_GRID, 0x85));
    g.drawLine (cx - r, baseY, cx + r, baseY, 0.8f);
}

// Both cached layers of a polar half disc.
inline void renderHalfDiscLayers (float scale, int iw, int ih, float cx, float baseY, float r, juce::Image& background, juce::Image& overlay,
                                  bool brightRightSpoke)
{
    const auto shape = halfDiscShape (cx, baseY, r);
    background = renderBackgroundLayer (scale, iw, ih, shape, [&] (juce::Graphics& g) { drawHalfDiscGrid (g, cx, baseY, r, brightRightSpoke); });
    overlay = renderOverlayLayer (scale, iw, ih, shape);
}

// Whether a cached layer no longer fits the size in pixels or the colours; when so, records the colours' key.
inline bool layerOutOfDate (const juce::Image& layer, int iw, int ih, uint32_t& cachedKey) noexcept
{
    const auto key = colourKey();
    if (layer.isValid() && layer.getWidth() == iw && layer.getHeight() == ih && key == cachedKey)
        return false;
    cachedKey = key;
    return true;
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
