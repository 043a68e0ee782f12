/*
 * Holds the ten editable values of one drive/reduction curve and evaluates the curve from them.
 * The mode selects which parameter identifiers the slots stand for; load fills the slots, store
 * updates one when a parameter changes, and getPoints turns them back into six points for
 * interpolate. setMode leaves the cached values alone, so a load has to follow it before the
 * points belong to the new mode. movePoint goes the other way: it changes the cache and hands the
 * caller the parameter values to write. The analytic functions are separate and use no cached
 * state.
 */
#include "ui/controls/DriveReductionCurveModel.h"

#include <cmath>

namespace
{
// The order is the slot numbering that slotForPoint computes, so the two must change together. The
// end points have no drive entry because their drives are fixed.
constexpr const char* slotSuffixes[DriveReductionCurveModel::numSlots] = {
    "0Reduction", "1Drive", "1Reduction", "2Drive", "2Reduction", "3Drive", "3Reduction", "4Drive", "4Reduction", "5Reduction"
};

// Both the identifier table and the listened list are built from this array; a mode left out of it
// would have empty identifiers and match no parameter.
constexpr DriveReductionMode allModes[] = { DriveReductionMode::IxenPass1, DriveReductionMode::Simple,
                                            DriveReductionMode::Standard, DriveReductionMode::Enhanced };
} // namespace

DriveReductionCurveModel::DriveReductionCurveModel (DriveReductionMode initialMode)
    : mode ((int) initialMode)
{
    for (auto& slot : cache)
        slot.store (0.0f);

    // Built once here so that store can compare identifiers without creating strings on the
    // calling thread. The mode's numeric value is the row index, so the values have to stay within
    // 0..3.
    for (auto m : allModes)
        for (int i = 0; i < numSlots; ++i)
            slotIds[(size_t) m][(size_t) i] = prefixFor (m) + slotSuffixes[i];
}

juce::String DriveReductionCurveModel::prefixFor (DriveReductionMode m)
{
    switch (m)
    {
        case DriveReductionMode::IxenPass1: return "ixenPass1Point";
        case DriveReductionMode::Simple:    return "simplePoint";
        case DriveReductionMode::Standard:  return "standardPoint";
        case DriveReductionMode::Enhanced:  return "enhancedPoint";
    }

    return "ixenPass1Point";
}

// Standard, point 2, drive gives "standardPoint2Drive". Nothing here rejects a drive for the end
// points, which have no such slot; movePoint asks slotForPoint first.
juce::String DriveReductionCurveModel::parameterId (DriveReductionMode m, int point, bool drive)
{
    return prefixFor (m) + juce::String (point) + (drive ? "Drive" : "Reduction");
}

const juce::StringArray& DriveReductionCurveModel::listenedParameterIds()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const juce::StringArray ids = []
    {
        juce::StringArray result;

        for (auto m : allModes)
            for (auto* suffix : slotSuffixes)
                result.add (prefixFor (m) + suffix);

        return result;
    }();

    return ids;
}

// Returns -1 for the two fixed end drives. Inner points take two slots in a row, drive first:
// point 3 has its drive in slot 5 and its reduction in slot 6.
int DriveReductionCurveModel::slotForPoint (int point, bool drive) noexcept
{
    if (point == 0)
        return drive ? -1 : 0;

    if (point == numPoints - 1)
        return drive ? -1 : numSlots - 1;

    return drive ? 2 * point - 1 : 2 * point;
}

void DriveReductionCurveModel::load (const std::function<float (const juce::String&)>& readRealValue)
{
    // The mode is read once, so a mode change during the loop cannot mix identifiers of two
    // curves.
    const auto& ids = slotIds[(size_t) mode.load()];

    for (size_t i = 0; i < ids.size(); ++i)
        cache[i].store (readRealValue (ids[i]), std::memory_order_relaxed);
}

bool DriveReductionCurveModel::store (const juce::String& parameterId, float realValue) noexcept
{
    const auto& ids = slotIds[(size_t) mode.load()];

    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (parameterId == ids[i])
        {
            cache[i].store (realValue, std::memory_order_relaxed);
            return true;
        }
    }

    // An identifier of another mode ends here and its value is dropped; load reads it afresh once
    // that mode is chosen.
    return false;
}

DriveReductionCurveModel::Point DriveReductionCurveModel::getPoint (int index) const noexcept
{
    const auto driveSlot = slotForPoint (index, true);
    const auto drive = driveSlot >= 0 ? getSlot (driveSlot) : (index == 0 ? minDrive : maxDrive);
    return { drive, getSlot (slotForPoint (index, false)) };
}

// The slots are loaded one by one, so a store on another thread in between can show up in some of
// the points and not in others.
std::array<DriveReductionCurveModel::Point, DriveReductionCurveModel::numPoints> DriveReductionCurveModel::getPoints() const noexcept
{
    std::array<Point, numPoints> points;

    for (int i = 0; i < numPoints; ++i)
        points[(size_t) i] = getPoint (i);

    return points;
}

