/*
 * Paints the scanline picture as a function of the size and the animation phase alone, keeping no
 * state between frames. The layers go down in a fixed order: base, two glows, lines, sweep, then a
 * dark overlay that dims everything beneath it. A derived style changes only the colour pointers
 * it hands to the protected constructor.
 */
#include "ui/backgrounds/ScanlinesBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const ScanlinesBackground::Colours scanlinesThemedColours { &A::BASE, &A::RADIAL_LARGE, &A::RADIAL_SMALL,
                                                   { &A::OVERLAY_GRAD_1, &A::DODGE_PRIMARY, &A::WAVY_SET_2 }, &A::DODGE_SECONDARY };
} // namespace

ScanlinesBackground::ScanlinesBackground (bool isStill) : ScanlinesBackground (isStill, scanlinesThemedColours) {}

ScanlinesBackground::ScanlinesBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void ScanlinesBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, *colours.base);

    const auto bandGlow = *colours.bandGlow;
    const auto y1 = (0.3f + 0.4f * (0.5f + 0.5f * sin (0.2f * T))) * H;
    // The gradient fades out downwards over 0.4 H; above y1 its first colour simply continues, so
    // that area is tinted evenly.
    g.setGradientFill (juce::ColourGradient (withAlpha (bandGlow, 0.18f + 0.12f * sin (0.5f * T)), 0.5f * W, y1,
                                             withAlpha (bandGlow, 0.0f), 0.5f * W, y1 + 0.4f * H, false));
    g.fillRect (0, 0, w, h);

    glow (g, *colours.sideGlow, 0.12f + 0.10f * sin (0.4f * T), (0.2f + 0.6f * (0.5f + 0.5f * cos (0.15f * T))) * W, 0.5f * H, 0.3f * W, w, h);

    // Wrapping at the 6-pixel pitch makes the scroll endless: a shift of a whole pitch puts the
    // lines back on the same positions.
    const auto offset = std::fmod (20.0f * T, 6.0f);
    const auto n = h / 6;
    const auto accent = ((int) (2.0f * T)) % 8;

    for (int i = -1; i <= n + 1; ++i)
    {
        const auto y = 6.0f * (float) i + offset;

        if (y < -2.0f || y > H)
            continue;

        const auto rel = y / H;
        auto alpha = 0.05f + 0.07f * (0.5f + 0.5f * sin (10.0f * rel + 0.8f * T));

        if (i % 8 == accent)
            alpha += 0.1f;

        const auto v = rel + 0.3f * T;
        // The fraction picks the colour: at mid-height with T = 1, v is 0.8 and the third colour
        // applies.
        const auto f = v - std::trunc (v);
        const auto colour = f < 0.33f ? *colours.lines[0] : f < 0.66f ? *colours.lines[1] : *colours.lines[2];
        g.setColour (withAlpha (colour, alpha));
        g.fillRect (juce::Rectangle<float> (0.0f, y, W, 2.0f));
    }

    const auto sweep = *colours.sweep;
    // With H = 600, Y runs from -20 up to 620, so the 40-pixel strip starts and ends just outside
    // the picture.
    const auto Y = std::fmod (50.0f * T, H + 40.0f) - 20.0f;
    juce::ColourGradient band (sweep.withAlpha ((juce::uint8) 0), 0.0f, Y - 20.0f, sweep.withAlpha ((juce::uint8) 38), 0.0f, Y, false);
    band.addColour (0.5, sweep.withAlpha ((juce::uint8) 38));
    band.addColour (1.0, sweep.withAlpha ((juce::uint8) 0));
    g.setGradientFill (band);
    g.fillRect (juce::Rectangle<float> (0.0f, Y - 20.0f, W, 40.0f));

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
