/*
 * Turns a drive in dB into the fraction by which it is backed off. The four per-family entry
 * points fix a family number and go through reductionFor, which either evaluates a closed formula
 * or loads the family's six points from the parameter record and interpolates between them.
 * Nothing is cached between calls, so a moved point counts from the next evaluation.
 */
#include "processor/chain/DriveReductionCurves.h"

#include "processor/parameters/MultibandParameterSnapshot.h"

#include <algorithm>
#include <cmath>

namespace
{
float ixenPass1Math (float d) noexcept
{
    // The exponential is 1 at 5.42, so the curve leaves zero without a step and climbs towards
    // 0.82. At d = 10 it gives about 0.35.
    return d <= 5.42f ? 0.0f : 0.82f * (1.0f - std::exp (-0.121f * (d - 5.42f)));
}

float simpleMath (float d) noexcept
{
    if (d <= 7.0f)
        return 0.0f;
    if (d <= 10.0f)
        return 0.02f * (d - 7.0f) * (d - 7.0f);
    return 0.8f * (1.0f - std::exp (-0.18f * (d - 10.0f)));
}

float standardMath (float d) noexcept
{
    if (d <= 3.0f)
        return 0.0f;
    // The negative stretches scale with the distance to 10 dB: d = 4 gives -0.08 * 6 / 10 =
    // -0.048, and d = 6 gives -0.13 * 4 / 10 = -0.052.
    if (d < 5.0f)
        return -0.08f * (10.0f - d) / 10.0f;
    if (d < 7.8f)
        return -0.13f * (10.0f - d) / 10.0f;
    if (d < 9.6f)
        return -0.1f * (10.0f - d) / 10.0f;
    if (d <= 12.0f)
        return 0.02f * (d - 9.6f) * (d - 9.6f);
    return 0.8f * (1.0f - std::exp (-0.18f * (d - 10.0f)));
}

float enhancedMath (float d) noexcept
{
    if (d <= 3.0f)
        return (d / -3.0f) * 0.1f - 0.07f;
    if (d <= 9.0f)
        return -0.1f - 0.49f * (1.0f - std::exp (-3.0f * (d - 3.0f) / 6.0f));
    if (d <= 17.0f)
    {
        const auto x = (d - 9.0f) / 8.0f;
        // x runs from 0 to 1 between 9 and 17 dB: d = 13 gives x = 0.5 and 0.49 * 0.125 - 0.49,
        // about -0.429.
        return 0.49f * x * x * x - 0.49f;
    }
    const auto x = (d - 17.0f) / 3.0f;
    // Starts at 0 where the cubic ends at 0, so the two join without a step; d = 20 gives 0.5.
    return 0.5f * x * x;
}

DriveReductionCurves::Curve makeCurve (const std::array<const std::atomic<float>*, 12>& fields) noexcept
{
    DriveReductionCurves::Curve curve;
    // The list alternates drive and reduction, so point i takes entries 2i and 2i + 1. The loads
    // are separate and do not form one snapshot of the curve.
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = { fields[2 * i]->load(), fields[2 * i + 1]->load() };
    return curve;
}
} // namespace

float DriveReductionCurves::catmullRomInterpolate (float t, float p0, float p1, float p2, float p3) noexcept
{
    const auto t2 = t * t;
    const auto t3 = t2 * t;
    // At t = 0.5 the weights are -1/16, 9/16, 9/16 and -1/16, so the outer points bend the segment
    // and the value can leave the range between p1 and p2.
    return p1 + t * (0.5f * p2 - 0.5f * p0) + t2 * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3)
         + t3 * (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3);
}

float DriveReductionCurves::curveReduction (const Curve& points, float d) noexcept
{
    constexpr int last = (int) std::tuple_size_v<Curve> - 1;

    if (d <= points[0].drive)
        return points[0].reduction;
    if (d >= points[last].drive)
        return points[last].reduction;

    for (int i = 0; i < last; ++i)
    {
        const auto& a = points[(size_t) i];
        const auto& b = points[(size_t) i + 1];

        // Both ends are inclusive and the earlier segment wins. With drives in ascending order,
        // two points at the same drive therefore never lead to a division by zero: the segment
        // before them, or the end test above, has already taken d.
        if (a.drive <= d && d <= b.drive)
        {
            const auto t = (d - a.drive) / (b.drive - a.drive);
            // The end segments have no neighbour on one side, so the end point stands in for it: i
            // = 0 uses point 0 as p0, and i = 4 uses point 5 as p3.
            const auto p0 = points[(size_t) std::max (0, i - 1)].reduction;
            const auto p3 = points[(size_t) std::min (last, i + 2)].reduction;
            return catmullRomInterpolate (t, p0, a.reduction, b.reduction, p3);
        }
    }

    // Between the end drives some segment holds d even if the points are out of order, so only a
    // NaN leads here.
    return 0.0f;
}

