/*
 * Paints in a fixed order: diagonal wash, ten discs from the table with their rings, vignette,
 * dark overlay. Disc positions, sizes and strengths are worked out afresh from the animation phase
 * in each paint, so the component keeps no state per disc. The colour table is chosen by the
 * constructor, which lets a subclass reuse the painter with other colours.
 */
#include "ui/backgrounds/BokehBlurBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const BokehBlurBackground::Colours bokehBlurThemedColours {
    &A::BASE, &A::RADIAL_MEDIUM_1,
    { &A::RADIAL_LARGE, &A::RADIAL_MEDIUM_2, &A::RADIAL_SMALL, &A::RADIAL_ROAM, &A::RADIAL_UPPER_1, &A::DODGE_PRIMARY,
      &A::RADIAL_UPPER_2, &A::DODGE_SECONDARY, &A::OVERLAY_GRAD_1, &A::WAVY_SET_2 },
    &A::BASE, &A::BASE
};

// Positions and sways are fractions of the component's width and height; the radius is a fraction
// of the width for both axes, which keeps the discs round.
struct Disc
{
    float x, y, swayX, swayY, phaseX, phaseY, speedX, speedY, radius, alpha;
};

// The row number matters: row i takes colour slot i, and the first five rows get the ring.
const Disc discs[10] = {
    { 0.2f, 0.3f, 0.15f, 0.12f, 0.0f, 0.3f, 0.15f, 0.18f, 0.25f, 0.12f },
    { 0.75f, 0.6f, 0.12f, 0.15f, 1.2f, 0.8f, 0.12f, 0.14f, 0.22f, 0.1f },
    { 0.5f, 0.2f, 0.2f, 0.1f, 2.1f, 1.5f, 0.1f, 0.12f, 0.18f, 0.14f },
    { 0.15f, 0.7f, 0.18f, 0.15f, 0.5f, 2.0f, 0.18f, 0.2f, 0.15f, 0.1f },
    { 0.85f, 0.25f, 0.1f, 0.18f, 1.8f, 0.4f, 0.14f, 0.16f, 0.14f, 0.12f },
    { 0.4f, 0.8f, 0.15f, 0.1f, 2.5f, 1.2f, 0.16f, 0.14f, 0.12f, 0.08f },
    { 0.65f, 0.15f, 0.12f, 0.08f, 0.8f, 1.8f, 0.2f, 0.22f, 0.1f, 0.1f },
    { 0.3f, 0.55f, 0.1f, 0.12f, 1.5f, 0.6f, 0.22f, 0.18f, 0.08f, 0.06f },
    { 0.9f, 0.8f, 0.08f, 0.1f, 2.2f, 1.0f, 0.12f, 0.15f, 0.09f, 0.08f },
    { 0.1f, 0.1f, 0.1f, 0.08f, 0.3f, 2.3f, 0.18f, 0.16f, 0.07f, 0.07f },
};
} // namespace

BokehBlurBackground::BokehBlurBackground (bool isStill) : BokehBlurBackground (isStill, bokehBlurThemedColours) {}

// The table of pointers is copied, but not the colours behind it, so those must outlive the
// component.
BokehBlurBackground::BokehBlurBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void BokehBlurBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    // The clip comes before the first fill so that it holds for all the layers below.
    applyRoundedClipIfEnabled (g);

    g.setGradientFill (juce::ColourGradient (*colours.washStart, 0.0f, 0.0f, colours.washEnd->withAlpha ((juce::uint8) 0x4C), W, H, false));
    g.fillRect (0, 0, w, h);

    for (int i = 0; i < 10; ++i)
    {
        const auto& disc = discs[i];
        const auto colour = *colours.discs[i];
        const auto fi = (float) i;
        // Disc 0 has x 0.2 and swayX 0.15, so its centre moves between 5 and 35 percent of the
        // width.
        const auto cx = W * (disc.x + disc.swayX * sin (disc.speedX * T + disc.phaseX));
        const auto cy = H * (disc.y + disc.swayY * cos (disc.speedY * T + disc.phaseY));
        // The factor runs from 0.7 to 1.1: a radius of 0.25 on a width of 800 gives 140 to 220
        // pixels. The term with fi keeps the discs from swelling together.
        const auto R = W * disc.radius * (0.9f + 0.2f * sin (0.4f * T + 0.5f * fi));
        const auto a = disc.alpha * (0.7f + 0.6f * (0.5f + 0.5f * sin (0.7f * fi + 0.3f * T)));

        // The gradient reaches zero alpha exactly at the radius of the ellipse filled next, so the
        // disc has no hard rim.
        g.setGradientFill (juce::ColourGradient (withAlpha (colour, a), cx, cy, withAlpha (colour, 0.0f), cx + R, cy, true));
        g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);

        if (i <= 4)
        {
            g.setColour (withAlpha (colour, 0.3f * a));
            g.drawEllipse (cx - 0.8f * R, cy - 0.8f * R, 1.6f * R, 1.6f * R, 1.5f);
        }
    }

    const auto centre = colours.vignetteCentre != nullptr ? colours.vignetteCentre->withAlpha ((juce::uint8) 0) : juce::Colour (0x00000000u);
    // The radius is 0.7 of the longer side. At 800 by 600 that is 560 pixels, while a corner lies
    // 500 from the centre and gets about nine tenths of the edge strength.
    g.setGradientFill (juce::ColourGradient (centre, 0.5f * W, 0.5f * H, colours.vignetteEdge->withAlpha ((juce::uint8) 0x4C),
                                             0.5f * W + 0.7f * std::max (W, H), 0.5f * H, true));
    g.fillRect (0, 0, w, h);

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
