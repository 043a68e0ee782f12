/*
 * Paints an animated picture whose positions, sizes and alphas are computed from a single phase,
 * so no shape keeps a state of its own. The ticker takes the phase from the clock and asks for a
 * repaint; paint() then layers base, orbs, bars, tint, wavy lines and veil in that order. Pausing
 * stops the ticker, while a component that is off screen keeps a slower one to notice its return.
 * A still instance starts paused and ignores both pause and resume, so its phase moves only
 * through setAnimationPhase().
 */
#include "ui/backgrounds/AtmosphericBackground.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using BackgroundPaint::withAlpha;

// Entries match the fields of Colours by position, so their order matters. Just addresses are
// taken here; the colours are read when painting.
const AtmosphericBackground::Colours atmosphericThemedColours {
    &A::BASE,
    { &A::RADIAL_LARGE, &A::RADIAL_MEDIUM_1, &A::RADIAL_SMALL, &A::RADIAL_ROAM, &A::RADIAL_UPPER_1, &A::RADIAL_UPPER_2 },
    &A::RADIAL_MEDIUM_2,
    { &A::DODGE_PRIMARY, &A::DODGE_SECONDARY },
    &A::OVERLAY_GRAD_1,
    &A::OVERLAY_GRAD_2,
    { &A::WAVY_SET_0, &A::WAVY_SET_1, &A::WAVY_SET_2 }
};

constexpr int frameIntervalMs = 100;
// A style that comes back on screen can stand still for about this long, until the next slow tick
// restores the frame rate.
constexpr int hiddenCheckIntervalMs = 500;

// An orb: its colour at alpha a in the centre, fading towards (cx + r, cy + r), cut by the circle of radius r.
void fillOrb (juce::Graphics& g, juce::Colour colour, float cx, float cy, float r, float a)
{
    // The gradient ends at a distance of r * 1.414 from the centre, so the circle cuts it before
    // it has faded out: at the rim about 29 % of the alpha is left, for a = 0.5 roughly 0.15.
    g.setGradientFill (juce::ColourGradient (withAlpha (colour, a), cx, cy, withAlpha (colour, 0.0f), cx + r, cy + r, true));
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
}
} // namespace

AtmosphericBackground::AtmosphericBackground (bool isStill) : AtmosphericBackground (isStill, atmosphericThemedColours) {}

AtmosphericBackground::AtmosphericBackground (bool isStill, const Colours& coloursToUse)
    : colours (coloursToUse), paused (isStill), still (isStill)
{
    if (! isStill)
        startTicks (frameIntervalMs);
}

AtmosphericBackground::~AtmosphericBackground()
{
    // The tick callback uses this object, so the ticks end before any member is destroyed.
    ticker.stop();
}

void AtmosphericBackground::startTicks (int intervalMs)
{
    // Remembered so that tick() can tell which rate is running and restart the ticker only when
    // the rate has to change.
    tickIntervalMs = intervalMs;
    ticker.start (intervalMs);
}

void AtmosphericBackground::pauseAnimation()
{
    // A repeated pause, or one on a still instance, does not even cause a repaint.
    if (paused.load() || still.load())
        return;

    paused.exchange (true);
    ticker.stop();
    // With false the phase stays as the last tick left it, so the picture freezes where it is.
    postPhaseUpdate (false);
}

void AtmosphericBackground::resumeAnimation()
{
    if (still.load())
        return;

    paused.exchange (false);

    // A running ticker keeps its rate, even the slow one; tick() corrects that by itself once the
    // style is showing.
    if (! ticker.isRunning())
        startTicks (frameIntervalMs);

    // The clock ran on during the pause, so the picture jumps to the current phase: after 30
    // seconds it is 0.5 further on, unless the clock wrapped.
    postPhaseUpdate (true);
}

void AtmosphericBackground::postPhaseUpdate (bool setPhase)
{
    // Read at the time of the call, not when the posted function runs. The phase is a plain float,
    // unlike the atomic flags, so it is written in the posted function and not here.
    const auto phase = clock.phaseNow();
    MessageThreadCall::postWhileOnParent (*this, [setPhase, phase] (AtmosphericBackground& self)
    {
        if (setPhase)
            self.animationPhase = phase;

        self.repaint();
    });
}

void AtmosphericBackground::tick()
{
    // Catches a tick that still arrives after the pause flag was set, before it can move the
    // frozen phase.
    if (paused.load())
    {
        ticker.stop();
        return;
    }

    if (! isShowing())
    {
        if (tickIntervalMs != hiddenCheckIntervalMs)
            startTicks (hiddenCheckIntervalMs);
        return;
    }

    if (tickIntervalMs != frameIntervalMs)
        startTicks (frameIntervalMs);

    // Taken from the clock and not added up, so late or skipped ticks make the motion coarser but
    // not slower.
    animationPhase = clock.phaseNow();
    repaint();
}

