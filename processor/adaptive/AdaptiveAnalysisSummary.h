#pragma once

#include "processor/shadow/PassScratchBuffer.h"

#include <array>

// Running means over every completed analysis pass the leveling has folded in: each pass's drive and
// acceleration curves resampled to a fixed number of points, and its final drive. Audio thread only.
class AdaptiveAnalysisSummary
{
public:
    static constexpr int numPoints = 256;

    // A history with no points changes nothing.
    void foldInPass (const PassScratchBuffer& pass) noexcept;

    int getPassCount() const noexcept { return passCount; }
    const std::array<float, numPoints>& getMeanDriveCurve() const noexcept { return meanDriveCurve; }
    const std::array<float, numPoints>& getMeanAccelerationCurve() const noexcept { return meanAccelerationCurve; }
    float getMeanFinalDriveDb() const noexcept { return meanFinalDriveDb; }

private:
    std::array<float, numPoints> meanDriveCurve {};
    std::array<float, numPoints> meanAccelerationCurve {};
    float meanFinalDriveDb = 0.0f;
    int passCount = 0;
};
