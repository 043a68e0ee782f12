/*
 * Paints two glows, a rotated field of stripes, a second rotated field of hatch lines, a colour
 * wash and a dark overlay, in that order. Both fields are plain upright rectangles under a
 * rotation about the centre, and they share one drift and one angle taken from the animation
 * phase.
 */
#include "ui/backgrounds/DiagonalStripesBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const DiagonalStripesBackground::Colours diagonalStripesThemedColours {
    &A::BASE, &A::RADIAL_LARGE, &A::DODGE_PRIMARY,
    { &A::OVERLAY_GRAD_1, &A::WAVY_SET_2, &A::RADIAL_UPPER_1, &A::DODGE_PRIMARY, &A::RADIAL_UPPER_2 },
    &A::RADIAL_MEDIUM_2, &A::RADIAL_ROAM, &A::RADIAL_MEDIUM_1
};
} // namespace

DiagonalStripesBackground::DiagonalStripesBackground (bool isStill) : DiagonalStripesBackground (isStill, diagonalStripesThemedColours) {}

DiagonalStripesBackground::DiagonalStripesBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void DiagonalStripesBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, *colours.base);

    glow (g, *colours.glow1, 38.0f / 255.0f, (0.3f + 0.2f * sin (0.2f * T)) * W, (0.4f + 0.2f * cos (0.15f * T)) * H, 0.5f * W, w, h);
    glow (g, *colours.glow2, 31.0f / 255.0f, (0.7f + 0.15f * cos (0.18f * T)) * W, (0.5f + 0.25f * sin (0.22f * T)) * H, 0.45f * W, w, h);

    // Wrapped at the 40 pixel stripe spacing, so the shift stays under one gap: at T = 1.5 the 45
    // pixels become 5.
    const auto drift = std::fmod (30.0f * T, 40.0f);
    const auto angle = 0.7853982f + 0.08726647f * sin (0.1f * T);
    const auto D = std::sqrt (W * W + H * H);
    // Stripes needed to span the diagonal, since a turned field must reach the corners: 800 by 600
    // gives D = 1000 and N = 25, so k runs from -14 to 13.
    const auto N = (int) (D / 40.0f);

    {
        // Restores the transform at the end of the block; otherwise the hatch would be turned on
        // top of this rotation.
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (angle, W / 2.0f, H / 2.0f));
        // Both fields are centred on the picture, so their stripes cover it whatever its size.
        const auto lo = (-4 - N) / 2, hi = (N + 4) / 2;

        for (int k = lo; k < hi; ++k)
        {
            // The wave spreads about 6 radians across the field, and alpha runs from 0.06 to 0.18.
            auto alpha = 0.06f + 0.12f * (0.5f + 0.5f * sin (6.0f * (float) (k + hi) / (float) (N + 4) + 0.5f * T));
            auto width = 2.0f;

            if (k % 4 == 0)
            {
                alpha *= 1.5f;
                width = 4.0f;
            }

            // k is negative left of the centre; adding 100 keeps the index in range down to k =
            // -100, so k = -14 picks slot 1.
            g.setColour (withAlpha (*colours.stripes[(k + 100) % 5], alpha));
            const auto xs = 40.0f * (float) k + W / 2.0f + drift;
            // Taller than the picture at both ends: for 800 by 600 it runs from -500 to 1500, so
            // the turned ends stay out of sight.
            g.fillRect (juce::Rectangle<float> (xs - width / 2.0f, -D / 2.0f, width, 2.0f * D));
        }
    }

    {
        juce::Graphics::ScopedSaveState saved (g);
        // The hatch sways against the stripes: when they stand at 50 degrees, it stands at 40.
        g.addTransform (juce::AffineTransform::rotation (1.5707964f - angle, W / 2.0f, H / 2.0f));

        for (int k = (-4 - N) / 4; k < (N + 4) / 4; ++k)
        {
            g.setColour (withAlpha (*colours.hatch, 0.04f + 0.06f * (0.5f + 0.5f * sin (0.4f * (float) k + 0.3f * T))));
            // Twice the stripe spacing, sliding the other way at half the speed; the last 1
            // centres the 2 pixel line.
            g.fillRect (juce::Rectangle<float> (80.0f * (float) k + W / 2.0f - drift / 2.0f - 1.0f, -D / 2.0f, 2.0f, 2.0f * D));
        }
    }

    linearWash (g, *colours.wash1, 15.0f / 255.0f, { 0.0f, 0.0f }, *colours.wash2, 10.0f / 255.0f, { W, H }, w, h);

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
