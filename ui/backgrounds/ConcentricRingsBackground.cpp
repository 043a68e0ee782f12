/*
 * Lays the base and two moving glows, then strokes three families of circles and closes with a
 * dark overlay. Everything that moves is derived from the animation phase in paint, so no ring is
 * remembered between frames; a family is just a table row plus its colour slot.
 */
#include "ui/backgrounds/ConcentricRingsBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const ConcentricRingsBackground::Colours concentricRingsThemedColours { &A::BASE, &A::RADIAL_SMALL, &A::DODGE_PRIMARY,
                                                         { &A::OVERLAY_GRAD_1, &A::DODGE_PRIMARY, &A::WAVY_SET_2 } };

struct Family
{
    // Centre and swing are fractions of the width and height, outer is a fraction of the longer
    // side, and offset shifts the centre's path in phase.
    float x, xSwing, y, ySwing, offset;
    int rings;
    float outer;
};

const Family families[3] = { { 0.35f, 0.15f, 0.45f, 0.10f, 0.0f, 12, 0.9f },
                             { 0.65f, 0.10f, 0.55f, 0.15f, 1.0f, 10, 0.8f },
                             { 0.50f, 0.20f, 0.30f, 0.08f, 2.0f, 8, 0.7f } };
} // namespace

ConcentricRingsBackground::ConcentricRingsBackground (bool isStill) : ConcentricRingsBackground (isStill, concentricRingsThemedColours) {}

ConcentricRingsBackground::ConcentricRingsBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void ConcentricRingsBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, *colours.base);

    // The first glow swings between 0.08 and 0.32 in strength, the second between 0.05 and 0.25,
    // so neither goes out.
    glow (g, *colours.glow1, 0.2f + 0.12f * sin (0.4f * T), (0.35f + 0.15f * sin (0.2f * T)) * W, (0.45f + 0.10f * cos (0.15f * T)) * H, 0.35f * W, w, h);
    glow (g, *colours.glow2, 0.15f + 0.10f * cos (0.35f * T), (0.65f + 0.10f * cos (0.18f * T)) * W, (0.55f + 0.15f * sin (0.22f * T)) * H, 0.30f * W, w, h);

    const auto M = std::max (W, H);

    for (int k = 0; k < 3; ++k)
    {
        const auto& family = families[k];
        const auto cx = (family.x + family.xSwing * sin (0.2f * T + family.offset)) * W;
        const auto cy = (family.y + family.ySwing * cos (0.15f * T + family.offset)) * H;
        const auto R = family.outer * M;
        // The gap between rings: on a longer side of 1000 the first family reaches 900 pixels with
        // 12 rings, 75 apart.
        const auto s = R / (float) family.rings;
        const auto drift = 0.5f * T + (float) k;
        // Only the fraction of the drift moves the rings, so 2.75 puts them three quarters of a
        // gap outwards. When it wraps to 0, each ring stands where its outer neighbour was about
        // to arrive, and the growth seems endless.
        const auto f = drift - std::trunc (drift);

        for (int i = 0; i < family.rings; ++i)
        {
            const auto r = s * (float) i + f * s;
            const auto n = r / R;
            // n stays below 1, so the last factor dims a ring to no less than 0.3 of its strength
            // towards the rim.
            const auto alpha = (0.6f + 0.4f * (0.5f + 0.5f * sin (0.5f * (float) i + 0.8f * T + (float) k))) * 0.25f * (1.0f - 0.7f * n);

            // Rings of 5 pixels or less are left out, so a newly started ring does not show as a
            // dot at the centre.
            if (alpha <= 0.01f || r <= 5.0f)
                continue;

            g.setColour (withAlpha (*colours.families[k], alpha));
            // The stroke thins from 3.5 pixels at the centre to 1.5 at the rim.
            g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.5f + 2.0f * (1.0f - n));
        }
    }

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
