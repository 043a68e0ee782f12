/*
 * Draws a honeycomb whose cells brighten under drifting lights, then lays a colour wash and a dark
 * overlay over it. paint calls paintFrame without flares; a derived class can pass a Flares value,
 * which adds a third light and coloured gradients on the brightest cells. Positions and cell
 * strengths are computed from the animation phase, the component's size and the cell's indices
 * alone, so a frame drawn in several pieces fits together.
 */
#include "ui/backgrounds/HexagonalGridBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const HexagonalGridBackground::Colours hexagonalGridThemedColours { &A::BASE, &A::RADIAL_LARGE,
                                                       { &A::OVERLAY_GRAD_1, &A::WAVY_SET_2, &A::RADIAL_UPPER_1, &A::DODGE_PRIMARY },
                                                       &A::RADIAL_MEDIUM_1, &A::RADIAL_ROAM };

// The pitches are those of a gapless honeycomb with a corner radius of 25: 1.5 * 25 vertically and
// sqrt(3) * 25 horizontally. The cells are drawn with a radius of 22.5, which leaves a gap of
// about 4.3 between neighbours in a row. Changing one of these values means changing the others.
constexpr float rowPitch = 37.5f;
constexpr float columnPitch = 43.30127f;
constexpr float halfColumn = 21.650635f;
constexpr float flareRadius = 30.000002f;

// Builds a hexagon standing on a corner, centred on (x, y); 19.48557 is 22.5 * cos 30°.
juce::Path hexagonAt (float x, float y)
{
    juce::Path hexagon;
    hexagon.startNewSubPath (x + 19.48557f, y - 11.25f);
    hexagon.lineTo (x + 19.48557f, y + 11.25f);
    hexagon.lineTo (x, y + 22.5f);
    hexagon.lineTo (x - 19.48557f, y + 11.25f);
    hexagon.lineTo (x - 19.48557f, y - 11.25f);
    hexagon.lineTo (x, y - 22.5f);
    hexagon.closeSubPath();
    return hexagon;
}

// Falls linearly from 1 at the light to 0 at `reach` and beyond: with a reach of 500, a cell 125
// away gets 0.75.
float lightFrom (juce::Point<float> light, float x, float y, float reach) noexcept
{
    return std::max (0.0f, 1.0f - light.getDistanceFrom ({ x, y }) / reach);
}
} // namespace

HexagonalGridBackground::HexagonalGridBackground (bool isStill) : HexagonalGridBackground (isStill, hexagonalGridThemedColours) {}

HexagonalGridBackground::HexagonalGridBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void HexagonalGridBackground::paint (juce::Graphics& g)
{
    paintFrame (g, nullptr);
}

void HexagonalGridBackground::paintFrame (juce::Graphics& g, const Flares* flares)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, *colours.base);

    // The lights use different slow frequencies for x and y, so they wander instead of circling.
    // This one stays between 15 % and 85 % of the width.
    const juce::Point<float> lightB { W * (0.5f + 0.35f * sin (0.25f * T)), H * (0.5f + 0.3f * cos (0.2f * T)) };
    glow (g, *colours.glow, 0.18f + 0.12f * sin (0.5f * T), lightB.x, lightB.y, 0.4f * W, w, h);

    const juce::Point<float> lightA { W * (0.3f + 0.4f * cos (0.18f * T)), H * (0.6f + 0.25f * sin (0.22f * T)) };
    const juce::Point<float> lightC { W * (0.7f + 0.2f * sin (0.15f * T)), H * (0.4f + 0.35f * cos (0.28f * T)) };
    const auto reach = 0.5f * W;
    const auto rows = (int) (H / rowPitch), columns = (int) (W / columnPitch);
    const juce::Colour palette[4] = { *colours.cells[0], *colours.cells[1], *colours.cells[2], *colours.cells[3] };
    const auto magenta = TemplateConstantsV2::CorePalette::PURPLE_MAGENTA;
    const auto leftChannel = TemplateConstantsV2::CorePalette::LEFT_CHANNEL;

    // One extra row and column on each side covers the cells that are cut by the component's
    // edges.
    for (int r = -1; r <= rows + 1; ++r)
    {
        // Odd rows sit half a column aside. Row -1 has a remainder of -1, hence the test against
        // 0, and moves left instead of right; the two differ by one whole column, so the pattern
        // still lines up.
        const auto shift = (r % 2 != 0) ? (r < 0 ? -halfColumn : halfColumn) : 0.0f;

        for (int c = -1; c <= columns + 1; ++c)
        {
            const auto x = columnPitch * (float) c + shift, y = rowPitch * (float) r;
            auto I = std::max (0.7f * lightFrom (lightA, x, y, reach), lightFrom (lightB, x, y, reach));

            if (flares != nullptr)
                I = std::max (I, 0.5f * lightFrom (lightC, x, y, reach));

            // p is a diagonal wave between 0 and 1, so the alpha below stays between 0.08 and
            // 0.33.
            const auto p = 0.5f + 0.5f * sin ((x + y) * 0.005f + 0.8f * T);
            const auto alpha = 0.08f + 0.25f * I * p;
            // r + c starts at -2, and C++ remainders keep the sign; adding 4 and reducing again
            // turns -2 into index 2.
            const auto colour = palette[(((r + c) % 4) + 4) % 4];
            const auto hexagon = hexagonAt (x, y);

            g.setColour (withAlpha (colour, alpha));
            g.fillPath (hexagon);

            if (I > 0.25f)
            {
                g.setColour (withAlpha (colour, 0.7f * alpha));
                g.strokePath (hexagon, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }

            // The reduction flare further down depends on this test too: without a level glow
            // neither is drawn.
            if (flares == nullptr || flares->levelGlow <= 0.05f)
                continue;

            // The large factors scatter the thresholds between 0.35 and 0.6 from cell to cell.
            // Time is not involved, so a cell keeps its threshold and does not flicker.
            const auto theta = 0.35f + 0.25f * (0.5f + 0.5f * sin (127.0f * (float) c + 311.0f * (float) r));

            if (p * I <= theta)
                continue;

            // Rescales the excess to start at 0, so a flare fades in instead of popping up: p * I
            // = 0.8 with theta = 0.5 gives 0.6.
            const auto k = clamp01 ((p * I - theta) / (1.0f - theta));
            g.setGradientFill (juce::ColourGradient (withAlpha (magenta, flares->levelGlow * k * 0.8f), x, y,
                                                     withAlpha (magenta, 0.0f), x + flareRadius, y, true));
            g.fillPath (hexagon);

            if (flares->reductionGlow > 0.02f)
            {
                // The radius grows from 21 to 24 with the reduction amount and stays inside the
                // magenta flare's 30.
                const auto radius = (0.7f + 0.1f * flares->reductionAmount) * flareRadius;
                g.setGradientFill (juce::ColourGradient (withAlpha (leftChannel, k * flares->reductionGlow * 0.6f), x, y,
                                                         withAlpha (leftChannel, 0.0f), x + radius, y, true));
                g.fillPath (hexagon);
            }
        }
    }

    linearWash (g, *colours.washStart, 20.0f / 255.0f, { 0.0f, H }, *colours.washEnd, 10.0f / 255.0f, { W, 0.0f }, w, h);

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
