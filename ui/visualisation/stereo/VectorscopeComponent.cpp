/*
 * Keeps every second stereo frame in a ring and draws the ring as dots inside a diamond.
 * pushSample counts the changes that would be visible; the tick compares that count with the one
 * last shown and repaints only the area around the old and new dots. paint rebuilds the dot list
 * from the whole ring each time, so it needs no record of what changed. Switching the view on or
 * off empties the ring.
 */
#include "ui/visualisation/stereo/VectorscopeComponent.h"

#include "ui/visualisation/stereo/StereoFieldDrawing.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
float clampUnit (float v) noexcept
{
    if (std::isnan (v))
        return 0.0f;   // a NaN never reaches the path
    // Infinities need no case of their own, as the limit turns them into +1 or -1.
    return juce::jlimit (-1.0f, 1.0f, v);
}

// A frame this close to silence gets no dot, so an empty or silent ring leaves the bare grid.
bool drawsDot (VectorscopeComponent::VectorscopePoint p) noexcept { return std::abs (p.x) + std::abs (p.y) >= 1.0e-5f; }
} // namespace

VectorscopeComponent::VectorscopeComponent() { setSize (200, 200); }

void VectorscopeComponent::pushSample (float left, float right) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    if (! active)
        return;
    // The counter runs 0, 1, 0, 1: the first frame after activation is dropped and the second is
    // kept.
    const auto c = decimationCounter++;
    if (c <= 0)
        return;
    decimationCounter = 0;
    auto& slot = pointRing[(size_t) writeIndex];
    const VectorscopePoint kept { clampUnit (left), clampUnit (right) };
    // Only a frame that moves, brings or takes away a dot changes the picture; silence over silence does not.
    if ((kept.x != slot.x || kept.y != slot.y) && (drawsDot (kept) || drawsDot (slot)))
        ++changeCount;
    // The slot held the oldest kept frame, and the change test above needs it before it is
    // replaced.
    slot = kept;
    writeIndex = (writeIndex + 1) % ringSize;
}

void VectorscopeComponent::setActive (bool on)
{
    // Repeating the current state must not get past here, or it would wipe the dots collected so
    // far.
    if (on == active)
        return;
    active = on;
    pointRing.fill ({});
    writeIndex = 0;
    decimationCounter = 0;
    ++changeCount;   // the emptied ring is shown at the next tick
    if (on)
        frames.start (33);
    else
        frames.stop();
}

juce::Point<float> VectorscopeComponent::dotCentre (float x, float y, float cx, float cy, float r) noexcept
{
    constexpr auto k = 0.70710677f;
    // The two factors multiply to a half, which fits the full sample square into the diamond. Left
    // and right both at 1 land on the bottom corner (cx, cy + r); 1 and -1 land on the right
    // corner (cx + r, cy).
    return { cx + (k * x - k * y) * r * 0.7071f, cy + (k * x + k * y) * r * 0.7071f };
}

float VectorscopeComponent::dotDiameter (int w, int h) noexcept
{
    // A 200 pixel side gives 1.38; sides up to 166 stay at 1.15 and those from 269 at 1.85.
    return juce::jlimit (1.15f, 1.85f, (float) juce::jmin (w, h) / 145.0f);
}

juce::Path VectorscopeComponent::diamond() const
{
    const auto cx = 0.5f * (float) getWidth(), cy = 0.5f * (float) getHeight();
    // dotsArea and paint compute the same radius; if one changes, the dots no longer match the
    // outline or the repainted area.
    const auto r = juce::jmax (0.0f, 0.5f * (float) juce::jmin (getWidth(), getHeight()) - 1.0f);
    juce::Path p;
    p.startNewSubPath (cx, cy - r);
    p.lineTo (cx + r, cy);
    p.lineTo (cx, cy + r);
    p.lineTo (cx - r, cy);
    p.closeSubPath();
    return p;
}

// The earlier dot area belongs to the old size, so the next repaint by the tick covers the whole
// component.
void VectorscopeComponent::resized() { shownDotsArea = getLocalBounds(); }

void VectorscopeComponent::showNewDots()
{
    // Testing for inequality keeps this working when the unsigned counter wraps round.
    if (changeCount == shownCount)
        return;
    shownCount = changeCount;
    const auto now = dotsArea();
    // The union with the previous area wipes dots that have since moved or gone.
    lastRepaintArea = shownDotsArea.getUnion (now);
    shownDotsArea = now;
    repaint (lastRepaintArea);
}

juce::Rectangle<int> VectorscopeComponent::dotsArea() const
{
    const auto cx = 0.5f * (float) getWidth(), cy = 0.5f * (float) getHeight();
    const auto r = juce::jmax (0.0f, 0.5f * (float) juce::jmin (getWidth(), getHeight()) - 1.0f);
    // Starting from the centre gives a valid box even for a silent ring, whose points all map
    // there.
    auto left = cx, right = cx, top = cy, bottom = cy;
    for (const auto& p : pointRing)
    {
        const auto c = dotCentre (p.x, p.y, cx, cy, r);
        left = juce::jmin (left, c.x), right = juce::jmax (right, c.x);
        top = juce::jmin (top, c.y), bottom = juce::jmax (bottom, c.y);
    }
    // Centres alone would cut the outermost dots, so the box grows by a full diameter and three
    // spare pixels.
    const auto margin = dotDiameter (getWidth(), getHeight()) + 3.0f;
    return juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom).expanded (margin).getSmallestIntegerContainer()
        .getIntersection (getLocalBounds());
}

void VectorscopeComponent::paint (juce::Graphics& g)
{
    using namespace TemplateConstantsV2::Graph;
    const auto w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const auto cx = 0.5f * (float) w, cy = 0.5f * (float) h;
    const auto r = juce::jmax (0.0f, 0.5f * (float) juce::jmin (w, h) - 1.0f);
    // The face gradient spans the whole diamond, while the gloss starts 0.18 r above the centre
    // and runs to the bottom corner.
    const StereoFieldDrawing::PlotShape shape { diamond(), cx, cy - r, cy + r, cy - 0.18f * r, cy + r, 0x38 };
    layers.prepare (StereoFieldDrawing::pixelScale (g), w, h, shape, [&] (juce::Graphics& grid)
    {
        grid.setColour (StereoFieldDrawing::withAlpha (VECTORSCOPE_GRID, 0x77));
        grid.drawLine (cx, cy - r, cx, cy + r, 0.8f);
        grid.drawLine (cx - r, cy, cx + r, cy, 0.8f);
    });
    layers.beginFrame (g);
    // Clearing keeps the vector's capacity, so later paints can fill it without allocating again.
    dotCentres.clear();
    for (const auto& p : pointRing)
        if (drawsDot (p))
            dotCentres.push_back (dotCentre (p.x, p.y, cx, cy, r));
    layers.fillDots (dotCentres, dotDiameter (w, h), StereoFieldDrawing::withAlpha (VECTORSCOPE_POINT, 0xE0));
    layers.finishFrame (g, w, h);
}
