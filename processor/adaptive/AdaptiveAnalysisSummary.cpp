/*
 * Folds each finished pass into running means without storing the passes: both curves are
 * resampled to a fixed number of points, so passes of different lengths can be averaged point by
 * point.
 */
#include "processor/adaptive/AdaptiveAnalysisSummary.h"

#include <algorithm>

namespace
{
// Point i of numPoints spread evenly over the first count values, linearly interpolated.
float resampled (const std::array<float, PassScratchBuffer::capacity>& curve, int count, int i) noexcept
{
    if (count == 1)
        return curve[0];

    const auto position = (double) i * (double) (count - 1) / (double) (AdaptiveAnalysisSummary::numPoints - 1);
    const auto below = std::min ((int) position, count - 1);
    // At the last point both indices are count - 1, so nothing beyond the filled values is read.
    const auto above = std::min (below + 1, count - 1);
    const auto fraction = (float) (position - below);
    return curve[(size_t) below] + (curve[(size_t) above] - curve[(size_t) below]) * fraction;
}
} // namespace

void AdaptiveAnalysisSummary::foldInPass (const PassScratchBuffer& pass) noexcept
{
    const auto count = std::min ((int) pass.count, PassScratchBuffer::capacity);
    // An empty pass changes neither the means nor their weights.
    if (count < 1)
        return;

    // With three passes already in, keep is 0.75 and add 0.25; the first pass gets 0 and 1.
    const auto keep = (float) passCount / (float) (passCount + 1);
    const auto add = 1.0f / (float) (passCount + 1);

    for (int i = 0; i < numPoints; ++i)
    {
        meanDriveCurve[(size_t) i] = meanDriveCurve[(size_t) i] * keep + resampled (pass.driveCurve, count, i) * add;
        meanAccelerationCurve[(size_t) i] = meanAccelerationCurve[(size_t) i] * keep
                                          + resampled (pass.accelerationCurve, count, i) * add;
    }

    meanFinalDriveDb = meanFinalDriveDb * keep + pass.finalDriveDb * add;
    // Raised last, since the weights above need the count before this pass.
    ++passCount;
}
