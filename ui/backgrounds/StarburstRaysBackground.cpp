/*
 * Paints the starburst from the size and the animation phase alone, with no state kept between
 * frames. One moving centre is computed first and shared by the glow and both fans, which keeps
 * them joined. A diagonal wash and a dark overlay then cover the whole picture.
 */
#include "ui/backgrounds/StarburstRaysBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const StarburstRaysBackground::Colours starburstRaysThemedColours { &A::BASE, &A::RADIAL_SMALL,
                                                       { &A::OVERLAY_GRAD_1, &A::DODGE_PRIMARY, &A::WAVY_SET_2, &A::RADIAL_UPPER_1 },
                                                       &A::DODGE_SECONDARY, &A::RADIAL_ROAM, &A::RADIAL_MEDIUM_1 };
} // namespace

StarburstRaysBackground::StarburstRaysBackground (bool isStill) : StarburstRaysBackground (isStill, starburstRaysThemedColours) {}

StarburstRaysBackground::StarburstRaysBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void StarburstRaysBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, *colours.base);

    const juce::Point<float> C { (0.5f + 0.2f * sin (0.25f * T)) * W, (0.5f + 0.15f * cos (0.2f * T)) * H };
    const auto r = (0.2f + 0.12f * sin (0.6f * T)) * W;
    const auto centreGlow = *colours.centreGlow;
    // The gradient reaches zero alpha exactly at radius r, so the ellipse filled below shows no
    // rim.
    g.setGradientFill (juce::ColourGradient (withAlpha (centreGlow, 0.35f + 0.2f * sin (0.8f * T)), C.x, C.y,
                                             withAlpha (centreGlow, 0.0f), C.x + r, C.y, true));
    g.fillEllipse (C.x - r, C.y - r, 2.0f * r, 2.0f * r);

    // The centre stays within 0.3 to 0.7 of W and 0.35 to 0.65 of H, so no corner is further than
    // about 0.96 of the longer side; even the second fan, at 0.8 L, ends outside the picture.
    const auto L = 1.5f * std::max (W, H);

    for (int i = 0; i < 24; ++i)
    {
        const auto theta = (float) i / 24.0f * 6.2831855f + 0.1f * T;
        const auto a = 0.5f * T + 0.2f * (float) i;
        g.setColour (withAlpha (*colours.rays[i % 4], 0.12f + 0.18f * (0.5f + 0.5f * sin (a))));
        g.drawLine (C.x, C.y, C.x + L * cos (theta), C.y + L * sin (theta), 1.0f + 2.0f * (0.5f + 0.5f * sin (0.7f * a)));
    }

    for (int i = 0; i < 12; ++i)
    {
        // The 0.1308997 offset is 7.5 degrees, half the spacing of the long rays: at T = 0, ray 1
        // lies at 37.5 degrees, between those at 30 and 45.
        const auto theta = (float) i / 12.0f * 6.2831855f + 0.05f * T + 0.1308997f;
        g.setColour (withAlpha (*colours.secondaryRays, 0.08f + 0.12f * (0.5f + 0.5f * cos (0.3f * (float) i + 0.3f * T))));
        g.drawLine (C.x, C.y, C.x + 0.8f * L * cos (theta), C.y + 0.8f * L * sin (theta), 1.5f);
    }

    linearWash (g, *colours.washStart, 26.0f / 255.0f, { 0.0f, 0.0f }, *colours.washEnd, 13.0f / 255.0f, { W, H }, w, h);

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