std::vector<DriveReductionCurveModel::Write> DriveReductionCurveModel::movePoint (int index, float d, float r)
{
    if (index < 0 || index >= numPoints)
        return {};

    // The limits come from this copy of the points. With point 1 at 4 and point 3 at 9, point 2
    // asked to go to 3 lands on 4.5, and asked to go to 12 lands on 8.5.
    const auto p = getPoints();
    auto drive = p[(size_t) index].drive;

    switch (index)
    {
        // No gap is kept to the fixed end point: point 1 may go down to drive 0, and likewise
        // point 4 up to 20, through the limit below.
        case 1: drive = std::min (d, p[2].drive - minPointGap); break;
        case 2: drive = d < p[1].drive + minPointGap ? p[1].drive + minPointGap : std::min (d, p[3].drive - minPointGap); break;
        case 3: drive = d < p[2].drive + minPointGap ? p[2].drive + minPointGap : std::min (d, p[4].drive - minPointGap); break;
        case 4: drive = std::max (p[3].drive + minPointGap, d); break;
        default: break;
    }

    // Neighbours set out of order by a preset can push a drive past the curve's ends; the parameter
    // cannot hold such a value, so neither does the cache.
    drive = juce::jlimit (minDrive, maxDrive, drive);

    std::vector<Write> writes;
    const auto m = getMode();

    // An end point skips this and yields a single write for its reduction; an inner point yields
    // two, drive first.
    if (const auto driveSlot = slotForPoint (index, true); driveSlot >= 0)
    {
        cache[(size_t) driveSlot].store (drive, std::memory_order_relaxed);
        writes.push_back ({ parameterId (m, index, true), drive });
    }

    // The reduction is stored as given, so the caller limits it. As the cache already holds the
    // move, getPoint shows it before the returned writes are applied.
    cache[(size_t) slotForPoint (index, false)].store (r, std::memory_order_relaxed);
    writes.push_back ({ parameterId (m, index, false), r });
    return writes;
}

float DriveReductionCurveModel::interpolate (const std::array<Point, numPoints>& points, float x) noexcept
{
    if (x <= points.front().drive)
        return points.front().reduction;

    if (x >= points.back().drive)
        return points.back().reduction;

    for (int i = 0; i + 1 < numPoints; ++i)
    {
        const auto x0 = points[(size_t) i].drive, x1 = points[(size_t) i + 1].drive;

        if (! (x0 <= x && x <= x1))
            continue;

        // The outer neighbours shape the slope at both ends of the segment. The first and last
        // segments lack one, so the end point is used twice.
        const auto p0 = points[(size_t) std::max (i - 1, 0)].reduction;
        const auto p1 = points[(size_t) i].reduction;
        const auto p2 = points[(size_t) i + 1].reduction;
        const auto p3 = points[(size_t) std::min (i + 2, numPoints - 1)].reduction;

        // Two points on the same drive: no width to divide by, so take the later point's value.
        if (x1 <= x0)
            return p2;

        // The spline runs over the reductions alone, with t as the position within the segment,
        // and meets p1 at t = 0 and p2 at t = 1. Reductions 0, 0, 1, 1 at t = 0.5 give 0.25 +
        // 0.375 - 0.125 = 0.5.
        const auto t = (x - x0) / (x1 - x0);
        return p1 + 0.5f * (p2 - p0) * t
             + (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) * t * t
             + (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3) * t * t * t;
    }

    // A NaN drive ends up here, since every comparison with it is false.
    return 0.0f;
}

float DriveReductionCurveModel::analytic (DriveReductionMode m, float d) noexcept
{
    switch (m)
    {
        case DriveReductionMode::IxenPass1:
            // Flat up to 5.42, then rising towards 0.82 without reaching it; a drive of 10 gives
            // about 0.35.
            return d <= 5.42f ? 0.0f : 0.82f * (1.0f - std::exp (-0.121f * (d - 5.42f)));

        case DriveReductionMode::Simple:
            if (d <= 7.0f)
                return 0.0f;
            if (d <= 10.0f)
                return 0.02f * (d - 7.0f) * (d - 7.0f);
            return 0.8f * (1.0f - std::exp (-0.18f * (d - 10.0f)));

        case DriveReductionMode::Standard:
        {
            if (d <= 3.0f)
                return 0.0f;

            // Positive for the drives below 9.6 that use it, which makes those pieces negative: a
            // drive of 6 gives q = 0.4 and a result of -0.052.
            const auto q = (10.0f - d) / 10.0f;

            if (d < 5.0f)
                return -0.08f * q;
            if (d < 7.8f)
                return -0.13f * q;
            if (d < 9.6f)
                return -0.1f * q;
            if (d <= 12.0f)
                return 0.02f * (d - 9.6f) * (d - 9.6f);
            return 0.8f * (1.0f - std::exp (-0.18f * (d - 10.0f)));
        }

        case DriveReductionMode::Enhanced:
        {
            if (d <= 3.0f)
                return -0.1f * d / 3.0f - 0.07f;
            if (d <= 9.0f)
                return -0.49f * (1.0f - std::exp (-3.0f * (d - 3.0f) / 6.0f)) - 0.1f;
            if (d <= 17.0f)
            {
                // Runs from 0 to 1 between drives 9 and 17, so the cubic climbs from -0.49 to 0,
                // where the next piece starts.
                const auto c = 0.125f * (d - 9.0f);
                return 0.49f * c * c * c - 0.49f;
            }
            const auto s = (d - 17.0f) / 3.0f;
            return 0.5f * s * s;
        }
    }

    return 0.0f;
}

float DriveReductionCurveModel::toNormalised (bool isDrive, float value) noexcept
{
    // The reduction range -1..1 is shifted to start at 0 and halved, so -0.5 becomes 0.25; a drive
    // of 5 also becomes 0.25.
    const auto normalised = isDrive ? value / maxDrive : (value + 1.0f) / 2.0f;
    return juce::jlimit (0.0f, 1.0f, normalised);
}
