/*
 * Plots the stereo field as a half disc: sample pairs become entries with a level and an angle in
 * a ring buffer, and painting turns them into peak outlines, spokes and needles. pushSample writes
 * the ring under the lock and counts audible changes; showNewFrames compares that count with the
 * last one shown and repaints if it moved or if peaks are still falling. Painting is not a pure
 * read: it raises the peaks from the history and lets them decay, so their speed follows the
 * number of paints. The area to repaint is predicted from the same levels, so a change to what is
 * drawn needs a matching change there.
 */
#include "ui/visualisation/stereo/PolarLevelComponent.h"

#include "ui/visualisation/stereo/StereoFieldDrawing.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;

juce::Point<float> polar (float cx, float baseY, float rho, float sinPhi, float cosPhi) noexcept
{
    return { cx + rho * sinPhi, baseY - rho * cosPhi };
}

// What the paint draws from an entry (outline, spoke, needle) needs a level above 0.001.
bool drawsTrace (const PolarLevelComponent::PolarLevelEntry& e) noexcept { return e.valid && e.level > 0.001f; }
} // namespace

PolarLevelComponent::PolarLevelComponent() { setSize (200, 200); }

// Turns a pair into mid and side and takes the length and direction of that vector. Left 1 and
// right 0 give mid 0.5 and side 0.5, so the level is 0.707, the angle -45 degrees and the bin 45;
// negative angles lie on the left. Left -1 and right 0 are folded to the same result.
PolarLevelComponent::PolarLevelEntry PolarLevelComponent::makeEntry (float left, float right) noexcept
{
    PolarLevelEntry e;
    e.left = left;
    e.right = right;
    // The entry stays invalid but keeps its samples, so pushSample can still compare it with what
    // it replaces.
    if (std::isinf (left) || std::isinf (right))
        return e;
    auto mid = (left + right) * 0.5f, side = (left - right) * 0.5f;
    const auto level = std::sqrt (side * side + mid * mid);
    // A frame and its negation point the same way: the lower half folds up through the centre, so a
    // one-sided signal stays on its side in both half cycles.
    if (mid < 0.0f)
    {
        mid = -mid;
        side = -side;
    }
    const auto psi = -std::atan2 (side, mid);
    // Finite samples can still overflow when squared; such an entry is kept out of the plot.
    if (! std::isfinite (psi) || ! std::isfinite (level))
        return e;
    e.level = level;
    e.angle = psi;
    // One bin per degree, counted from the left edge. An angle of +90 degrees works out at 180,
    // hence the clamp to the last bin.
    e.bin = juce::jlimit (0, numBins - 1, (int) (((pi / 2.0f + psi) * 180.0f) / pi));
    e.valid = true;
    return e;
}

void PolarLevelComponent::pushSample (float left, float right)
{
    const juce::ScopedNoDenormals noDenormals;
    const juce::ScopedLock lock (dataLock);
    if (std::isnan (left) || std::isnan (right) || ! active)
        return;
    // Keeps every second pair: the first finds the counter at 0 and returns, the next finds 1,
    // resets it and is stored.
    const auto c = decimationCounter++;
    if (c <= 0)
        return;
    decimationCounter = 0;
    // The slot still holds the oldest entry, which is about to be overwritten and counts as
    // leaving the picture.
    auto& slot = history[(size_t) writeIndex];
    const auto kept = makeEntry (left, right);
    // Only an entry loud enough to be drawn, coming or going, changes the picture.
    if ((kept.left != slot.left || kept.right != slot.right) && (drawsTrace (kept) || drawsTrace (slot)))
        ++changeCount;
    slot = kept;
    writeIndex = (writeIndex + 1) % historySize;
}

void PolarLevelComponent::showNewFrames()
{
    if (! frameBudget.mayStep())
        return;
    const FrameBudget::Step counted { frameBudget };
    bool changed = false;
    {
        const juce::ScopedLock lock (dataLock);
        changed = changeCount != shownCount;
        // Count and shown count are matched under the lock, so a sample pushed after this shows up
        // as a change at the next step.
        shownCount = changeCount;
    }

    // Peaks decay inside paint, so without repaints during silence they would freeze halfway down.
    if (changed || peaksFalling)
        repaintTraces();
}

