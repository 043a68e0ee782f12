#include "ui/visualisation/stereo/PolarSampleComponent.h"

#include "ui/visualisation/stereo/StereoFieldDrawing.h"

namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;

struct FitDirections
{
    std::array<std::pair<float, float>, 9> elevation;
    std::array<std::pair<float, float>, 17> azimuth;

    FitDirections()
    {
        for (size_t k = 0; k < elevation.size(); ++k)
            elevation[k] = { std::cos ((float) k * pi / 16.0f), std::sin ((float) k * pi / 16.0f) };
        for (size_t k = 0; k < azimuth.size(); ++k)
            azimuth[k] = { std::cos ((float) k * pi / 16.0f), std::sin ((float) k * pi / 16.0f) };
    }
};

const FitDirections& fitDirections()
{
    static const FitDirections table;
    return table;
}

constexpr int dotAlpha[12] = { 0x7F, 0x88, 0x92, 0x9B, 0xA4, 0xAE, 0xB7, 0xC1, 0xCA, 0xD3, 0xDD, 0xE6 };
} // namespace

juce::Point<float> PolarSampleComponent::ProjectionContext::project (float x, float y, float z, float* perspectiveFactor) const noexcept
{
    const auto x1 = x * cosYaw - z * sinYaw;
    const auto z1 = x * sinYaw + z * cosYaw;
    const auto y2 = y * cosPitch + z1 * sinPitch;
    const auto z2 = z1 * cosPitch - y * sinPitch;
    const auto s = cameraDistance / juce::jmax (z2 + cameraDistance, 0.2f * cameraDistance);
    const auto xr = x1 * cosRoll - y2 * sinRoll;
    const auto yr = x1 * sinRoll + y2 * cosRoll;
    if (perspectiveFactor != nullptr)
        *perspectiveFactor = s;
    return { originX + scale * s * xr, originY - scale * s * yr };
}

PolarSampleComponent::ProjectionContext PolarSampleComponent::makeProjectionContext (int width, int height, float yawDeg, float pitchDeg,
                                                                                     float rollDeg, float perspectiveStrength) noexcept
{
    ProjectionContext c;
    constexpr auto toRad = 0.017453292f;
    c.cosYaw = std::cos (yawDeg * toRad);
    c.sinYaw = std::sin (yawDeg * toRad);
    c.cosPitch = std::cos (pitchDeg * toRad);
    c.sinPitch = std::sin (pitchDeg * toRad);
    c.cosRoll = std::cos (rollDeg * toRad);
    c.sinRoll = std::sin (rollDeg * toRad);
    c.cameraDistance = perspectiveStrength < 0.5f || std::isnan (perspectiveStrength) ? 6.5f : 3.25f / juce::jmin (perspectiveStrength, 2.5f);

    auto centre = c.project (0.0f, 0.0f, 0.0f);
    auto minX = centre.x, maxX = centre.x, minY = centre.y, maxY = centre.y;
    for (const auto& [cosE, sinE] : fitDirections().elevation)
        for (const auto& [cosA, sinA] : fitDirections().azimuth)
        {
            const auto p = c.project (cosE * cosA, sinE, cosE * sinA);
            if (! std::isfinite (p.x) || ! std::isfinite (p.y))
                continue;
            minX = juce::jmin (minX, p.x);
            maxX = juce::jmax (maxX, p.x);
            minY = juce::jmin (minY, p.y);
            maxY = juce::jmax (maxY, p.y);
        }
    auto fit = [] (int size, float lo, float hi, float& margin, float& available, float& extent)
    {
        margin = juce::jlimit (10.0f, 28.0f, 0.055f * (float) size);
        available = juce::jmax ((float) size - 2.0f * margin, 1.0f);
        extent = juce::jmax (hi - lo, 0.001f);
    };
    float marginX, availableX, extentX, marginY, availableY, extentY;
    fit (width, minX, maxX, marginX, availableX, extentX);
    fit (height, minY, maxY, marginY, availableY, extentY);
    c.scale = 0.96f * juce::jmin (availableX / extentX, availableY / extentY);
    c.originX = availableX / 2.0f + marginX - c.scale * (minX + maxX) / 2.0f;
    c.originY = availableY / 2.0f + marginY - c.scale * (minY + maxY) / 2.0f;
    return c;
}

