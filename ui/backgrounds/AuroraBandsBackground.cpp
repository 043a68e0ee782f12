/*
 * Paints the picture in layers from the phase alone: a sky gradient, five bands made of eight
 * filled quadrilaterals each, a glow along the top and a dark veil. The colours are reached
 * through a table of pointers given at construction, so a subclass changes the palette without
 * touching the drawing.
 */
#include "ui/backgrounds/AuroraBandsBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const AuroraBandsBackground::Colours auroraBandsThemedColours {
    &A::BASE, &A::RADIAL_MEDIUM_1, &A::RADIAL_SMALL,
    { { &A::RADIAL_LARGE, &A::RADIAL_SMALL }, { &A::RADIAL_MEDIUM_2, &A::DODGE_PRIMARY }, { &A::WAVY_SET_2, &A::RADIAL_UPPER_1 },
      { &A::RADIAL_ROAM, &A::OVERLAY_GRAD_1 }, { &A::RADIAL_UPPER_2, &A::DODGE_SECONDARY } }
};

struct Band
{
    // y and height are fractions of the component's height, offset is a phase shift in radians,
    // and speed multiplies the time.
    float y, height, offset, speed;
};

const Band bands[5] = { { 0.10f, 0.25f, 0.0f, 1.0f }, { 0.25f, 0.30f, 0.5f, 0.8f }, { 0.40f, 0.25f, 1.0f, 1.2f },
                        { 0.55f, 0.30f, 1.5f, 0.9f }, { 0.70f, 0.20f, 2.0f, 1.1f } };
} // namespace

AuroraBandsBackground::AuroraBandsBackground (bool isStill) : AuroraBandsBackground (isStill, auroraBandsThemedColours) {}

AuroraBandsBackground::AuroraBandsBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void AuroraBandsBackground::paint (juce::Graphics& g)
{
    using std::sin;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    applyRoundedClipIfEnabled (g);

    // The lower colour gets an alpha of 79/255, about 31 %, so whatever lies behind shows through
    // towards the bottom.
    g.setGradientFill (juce::ColourGradient (*colours.skyTop, 0.0f, 0.0f, colours.skyBottom->withAlpha ((juce::uint8) 79), 0.0f, H, false));
    g.fillRect (0, 0, w, h);

    for (int b = 0; b < 5; ++b)
    {
        const auto& band = bands[b];
        const auto colourA = *colours.bands[b][0], colourB = *colours.bands[b][1];
        const auto yC = band.y * H + 0.08f * H * sin (0.3f * T * band.speed + band.offset);
        // The thickness breathes between 0.8 and 1.2 times its nominal value: the first band at a
        // height of 400 goes from 80 to 120.
        const auto bh = band.height * H * (0.8f + 0.4f * (0.5f + 0.5f * sin (0.4f * T * band.speed + 0.7f * band.offset)));
        // Speed is left out here, so the bands fade at the same rate and differ just by their
        // offset. The alpha stays between 0.05 and 0.125.
        const auto a = 0.05f + 0.075f * (0.5f + 0.5f * sin (0.5f * T + band.offset));

        for (int i = 0; i < 8; ++i)
        {
            const auto x0 = 0.125f * W * (float) i, x1 = 0.125f * W * (float) (i + 1);
            const auto phi = 0.3f * (float) i + 0.2f * T + band.offset;
            // phi + 0.3 is the phi of the next segment, so neighbours share their edge heights and
            // the band has no steps.
            const auto y0 = yC + 0.03f * H * sin (phi), y1 = yC + 0.03f * H * sin (phi + 0.3f);

            juce::Path segment;
            segment.startNewSubPath (x0, y0);
            segment.lineTo (x1, y1);
            segment.lineTo (x1, y1 + bh);
            segment.lineTo (x0, y0 + bh);
            segment.closeSubPath();

            juce::ColourGradient fill (withAlpha (colourA, 0.3f * a), x0, y0, withAlpha (colourB, a), x1, y0 + bh / 2.0f, false);
            fill.addColour (0.5, withAlpha (colourA.interpolatedWith (colourB, 0.5f), 0.8f * a));
            fill.addColour (1.0, withAlpha (colourA, 0.2f * a));
            g.setGradientFill (fill);
            g.fillPath (segment);
        }
    }

    const auto topGlow = *colours.topGlow;
    // The alpha moves between 0.025 and 0.095 and reaches zero at 0.3 H, so filling the whole area
    // below adds nothing there.
    g.setGradientFill (juce::ColourGradient (withAlpha (topGlow, 0.06f + 0.035f * sin (0.3f * T)), 0.5f * W, 0.0f,
                                             withAlpha (topGlow, 0.0f), 0.5f * W, 0.3f * H, false));
    g.fillRect (0, 0, w, h);

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