void AtmosphericBackground::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto t = BackgroundPaint::radiansOf (animationPhase);

    // The clip comes before the first fill so that it cuts all the layers; the corners outside it
    // stay unpainted.
    if (roundedClipEnabled && cornerRadius > 0.0f)
    {
        juce::Path clip;
        clip.addRoundedRectangle (0.0f, 0.0f, W, H, cornerRadius);
        g.reduceClipRegion (clip);
    }

    g.setColour (*colours.base);
    g.fillRect (0, 0, w, h);

    paintOrbs (g, t, W, H);
    paintBars (g, t, W, H);

    // The alphas replace those of the slots: 0x14 is about 8 % at the lower right, 0x08 about 3 %
    // at the upper left.
    g.setGradientFill (juce::ColourGradient (colours.tintLowerRight->withAlpha ((juce::uint8) 0x14), W, H,
                                             colours.tintUpperLeft->withAlpha ((juce::uint8) 0x08), 0.0f, 0.0f, false));
    g.fillRect (0, 0, w, h);

    paintWavyLines (g, t, W, H);

    // Read directly from the constants and not through colours, so a subclass with another colour
    // set gets the same veil.
    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}

void AtmosphericBackground::paintOrbs (juce::Graphics& g, float t, float W, float H) const
{
    using std::sin, std::cos;
    // u is a warped time for the first orb: the factor swings between 0.2 and 0.5, so its drift
    // speeds up and slows down.
    const auto u = t * (0.35f + 0.15f * sin (0.15f * t));
    const auto a1 = 0.5f + 0.5f * sin (0.8f * t);
    // R runs from -0.05 W to 0.35 W. While it is negative, the second orb sits on the opposite
    // side of the centre.
    const auto R = W * (0.15f + 0.2f * sin (0.06f * t));

    fillOrb (g, *colours.orbs[0], W * (0.5f + 0.35f * sin (0.5f * u)), H * (0.5f + 0.25f * sin (u)),
             0.25f * W * (0.6f + 0.4f * sin (1.7f * t)), 0.1f + 0.4f * a1);

    const auto orbTwo = colours.orbs[1]->interpolatedWith (*colours.orbTwoBlend, 0.5f + 0.5f * sin (1.1f * t));
    fillOrb (g, orbTwo, 0.5f * W + R * cos (0.3f * t), 0.5f * H + R * sin (0.3f * t), W * (0.2f + 0.1f * cos (2.3f * t)),
             0.15f + 0.25f * (0.5f + 0.5f * cos (1.4f * t)));

    fillOrb (g, *colours.orbs[2], W * (0.5f + 0.3f * sin (1.85f * t) + 0.1f * cos (1.05f * t)),
             H * (0.5f + 0.2f * cos (1.05f * t) + 0.105f * sin (2.65f * t)), W * (0.08f + 0.12f * (0.5f + 0.5f * sin (2.1f * t))),
             0.1f + 0.4f * (0.5f + 0.5f * sin (3.4f * t)));

    fillOrb (g, *colours.orbs[3], W * (0.2f + 0.6f * (0.5f + 0.5f * sin (0.3f * t))), H * (0.3f + 0.4f * (0.5f + 0.5f * cos (0.21f * t))),
             W * (0.18f + 0.08f * sin (1.9f * t)), 0.05f + 0.2f * (0.5f + 0.5f * sin (0.9f * t)));

    fillOrb (g, *colours.orbs[4], W * (0.7f + 0.2f * sin (0.32f * t)), H * (0.2f + 0.2f * cos (0.24f * t)),
             W * (0.12f + 0.06f * sin (1.3f * t)), 0.08f + 0.15f * (0.5f + 0.5f * cos (1.1f * t)));

    fillOrb (g, *colours.orbs[5], W * (0.8f + 0.15f * cos (0.3f * t)), H * (0.15f + 0.25f * sin (0.225f * t)),
             W * (0.09f + 0.04f * cos (1.7f * t)), 0.06f + 0.12f * a1);
}