void PolarSampleComponent::update3DCache()
{
    for (auto& p : stemPaths)
        p.clear();
    for (auto& p : dotPaths)
        p.clear();
    if (getWidth() < 1 || getHeight() < 1)
        return;
    const auto context = makeProjectionContext (getWidth(), getHeight(), yaw, pitch, roll, perspective);

    // Non-finite slots stay out of the loudness, so the height gain stays finite.
    double sum = 0.0;
    for (const auto& slot : pointRing)
    {
        const auto e = 0.5f * (slot.x * slot.x + slot.y * slot.y);
        if (std::isfinite (e))
            sum += (double) e;
    }
    const auto target = juce::jlimit (0.0f, 1.0f, 1.35f * std::pow ((float) std::sqrt (sum / ringSize), 0.55f));
    const auto rate = target > heightGain ? 0.14f : 0.025f;
    auto next = heightGain + (target - heightGain) * rate;
    if (std::abs (target - next) < 0.001f)
        next = target;
    heightGain = std::isfinite (next) ? next : 0.0f;

    for (size_t i = 0; i < pointRing.size(); ++i)
    {
        const auto& slot = pointRing[i];
        const auto r = std::sqrt (slot.x * slot.x + slot.y * slot.y);
        if (! (r > 0.01f))
            continue;
        auto angle = std::atan2 (slot.x + slot.y, slot.y - slot.x);
        const auto turned = angle < 0.0f || angle > 3.1415927f;
        if (turned)
            angle += 3.1415927f;
        const auto rc = juce::jmin (r, 1.0f);
        const auto fx = std::cos (angle) * rc, fz = std::sin (angle) * rc;
        const auto level = slot.heightHint >= 0.0f ? juce::jmin (slot.heightHint, 1.0f) : heightGain;
        const auto lift = std::sqrt (level) * std::sqrt (juce::jmax (0.0f, 1.0f - rc * rc));
        float s = 1.0f;
        const auto floorPoint = context.project (fx, 0.0f, fz);
        const auto top = context.project (fx, lift, fz, &s);
        if (! std::isfinite (floorPoint.x) || ! std::isfinite (floorPoint.y) || ! std::isfinite (top.x) || ! std::isfinite (top.y))
            continue;
        const auto b = juce::jlimit (0, 11, (int) (12.0f * level));
        const auto index = (size_t) (turned ? b + 12 : b);
        auto d = (1.1f + 0.1f * (float) b) * s;
        d = d < 1.1f ? 1.1f : juce::jmin (d, 2.35f);
        dotPaths[index].addEllipse (top.x - 0.5f * d, top.y - 0.5f * d, d, d);
        if (i % 8 == 0 && level > 0.06f)
        {
            stemPaths[index].startNewSubPath (floorPoint);
            stemPaths[index].lineTo (top);
        }
    }
}

