#pragma once

#include <array>

class MultibandParameterSnapshot;

// Drive/reduction curves of the four limiter families: the more the limiter is driven, the more the
// multiband stage backs the drive off before it sets its band thresholds. The reduction r of a drive d (dB)
// comes either from a fixed formula per family (the math functions) or from the family's six user points,
// interpolated with a uniform Catmull-Rom spline. Negative reductions raise the net drive above the drive.
// Pure functions: evaluated per block on the audio thread, and by the curve editor for drawing.
class DriveReductionCurves
{
public:
    struct Point
    {
        float drive = 0.0f;       // dB
        float reduction = 0.0f;   // fraction
    };

    using Curve = std::array<Point, 6>;

    // Family numbers: 0 IXEN pass 1, 1 simple, 2 standard, 3 enhanced (any other value counts as 0).
    static float reductionFor (int family, float driveDb, bool useMathFunctions, const MultibandParameterSnapshot& record) noexcept;

    static float calculateIxenPass1ReductionRealtime (float driveDb, bool useMathFunctions, const MultibandParameterSnapshot& record) noexcept;
    static float calculateSimpleReductionRealtime (float driveDb, bool useMathFunctions, const MultibandParameterSnapshot& record) noexcept;
    static float calculateStandardReductionRealtime (float driveDb, bool useMathFunctions, const MultibandParameterSnapshot& record) noexcept;
    static float calculateEnhancedReductionRealtime (float driveDb, bool useMathFunctions, const MultibandParameterSnapshot& record) noexcept;

    static float mathReduction (int family, float driveDb) noexcept;

    // The six-point curve at d: the end values outside the points, else the Catmull-Rom value of the first
    // segment that holds d. Points are used in index order, not sorted.
    static float curveReduction (const Curve& points, float driveDb) noexcept;

    // The uniform Catmull-Rom value between p1 (t = 0) and p2 (t = 1).
    static float catmullRomInterpolate (float t, float p0, float p1, float p2, float p3) noexcept;

    static Curve curveOf (int family, const MultibandParameterSnapshot& record) noexcept;

    // A linear drive in dB as the multiband stage counts it: floored at -100 dB, -100 for 0 and below.
    static float driveToDecibels (float drive) noexcept;
};
