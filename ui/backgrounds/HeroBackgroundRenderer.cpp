/*
 * Paints the radial glow of a hero picture and extracts the logo mark's outline from embedded SVG
 * text. fillGlow turns a Style and a fixed falloff table into a JUCE gradient and fills one
 * rectangle with it. The mark is found by walking the parsed XML tree for the path with the
 * largest bounding box, then kept in a function-local static, so its parsing happens once.
 */
#include "ui/backgrounds/HeroBackgroundRenderer.h"

#include <BinaryData.h>

namespace HeroBackground::Renderer
{
namespace
{
struct GlowStop
{
    double position;
    float strength;
};

// Positions rise from the centre (0) to the rim (1). The last stop is fully transparent, so the
// glow fades out instead of ending in a visible edge. With a glowStrength of 1 the centre gets
// alpha 255 * 0.1961, about 50.
const GlowStop glowStops[] = { { 0.0, 0.1961f }, { 0.3665, 0.1945f }, { 0.4275, 0.1905f }, { 0.4915, 0.1788f }, { 0.5475, 0.1624f },
                               { 0.606, 0.1401f }, { 0.681, 0.1046f }, { 0.758, 0.0644f }, { 0.8405, 0.0311f }, { 0.879, 0.0202f },
                               { 0.9355, 0.0081f }, { 0.998, 0.0002f }, { 1.0, 0.0f } };

juce::uint8 alphaByte (float a) noexcept
{
    return a <= 0.0f ? 0 : a >= 1.0f ? 255 : (juce::uint8) std::lround (255.0f * a);
}

void collectLargestPath (const juce::XmlElement& element, juce::Path& best, float& bestArea)
{
    if (element.getTagName().equalsIgnoreCase ("path") && element.hasAttribute ("d"))
    {
        const auto path = juce::Drawable::parseSVGPath (element.getStringAttribute ("d"));
        const auto bounds = path.getBounds();
        const auto area = bounds.getWidth() * bounds.getHeight();

        // The strict comparison against a start value of 0 means a path with an empty bounding box
        // is not taken, and the first of two equally large paths wins.
        if (area > bestArea)
        {
            bestArea = area;
            best = path;
        }
    }

    for (auto* child : element.getChildIterator())
        collectLargestPath (*child, best, bestArea);
}
} // namespace

void fillGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> centre, float radiusX, float radiusY, const Style& style)
{
    if (style.glowStrength <= 0.0f)
        return;

    const auto colour = style.glowColour.withMultipliedBrightness (style.brightness);
    juce::ColourGradient gradient;
    gradient.isRadial = true;
    gradient.point1 = centre;
    gradient.point2 = { centre.x, centre.y + radiusY };

    for (const auto& stop : glowStops)
        gradient.addColour (stop.position, colour.withAlpha (alphaByte (juce::jlimit (0.0f, 1.0f, style.glowStrength * stop.strength))));

    juce::FillType fill (gradient);

    // The gradient itself is a circle of radiusY; stretching it horizontally about the centre
    // makes the ellipse. Radii of 600 and 300 give a horizontal factor of 2.
    if (std::abs (radiusX - radiusY) > 0.01f)
        fill.transform = juce::AffineTransform::scale (radiusX / radiusY, 1.0f, centre.x, centre.y);

    g.setFillType (fill);
    g.fillRect (area);
}

juce::Path largestPathOf (const juce::String& svgText)
{
    juce::Path best;
    auto bestArea = 0.0f;

    if (const auto xml = juce::XmlDocument::parse (svgText))
        collectLargestPath (*xml, best, bestArea);

    best.setUsingNonZeroWinding (false);
    return best;
}

const juce::Path& getLogoMarkPath()
{
    static const juce::Path mark = largestPathOf (juce::String::fromUTF8 (BrisolanBinaryData::brisolan_logo_mark_svg,
                                                                          BrisolanBinaryData::brisolan_logo_mark_svgSize));
    return mark;
}
} // namespace HeroBackground::Renderer