float DriveReductionCurves::mathReduction (int family, float d) noexcept
{
    switch (family)
    {
        case 1:  return simpleMath (d);
        case 2:  return standardMath (d);
        case 3:  return enhancedMath (d);
        default: return ixenPass1Math (d);
    }
}

DriveReductionCurves::Curve DriveReductionCurves::curveOf (int family, const MultibandParameterSnapshot& r) noexcept
{
    switch (family)
    {
        case 1:
            return makeCurve ({ &r.simplePoint0Drive, &r.simplePoint0Reduction, &r.simplePoint1Drive, &r.simplePoint1Reduction,
                                &r.simplePoint2Drive, &r.simplePoint2Reduction, &r.simplePoint3Drive, &r.simplePoint3Reduction,
                                &r.simplePoint4Drive, &r.simplePoint4Reduction, &r.simplePoint5Drive, &r.simplePoint5Reduction });
        case 2:
            return makeCurve ({ &r.standardPoint0Drive, &r.standardPoint0Reduction, &r.standardPoint1Drive, &r.standardPoint1Reduction,
                                &r.standardPoint2Drive, &r.standardPoint2Reduction, &r.standardPoint3Drive, &r.standardPoint3Reduction,
                                &r.standardPoint4Drive, &r.standardPoint4Reduction, &r.standardPoint5Drive, &r.standardPoint5Reduction });
        case 3:
            return makeCurve ({ &r.enhancedPoint0Drive, &r.enhancedPoint0Reduction, &r.enhancedPoint1Drive, &r.enhancedPoint1Reduction,
                                &r.enhancedPoint2Drive, &r.enhancedPoint2Reduction, &r.enhancedPoint3Drive, &r.enhancedPoint3Reduction,
                                &r.enhancedPoint4Drive, &r.enhancedPoint4Reduction, &r.enhancedPoint5Drive, &r.enhancedPoint5Reduction });
        default:
            return makeCurve ({ &r.ixenPass1Point0Drive, &r.ixenPass1Point0Reduction, &r.ixenPass1Point1Drive, &r.ixenPass1Point1Reduction,
                                &r.ixenPass1Point2Drive, &r.ixenPass1Point2Reduction, &r.ixenPass1Point3Drive, &r.ixenPass1Point3Reduction,
                                &r.ixenPass1Point4Drive, &r.ixenPass1Point4Reduction, &r.ixenPass1Point5Drive, &r.ixenPass1Point5Reduction });
    }
}

float DriveReductionCurves::reductionFor (int family, float d, bool useMath, const MultibandParameterSnapshot& record) noexcept
{
    family = family >= 1 && family <= 3 ? family : 0;
    // The points are loaded only on the curve route; the formulas read nothing from the record.
    return useMath ? mathReduction (family, d) : curveReduction (curveOf (family, record), d);
}

float DriveReductionCurves::calculateIxenPass1ReductionRealtime (float d, bool useMath, const MultibandParameterSnapshot& record) noexcept
{
    return reductionFor (0, d, useMath, record);
}

float DriveReductionCurves::calculateSimpleReductionRealtime (float d, bool useMath, const MultibandParameterSnapshot& record) noexcept
{
    return reductionFor (1, d, useMath, record);
}

float DriveReductionCurves::calculateStandardReductionRealtime (float d, bool useMath, const MultibandParameterSnapshot& record) noexcept
{
    return reductionFor (2, d, useMath, record);
}

float DriveReductionCurves::calculateEnhancedReductionRealtime (float d, bool useMath, const MultibandParameterSnapshot& record) noexcept
{
    return reductionFor (3, d, useMath, record);
}

float DriveReductionCurves::driveToDecibels (float drive) noexcept
{
    // The test keeps zero, negative and NaN drives away from the logarithm. A drive of 0.5 gives
    // about -6 dB, and 0.000001 would give -120 but is held at -100.
    return drive > 0.0f ? std::max (20.0f * std::log10 (drive), -100.0f) : -100.0f;
}
