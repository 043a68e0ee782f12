/*
 * Draws a grid of 12 by 8 diamonds whose brightness follows a wandering focus point, then a
 * diagonal wash and a dark overlay. Position, size and strength of a diamond come from its column,
 * its row and the animation phase alone. Whether the colour table has a shadow decides between a
 * raised and a flat look.
 */
#include "ui/backgrounds/DiamondFieldBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

const DiamondFieldBackground::Colours diamondFieldThemedColours {
    &A::BASE, { &A::RADIAL_LARGE, &A::RADIAL_MEDIUM_2, &A::RADIAL_SMALL, &A::RADIAL_ROAM, &A::RADIAL_UPPER_1 },
    &TemplateConstantsV2::DialogOverlay::BACKGROUND, &A::OVERLAY_GRAD_1, &A::DODGE_SECONDARY
};

juce::Colour brightened (juce::Colour c) noexcept
{
    // Shrinks the distance to 255 by 1.18, so 100 becomes 123 and 255 stays put. The result is
    // opaque, so the caller has to set the alpha.
    const auto lift = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) / 1.18f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()));
}
} // namespace

DiamondFieldBackground::DiamondFieldBackground (bool isStill) : DiamondFieldBackground (isStill, diamondFieldThemedColours) {}

DiamondFieldBackground::DiamondFieldBackground (bool isStill, const Colours& c) : BackgroundStyleBase (isStill), colours (c) {}

void DiamondFieldBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, *colours.base);

    const juce::Point<float> focus { (0.5f + 0.4f * sin (0.3f * T)) * W, (0.5f + 0.3f * cos (0.25f * T)) * H };
    const auto cw = W / 12.0f, ch = 0.125f * H;
    const auto hd = 0.5f * std::sqrt (W * W + H * H);

    for (int r = 0; r < 8; ++r)
    {
        for (int c = 0; c < 12; ++c)
        {
            const auto fc = (float) c, fr = (float) r;
            const auto a = 0.3f * fc + 0.4f * T + 0.5f * fr;
            const auto x = fc * cw + cw / 2.0f + 0.15f * cw * sin (a);
            const auto y = fr * ch + ch / 2.0f + 0.15f * ch * cos (0.7f * a);
            // Falls from 1 at the focus to 0 at half the picture's diagonal, and the clamp holds
            // it there for diamonds further away.
            const auto p = clamp01 (1.0f - focus.getDistanceFrom ({ x, y }) / hd);
            const auto q = 0.5f + 0.5f * sin (0.4f * fc + 1.5f * T + 0.3f * fr);
            // Ranges from 0.025 to 0.25: the pulse q can halve the strength but not put a diamond
            // out.
            const auto I = clamp01 ((0.5f + 0.5f * q) * (0.05f + 0.2f * p));
            // Half the diamond's width, at most 0.3 of a cell. Neighbours in a row sway to no
            // nearer than 0.7 of a cell, so their bodies do not touch.
            const auto d = 0.3f * cw * (0.7f + 0.3f * sin (0.2f * fc + 0.8f * T + 0.25f * fr));
            // Diamonds on the same rising diagonal share a colour, while direct neighbours take
            // different slots.
            const auto K = *colours.diamonds[(r + c) % 5];

            juce::Path shape;
            shape.startNewSubPath (x, y - d);
            shape.lineTo (x + d, y);
            shape.lineTo (x, y + d);
            shape.lineTo (x - d, y);
            shape.closeSubPath();

            if (colours.shadow != nullptr)
            {
                // The shadow goes down first, so the diamond covers all but its lower right rim;
                // for d = 30 it is offset by 2.4 and 3.3 pixels.
                g.setColour (withAlpha (*colours.shadow, clamp01 (0.16f * I)));
                g.fillPath (shape, juce::AffineTransform::translation (0.08f * d, 0.11f * d));
                g.setColour (withAlpha (brightened (K), clamp01 (1.18f * I)));
            }
            else
            {
                g.setColour (withAlpha (K, I));
            }

            // Fills with the colour that either branch has just set.
            g.fillPath (shape);
        }
    }

    linearWash (g, *colours.washLowerRight, 20.0f / 255.0f, { W, H }, *colours.washUpperLeft, 8.0f / 255.0f, { 0.0f, 0.0f }, w, h);

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