void PolarLevelComponent::repaintTraces()
{
    const auto now = traceBounds();
    // The union covers the old traces, which must be erased, as well as the new ones.
    lastRepaintArea = shownTraceArea.getUnion (now);
    shownTraceArea = now;
    repaint (lastRepaintArea);
}

juce::Rectangle<int> PolarLevelComponent::traceBounds()
{
    // What the next paint can draw: per bin, an outline or needle as long as the bin's peak or loudest kept
    // frame (a needle within a degree of its bin's centre) and a spoke towards twice the bin's angle; all
    // start at the centre. The plot clips them to the half disc.
    std::array<float, numBins> loudest {};
    {
        const juce::ScopedLock lock (dataLock);
        for (const auto& e : history)
            if (e.valid)
                loudest[(size_t) e.bin] = juce::jmax (loudest[(size_t) e.bin], e.level);
    }
    if (! tablesReady)
        buildTables();
    const auto cx = 0.5f * (float) getWidth(), baseY = 0.85f * (float) getHeight();
    // The same radius as in paint, kept from going negative. At 200 x 200 it is min(160, 90) = 90,
    // around a centre at (100, 170).
    const auto r = juce::jmax (0.0f, juce::jmin (0.85f * (float) getHeight() - 10.0f, 0.45f * (float) getWidth()));
    auto left = cx, right = cx, top = baseY;
    const auto include = [&] (juce::Point<float> p)
    {
        left = juce::jmin (left, p.x), right = juce::jmax (right, p.x), top = juce::jmin (top, p.y);
    };
    for (int i = 0; i < numBins; ++i)
    {
        // The peaks still hold their values from the last paint; the loudest entries stand for
        // what the next paint will raise them to.
        const auto v = juce::jmax (loudest[(size_t) i], inPhasePeaks[(size_t) i], outOfPhaseLeftPeaks[(size_t) i], outOfPhaseRightPeaks[(size_t) i]);
        // Written as a negation so that a NaN is skipped too.
        if (! (v > 0.001f))
            continue;
        const auto rho = (std::isfinite (v) ? juce::jmin (1.0f, v) : 1.0f) * r;
        for (const auto k : { juce::jmax (0, i - 1), i, juce::jmin (numBins - 1, i + 1) })
            include (polar (cx, baseY, rho, binSin[(size_t) k], binCos[(size_t) k]));
        // Spokes are 0.8 of the level long, and those pointing below the base line are left out,
        // as in paintTraces.
        if (loudest[(size_t) i] > 0.001f)
            if (const auto end = polar (cx, baseY, juce::jmin (1.0f, 0.8f * loudest[(size_t) i]) * r, spokeSin[(size_t) i], spokeCos[(size_t) i]);
                end.y <= baseY)
                include (end);
    }
    // No point was included, so there is nothing to draw and an empty area is returned.
    if (left == right && top == baseY)
        return {};
    // The margin leaves room for the width of the strokes around the computed points.
    return juce::Rectangle<float>::leftTopRightBottom (left, top, right, baseY).expanded (4.0f).getSmallestIntegerContainer()
        .getIntersection (getLocalBounds());
}

// The old trace area belongs to the old size, so the next repaint is made to cover the whole
// component.
void PolarLevelComponent::resized() { shownTraceArea = getLocalBounds(); }

void PolarLevelComponent::setActive (bool on)
{
    // A repeated call with the same state returns here and so leaves the history and peaks alone.
    if (on == active)
        return;
    active = on;
    // Cleared on both changes, so that switching on again does not start with old traces.
    history.fill ({});
    writeIndex = 0;
    decimationCounter = 0;
    inPhasePeaks.fill (0.0f);
    outOfPhaseLeftPeaks.fill (0.0f);
    outOfPhaseRightPeaks.fill (0.0f);
    if (on)
        frames.start (16);
    else
        frames.stop();
    repaint();
}

void PolarLevelComponent::buildTables()
{
    for (int i = 0; i < numBins; ++i)
    {
        // Bins spread evenly over the half circle: i = 0 gives -90 degrees and i = 179 gives +90.
        const auto a = (float) i * pi / 179.0f - pi / 2.0f;
        // Twice the bin's angle, from -180 to +180 degrees. Bin 45 points to about -89.5 degrees,
        // so the bins nearer the edges turn below the base line and have no visible spoke.
        const auto b = (float) i * 2.0f * pi / 179.0f - pi;
        binSin[(size_t) i] = std::sin (a);
        binCos[(size_t) i] = std::cos (a);
        spokeSin[(size_t) i] = std::sin (b);
        spokeCos[(size_t) i] = std::cos (b);
        // Within 45 degrees of upright, which holds for i from 68 to 111.
        spokeFront[(size_t) i] = std::abs (b) <= pi / 4.0f;
    }
    tablesReady = true;
}