int PolarSampleComponent::countDots3D() const
{
    int n = 0;
    for (const auto& p : dotPaths)
        for (juce::Path::Iterator it (p); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                ++n;
    return n;
}

void PolarSampleComponent::rebuildHemisphere (float scale, int iw, int ih)
{
    using namespace TemplateConstantsV2::Graph;
    using StereoFieldDrawing::withAlpha;
    hemisphereCache = juce::Image (juce::Image::ARGB, iw, ih, true);
    juce::Graphics g (hemisphereCache);
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto c = makeProjectionContext (getWidth(), getHeight(), yaw, pitch, roll, perspective);
    auto P = [&c] (float x, float y, float z) { return c.project (x, y, z); };
    auto halfCircle = [&P] (float rho, float height, float cosScale)
    {
        juce::Path p;
        for (int i = 0; i <= 48; ++i)
        {
            const auto a = (float) i * pi / 48.0f;
            const auto q = P (cosScale * rho * std::cos (a), height, cosScale * rho * std::sin (a));
            if (i == 0)
                p.startNewSubPath (q);
            else
                p.lineTo (q);
        }
        return p;
    };

    juce::Path outline;
    outline.startNewSubPath (P (1.0f, 0.0f, 0.0f));
    for (int i = 1; i <= 48; ++i)
        outline.lineTo (P (std::cos ((float) i * pi / 48.0f), 0.0f, std::sin ((float) i * pi / 48.0f)));
    outline.lineTo (P (-1.0f, 0.0f, 0.0f));
    outline.lineTo (P (1.0f, 0.0f, 0.0f));
    outline.closeSubPath();

    const auto far = P (0.0f, 0.0f, 1.0f), centre = P (0.0f, 0.0f, 0.0f);
    juce::ColourGradient face (withAlpha (PLOT_BACKGROUND, 0x4C), far, withAlpha (PLOT_BACKGROUND, 0x14), centre, false);
    face.addColour (0.4, withAlpha (VECTORSCOPE_POINT, 0x12));
    face.addColour (1.0, withAlpha (PLOT_BACKGROUND, 0x2E));
    g.setGradientFill (face);
    g.fillPath (outline);

    for (auto rho : { 0.25f, 0.5f, 0.75f })
    {
        g.setColour (withAlpha (VECTORSCOPE_GRID, 0x77));
        g.strokePath (halfCircle (rho, 0.0f, 1.0f), juce::PathStrokeType (0.55f));
    }
    g.setColour (withAlpha (VECTORSCOPE_GRID, 0xA8));
    g.strokePath (halfCircle (1.0f, 0.0f, 1.0f), juce::PathStrokeType (0.95f));

    g.setColour (withAlpha (VECTORSCOPE_GRID, 0x77));
    for (auto deg : { 0.0f, 45.0f, 90.0f, 135.0f, 180.0f })
    {
        const auto t = juce::degreesToRadians (deg);
        g.drawLine (juce::Line<float> (centre, P (std::cos (t), 0.0f, std::sin (t))), 0.7f);
    }

    g.setColour (withAlpha (VECTORSCOPE_GRID, 0x38));
    for (auto deg : { 15.0f, 30.0f, 45.0f, 60.0f, 75.0f })
    {
        const auto e = juce::degreesToRadians (deg);
        g.strokePath (halfCircle (1.0f, std::sin (e), std::cos (e)), juce::PathStrokeType (0.45f));
    }
    for (auto deg : { 0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f })
    {
        const auto phi = juce::degreesToRadians (deg);
        juce::Path meridian;
        for (int i = 0; i <= 24; ++i)
        {
            const auto a = (float) i * pi / 48.0f;
            const auto q = P (std::cos (a) * std::cos (phi), std::sin (a), std::cos (a) * std::sin (phi));
            if (i == 0)
                meridian.startNewSubPath (q);
            else
                meridian.lineTo (q);
        }
        g.strokePath (meridian, juce::PathStrokeType (0.45f));
    }

    g.setColour (withAlpha (VECTORSCOPE_GRID, 0xB8));
    g.strokePath (outline, juce::PathStrokeType (1.05f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PolarSampleComponent::paint3D (juce::Graphics& g)
{
    using namespace TemplateConstantsV2::Graph;
    const auto w = getWidth(), h = getHeight();
    const auto k = StereoFieldDrawing::pixelScale (g);
    const auto iw = StereoFieldDrawing::layerSize (k, w), ih = StereoFieldDrawing::layerSize (k, h);
    const auto key = StereoFieldDrawing::colourKey();
    if (! hemisphereCache.isValid() || hemisphereCache.getWidth() != iw || hemisphereCache.getHeight() != ih || key != hemisphereColourKey)
    {
        hemisphereColourKey = key;
        rebuildHemisphere (k, iw, ih);
    }
    StereoFieldDrawing::drawLayer (g, hemisphereCache, w, h);

    const juce::Colour groupColour[2] = { VECTORSCOPE_POINT, POLAR_ACCENT };
    for (int group = 0; group < 2; ++group)
        for (int b = 0; b < 12; ++b)
        {
            const auto& stems = stemPaths[(size_t) (b + 12 * group)];
            if (stems.isEmpty())
                continue;
            const auto t = ((float) b + 0.5f) / 12.0f;
            g.setColour (groupColour[group].withAlpha (0.04f + 0.16f * t));
            g.strokePath (stems, juce::PathStrokeType (0.36f + 0.3f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    for (int group = 0; group < 2; ++group)
        for (int b = 0; b < 12; ++b)
        {
            const auto& dots = dotPaths[(size_t) (b + 12 * group)];
            if (dots.isEmpty())
                continue;
            g.setColour (StereoFieldDrawing::withAlpha (groupColour[group], dotAlpha[b]));
            g.fillPath (dots);
        }
}