void AtmosphericBackground::paintBars (juce::Graphics& g, float t, float W, float H) const
{
    using std::sin, std::cos;

    const auto bar = [&g] (juce::Colour colour, juce::Point<float> centre, float angle, juce::Point<float> size, float a, float e)
    {
        // Undoes the rotation at the end of the call; without it the second bar would be turned by
        // the first one's angle too.
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (angle, centre.x, centre.y));
        const auto from = centre - size * 0.5f, to = centre + size * 0.5f;
        // e is the share of the alpha left at the far corner: a = 0.2 and e = 0.2 end at 0.04. The
        // gradient is set under the transform, so it turns with the bar.
        g.setGradientFill (juce::ColourGradient (withAlpha (colour, a), from, withAlpha (colour, e * a), to, false));
        g.fillRect (juce::Rectangle<float> (from.x, from.y, size.x, size.y));
    };

    const auto s = 0.5f + 0.5f * sin (0.4f * t);
    // k lies between 0.5 and 1.3 and scales both sides, so the bar grows and shrinks without
    // changing its proportions.
    const auto k = 0.5f + 0.8f * (0.5f + 0.5f * sin (1.8f * t));
    bar (*colours.bars[0],
         { W * (0.2f + 0.6f * s) + 0.08f * W * cos (1.2f * t), H * (0.3f + 0.4f * s) + 0.08f * W * sin (1.2f * t) },
         0.15f * t * (0.8f + 0.4f * sin (0.6f * t)), { 0.12f * W * k, 0.06f * H * k },
         0.08f + 0.12f * (0.5f + 0.5f * sin (2.1f * t)), 0.2f);

    const auto R2 = W * (0.25f + 0.15f * sin (0.5f * t));
    bar (*colours.bars[1], { 0.5f * W + R2 * sin (0.7f * t), H * (0.7f + 0.1f * cos (0.21f * t)) }, -0.096f * t,
         { W * (0.08f + 0.04f * cos (3.1f * t)), H * (0.04f + 0.02f * sin (2.7f * t)) },
         0.06f + 0.05f * (0.5f + 0.5f * cos (1.6f * t)), 0.3f);
}

void AtmosphericBackground::paintWavyLines (juce::Graphics& g, float t, float W, float H) const
{
    using std::sin, std::cos;

    // Saves building 48 paths (12 + 16 + 20) of 50 segments when nothing would be visible.
    if (g.getClipBounds().isEmpty())
        return;

    for (int L = 0; L < 3; ++L)
    {
        const auto lf = (float) L;
        // Shifts the sets in time against one another, so they do not move in step.
        const auto tau = t + 2.1f * lf;
        const auto n = 12 + 4 * L;
        const juce::Point<float> A { W * (0.1f + 0.8f * (0.5f + 0.5f * sin (0.3f * tau))), H * (0.2f + 0.6f * (0.5f + 0.5f * cos (0.25f * tau))) };
        const juce::Point<float> B { W * (0.2f + 0.7f * (0.5f + 0.5f * sin (0.4f * tau))), H * (0.3f + 0.5f * (0.5f + 0.5f * cos (0.35f * tau))) };
        const auto d = H * (0.015f + 0.01f * sin (0.8f * tau));
        const auto omega = 0.015f + 0.01f * cos (0.9f * tau);
        const auto b = 0.08f + 0.02f * lf;

        for (int i = 0; i < n; ++i)
        {
            const auto fi = (float) i;
            const auto o = 0.3f * W * (fi / (float) n) * sin (0.6f * tau + 0.4f * fi);
            const auto m = (0.8f * fi + 3.0f) * (1.0f + 0.6f * sin (1.1f * tau + 0.3f * fi));
            const auto psi = 1.2f * tau + 0.4f * fi + 1.5f * lf;
            const juce::Point<float> p0 { A.x + 0.1f * o, A.y + fi * d };
            // The spacing here is 0.8 of that at the start, so the lines of a set draw closer
            // together towards this end.
            const juce::Point<float> p1 { B.x + 0.05f * o, B.y + 0.8f * fi * d };
            const auto delta = p1 - p0;

            juce::Path path;
            // A JUCE path stores a marker and two coordinates for each of the 51 points, so the
            // path need not grow while it is filled.
            path.preallocateSpace (3 * 51);
            path.startNewSubPath (p0);

            for (int j = 1; j <= 50; ++j)
            {
                const auto f = (float) j / 50.0f;
                path.lineTo (p0.x + f * delta.x, p0.y + f * delta.y + m * sin (f * delta.x * omega + psi));
            }

            const auto alpha = BackgroundPaint::clamp01 (b + (0.5f + 0.5f * sin (1.2f * tau + 0.3f * fi + 0.8f * lf)) * (0.25f - 0.008f * fi - b));
            g.setColour (withAlpha (*colours.wavy[L], alpha));
            g.strokePath (path, juce::PathStrokeType (0.8f + 0.15f * fi + 0.5f * sin (2.3f * tau + 0.2f * fi),
                                                      juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }
}
