/*
 * Builds the translucent fills, outlines and clip of rounded cards from nothing but the rectangle
 * passed in. Fills, strokes and clip take their corner radius from radiusFor, so they follow
 * matching curves, and the gradients fade their colours through scaledAlpha. The border functions
 * only stroke: the caller must first set the colour or gradient on the graphics context, for
 * instance the one from createSubtleBorderGradient.
 */
#include "ui/visualisation/waveform/AdaptTimelineCard.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <algorithm>
#include <cmath>

namespace AdaptTimelineCard
{
namespace RP = TemplateConstantsV2::RoundedPanel;

// Half the shorter side caps the radius, so neighbouring corners never overlap: 100 x 20 gives 10,
// 200 x 60 gives 15.
float radiusFor (juce::Rectangle<float> area) noexcept
{
    return std::min (std::min (area.getWidth(), area.getHeight()) / 2.0f, 15.0f);
}

// Alpha 200 at factor 0.72 gives 144. Both clamps come before the cast, since a product outside 0
// to 255 would not fit the byte.
juce::Colour scaledAlpha (juce::Colour colour, float factor) noexcept
{
    const auto a = std::min (255.0f, std::round ((float) colour.getAlpha() * factor));
    return colour.withAlpha ((juce::uint8) std::max (0.0f, a));
}

juce::Path roundedTopPath (juce::Rectangle<float> area, float radius)
{
    juce::Path p;
    p.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius, true, true, false, false);
    return p;
}

juce::Path roundedBottomPath (juce::Rectangle<float> area, float radius)
{
    juce::Path p;
    p.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius, false, false, true, true);
    return p;
}

static juce::ColourGradient cardGradient (juce::Rectangle<float> area, float alphaFactor)
{
    return juce::ColourGradient (scaledAlpha (RP::BG_GRADIENT_1, alphaFactor), area.getTopLeft(), scaledAlpha (RP::BG_GRADIENT_2, alphaFactor),
                                 area.getBottomRight(), false);
}

void fillTopRoundedPanelGradient (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill (cardGradient (area, 0.48f));
    g.fillPath (roundedTopPath (area, radiusFor (area)));
}

void reduceClipToRoundedBounds (juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path clip;
    clip.addRoundedRectangle (area, radiusFor (area));
    g.reduceClipRegion (clip);
}

// The two factors multiply to about 0.086, so an opaque gradient colour ends at alpha 22.
void fillSubtleInsetPanel (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill (cardGradient (area, 0.48f * 0.18f));
    g.fillRoundedRectangle (area, radiusFor (area));
}

juce::ColourGradient createSubtleBorderGradient (juce::Rectangle<float> area)
{
    juce::ColourGradient border (scaledAlpha (RP::BORDER_GRADIENT_1, 0.72f), area.getTopLeft(), scaledAlpha (RP::BORDER_GRADIENT_4, 0.72f),
                                 area.getBottomRight(), false);
    // Stops are fractions of the diagonal: the first and last colours stay near their corners, and
    // the stretch from 8% to 87% blends the middle two.
    border.addColour (0.08, scaledAlpha (RP::BORDER_GRADIENT_2, 0.72f));
    border.addColour (0.87, scaledAlpha (RP::BORDER_GRADIENT_3, 0.72f));
    return border;
}

// A stroke is centred on its path, so the half pixel pulls most of its outer half back inside the
// area; at 1.4 px wide it still reaches 0.2 px beyond. Areas under 1 px get size 0, not a negative
// one.
static juce::Rectangle<float> insetForStroke (juce::Rectangle<float> area)
{
    return { area.getX() + 0.5f, area.getY() + 0.5f, std::max (area.getWidth() - 1.0f, 0.0f), std::max (area.getHeight() - 1.0f, 0.0f) };
}

void drawTopRoundedPanelBorder (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto inner = insetForStroke (area);
    g.strokePath (roundedTopPath (inner, radiusFor (inner)), juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void drawBottomRoundedPanelBorder (juce::Graphics& g, juce::Rectangle<float> area, float thickness)
{
    const auto inner = insetForStroke (area);
    g.strokePath (roundedBottomPath (inner, radiusFor (inner)),
                  juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::String formatFloatArray (const std::array<float, 5>& values, int decimals)
{
    juce::String text ("[");
    for (size_t i = 0; i < values.size(); ++i)
        text << (i > 0 ? ", " : "") << juce::String (values[i], decimals);
    return text + "]";
}
} // namespace AdaptTimelineCard
