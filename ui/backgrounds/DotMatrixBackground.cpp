/*
 * Paints each frame from the animation phase and the current size alone: the phase places two
 * focus points, each point gets a glow, and each dot's distance to both sets its size, opacity and
 * colour. No picture is kept between frames here, so a resize needs only a repaint. An overlay
 * fill goes on last, over glows and dots alike.
 */
#include "ui/backgrounds/DotMatrixBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const DotMatrixBackground::Colours dotMatrixThemedColours { &A::BASE, &A::RADIAL_LARGE, &A::DODGE_PRIMARY,
                                                   &A::OVERLAY_GRAD_1, &A::DODGE_PRIMARY, &A::WAVY_SET_2 };

// Estimates the distance without a square root, as it runs twice per dot in each frame: (30, 40)
// gives 0.96 * 40 + 0.4 * 30 = 50.4 against the true 50.
float approximateDistance (float dx, float dy) noexcept
{
    dx = std::abs (dx);
    dy = std::abs (dy);
    return 0.96f * std::max (dx, dy) + 0.4f * std::min (dx, dy);
}
} // namespace

DotMatrixBackground::DotMatrixBackground (bool isStill) : DotMatrixBackground (isStill, dotMatrixThemedColours) {}

DotMatrixBackground::DotMatrixBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void DotMatrixBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, *colours.base);

    // The first focus stays within 30 to 70 % of the width and 40 to 60 % of the height, the
    // second within 70 to 90 % and 60 to 90 %.
    const juce::Point<float> f1 { (0.3f + 0.4f * (0.5f + 0.5f * sin (0.2f * T))) * W, (0.4f + 0.2f * (0.5f + 0.5f * cos (0.15f * T))) * H };
    const juce::Point<float> f2 { (0.7f + 0.2f * (0.5f + 0.5f * cos (0.25f * T))) * W, (0.6f + 0.3f * (0.5f + 0.5f * sin (0.18f * T))) * H };

    glow (g, *colours.glowFocus1, 64.0f / 255.0f, f1.x, f1.y, 0.35f * W, w, h);
    glow (g, *colours.glowFocus2, 51.0f / 255.0f, f2.x, f2.y, 0.25f * W, w, h);

    // The loops run one step past the whole cells, so a cut-off last cell still gets its dot: a
    // width of 110 holds 4 whole columns and a fifth dot at x = 108.
    const auto rows = h / 24, columns = w / 24;
    const auto diagonal = std::sqrt (W * W + H * H);
    const auto dotA = *colours.dotA, dotB = *colours.dotB, dotC = *colours.dotC;

    for (int j = 0; j <= rows; ++j)
    {
        const auto y = 24.0f * (float) j + 12.0f;

        for (int i = 0; i <= columns; ++i)
        {
            const auto x = 24.0f * (float) i + 12.0f;
            const auto d1 = approximateDistance (x - f1.x, y - f1.y);
            const auto d2 = approximateDistance (x - f2.x, y - f2.y);
            // The mean of two waves stays between 0 and 1, which keeps alpha within 0.25 to 0.6
            // and the diameter within 2.55 to 3.75 pixels.
            const auto wave = ((0.5f + 0.5f * sin (0.025f * d1 - 0.15f * T)) + (0.5f + 0.5f * sin (0.03f * d2 - 0.2f * T))) / 2.0f;
            const auto alpha = 0.25f + 0.35f * wave;
            const auto D = 3.0f * (0.85f + 0.4f * wave);
            const auto m1 = 0.5f + 0.5f * sin (3.14159f * x / W + 2.0f * y / H + 0.1f * T);
            const auto m2 = 0.5f + 0.5f * cos (6.28f * 0.5f * (d1 + d2) / diagonal + 0.08f * T);

            g.setColour (withAlpha (dotA.interpolatedWith (dotB, m1).interpolatedWith (dotC, 0.4f * m2), alpha));
            g.fillEllipse (x - D / 2.0f, y - D / 2.0f, D, D);
        }
    }

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