void PolarLevelComponent::paint (juce::Graphics& g)
{
    const FrameBudget::Paint counted { frameBudget };
    using namespace TemplateConstantsV2::Graph;
    using StereoFieldDrawing::withAlpha;
    const auto w = getWidth(), h = getHeight();
    const auto cx = 0.5f * (float) w, baseY = 0.85f * (float) h;
    const auto r = juce::jmin (0.85f * (float) h - 10.0f, 0.45f * (float) w);
    // Too small for a plot: below this the height or width leaves no radius.
    if (r <= 0.0f)
        return;

    // The layers have to be ready before beginFrame, which relies on their scale and area.
    layers.prepare (StereoFieldDrawing::pixelScale (g), w, h, StereoFieldDrawing::halfDiscShape (cx, baseY, r),
                    [&] (juce::Graphics& grid) { StereoFieldDrawing::drawHalfDiscGrid (grid, cx, baseY, r, false); });
    if (! tablesReady)
        buildTables();
    paintTraces (layers.beginFrame (g), cx, baseY, r);
    layers.finishFrame (g, w, h);
}

void PolarLevelComponent::paintTraces (juce::Graphics& g, float cx, float baseY, float r)
{
    using namespace TemplateConstantsV2::Graph;
    using StereoFieldDrawing::withAlpha;
    // Loudest level per bin in this paint and the angle it came from; the peaks, in contrast, live
    // on between paints.
    std::array<float, numBins> levelMax {}, angleAt {};
    float globalMax = 0.0f;
    auto zoneFor = [this] (float psi) -> std::array<float, numBins>&
    {
        // Up to 45 degrees either way counts as in phase, beyond that the sign picks the left or
        // right zone.
        if (std::abs (psi) <= pi / 4.0f)
            return inPhasePeaks;
        return psi < 0.0f ? outOfPhaseLeftPeaks : outOfPhaseRightPeaks;
    };
    for (const auto& e : history)
    {
        // Keeps the loudest entry per bin; of equal ones the first found wins. An entry at level 0
        // never passes.
        if (! e.valid || ! (e.level > levelMax[(size_t) e.bin]))
            continue;
        levelMax[(size_t) e.bin] = e.level;
        angleAt[(size_t) e.bin] = e.angle;
        auto& zone = zoneFor (e.angle);
        zone[(size_t) e.bin] = juce::jmax (zone[(size_t) e.bin], e.level);
        globalMax = juce::jmax (globalMax, e.level);
    }

    // Peak outlines, one per zone.
    bool falling = false;
    std::array<juce::Path, 3> outlines;
    std::array<juce::Point<float>, 3> firstPoint;
    std::array<bool, 3> started {};
    std::array<std::array<float, numBins>*, 3> zones { &inPhasePeaks, &outOfPhaseLeftPeaks, &outOfPhaseRightPeaks };
    for (int i = 0; i < numBins; ++i)
    {
        for (size_t z = 0; z < 3; ++z)
        {
            const auto v = (*zones[z])[(size_t) i];
            if (v <= 0.001f)
                continue;
            // The level is not limited to 1 here; what reaches beyond the disc is clipped to the
            // outline when the frame is composed.
            const auto p = polar (cx, baseY, v * r, binSin[(size_t) i], binCos[(size_t) i]);
            if (! StereoFieldDrawing::usable (p.x, p.y))
                continue;
            if (! started[z])
            {
                outlines[z].startNewSubPath (p);
                firstPoint[z] = p;
                started[z] = true;
            }
            else
            {
                outlines[z].lineTo (p);
            }
        }
        for (auto* zone : zones)
        {
            // A peak above what the history holds for its bin falls at every paint until it meets it.
            auto& peak = (*zone)[(size_t) i];
            if (peak > 0.001f && peak > levelMax[(size_t) i])
                falling = true;
            // Decays after the outline point was taken, so the drawn value is the one before. A
            // peak of 1.0 with nothing to hold it up reaches 0.5 after about 69 paints.
            peak *= 0.99f;
        }
    }
    peaksFalling = falling;
    for (size_t z = 0; z < 3; ++z)
    {
        if (! started[z])
            continue;
        // Joins the last bin to the centre and back to the first, so each zone closes as a fan.
        outlines[z].lineTo (cx, baseY);
        outlines[z].lineTo (firstPoint[z]);
        outlines[z].closeSubPath();
        g.setColour (withAlpha (z == 0 ? VECTORSCOPE_POINT : POLAR_OUT_OF_PHASE, 0xB8));
        g.strokePath (outlines[z], juce::PathStrokeType (0.85f));
    }

    // Spokes.
    std::array<std::array<juce::Path, 8>, 2> spokes;
    for (int i = 0; i < numBins; ++i)
    {
        const auto v = levelMax[(size_t) i];
        if (! (v > 0.001f))
            continue;
        const auto m = juce::jmin (1.0f, 0.8f * v);
        const auto end = polar (cx, baseY, m * r, spokeSin[(size_t) i], spokeCos[(size_t) i]);
        if (end.y > baseY || ! StereoFieldDrawing::usable (end.x, end.y))
            continue;
        // A level of 0.5 gives m = 0.4 and 8 * 0.4 = 3.2, so step 3 with alpha 0x12. The clamp
        // puts m = 1 into step 7.
        const auto step = juce::jlimit (0, 7, (int) (8.0f * m));
        auto& path = spokes[spokeFront[(size_t) i] ? 0 : 1][(size_t) step];
        path.startNewSubPath (cx, baseY);
        path.lineTo (end);
    }
    static constexpr int spokeAlpha[] = { 0x0A, 0x0D, 0x10, 0x12, 0x15, 0x18, 0x1B, 0x1D };
    for (int group = 0; group < 2; ++group)
        for (int step = 0; step < 8; ++step)
            if (! spokes[(size_t) group][(size_t) step].isEmpty())
            {
                g.setColour (withAlpha (group == 0 ? VECTORSCOPE_POINT : POLAR_OUT_OF_PHASE, spokeAlpha[step]));
                g.strokePath (spokes[(size_t) group][(size_t) step], juce::PathStrokeType (2.4f));
            }

    // Needles for the loudest frame of each bin.
    std::array<std::array<juce::Path, 8>, 2> needles;
    for (int i = 0; i < numBins; ++i)
    {
        const auto v = levelMax[(size_t) i];
        if (! (v > 0.001f))
            continue;
        const auto psi = angleAt[(size_t) i];
        const auto group = std::abs (psi) <= pi / 4.0f ? 0 : 1;
        const auto& zone = zoneFor (psi);
        // Quiet bins are shortened by the square of their share of a threshold tied to the loudest
        // bin. With a loudest level of 0.8 the in-phase threshold is 0.36, and a level of 0.18
        // gets f = 0.25. Any level that comes this far is above 0.001, so t is not zero.
        const auto t = (group == 0 ? 0.45f : 0.35f) * globalMax;
        const auto f = v < t ? (v / t) * (v / t) : 1.0f;
        // The peaks have already decayed in this paint, so a bin sitting at its peak gets a needle
        // of 0.99 of its level.
        const auto length = juce::jmin (zone[(size_t) i], v) * r * f;
        // Uses the entry's own angle rather than the table, so needles move smoothly within a bin.
        const auto end = polar (cx, baseY, length, std::sin (psi), std::cos (psi));
        if (! StereoFieldDrawing::usable (end.x, end.y))
            continue;
        const auto step = std::isfinite (v) ? juce::jlimit (0, 7, (int) (8.0f * juce::jmin (1.0f, v))) : 0;
        auto& path = needles[(size_t) group][(size_t) step];
        path.startNewSubPath (cx, baseY);
        path.lineTo (end);
    }
    for (int group = 0; group < 2; ++group)
        for (int step = 0; step < 8; ++step)
            if (! needles[(size_t) group][(size_t) step].isEmpty())
            {
                // Louder needles are more opaque, from 0x40 at step 0 to 0xB0 at step 7; a level
                // of 0.5 falls into step 4 and gets 0x80.
                g.setColour (withAlpha (group == 0 ? VECTORSCOPE_POINT : POLAR_OUT_OF_PHASE, 0x40 + 0x10 * step));
                g.strokePath (needles[(size_t) group][(size_t) step], juce::PathStrokeType (1.0f));
            }
}
