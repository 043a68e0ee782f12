#include "processor/adaptive/AdaptiveAnalysisSummary.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int last = AdaptiveAnalysisSummary::numPoints - 1;

std::unique_ptr<PassScratchBuffer> makePass (std::initializer_list<float> drives, float finalDriveDb)
{
    auto pass = std::make_unique<PassScratchBuffer>();
    for (auto drive : drives)
        pass->append (drive, -drive);
    pass->finalDriveDb = finalDriveDb;
    return pass;
}
} // namespace

TEST (AdaptiveAnalysisSummary, AnEmptyPassChangesNothing)
{
    AdaptiveAnalysisSummary summary;
    summary.foldInPass (*makePass ({}, 7.0f));
    EXPECT_EQ (summary.getPassCount(), 0);
    EXPECT_EQ (summary.getMeanFinalDriveDb(), 0.0f);
}

TEST (AdaptiveAnalysisSummary, CurvesAreResampledOverTheWholePass)
{
    AdaptiveAnalysisSummary single;
    single.foldInPass (*makePass ({ 3.0f }, 3.0f));
    for (auto value : single.getMeanDriveCurve())
        ASSERT_EQ (value, 3.0f) << "one point is a constant curve";

    AdaptiveAnalysisSummary ramp;
    ramp.foldInPass (*makePass ({ 0.0f, 1.0f, 2.0f }, 2.0f));
    const auto& drive = ramp.getMeanDriveCurve();
    for (int i = 0; i <= last; ++i)
        ASSERT_NEAR (drive[(size_t) i], 2.0f * (float) i / (float) last, 1.0e-5f) << "point " << i;
    EXPECT_EQ (ramp.getMeanAccelerationCurve()[(size_t) last], -2.0f);
}

TEST (AdaptiveAnalysisSummary, PassesFoldIntoRunningMeans)
{
    AdaptiveAnalysisSummary summary;
    summary.foldInPass (*makePass ({ 2.0f, 2.0f }, 2.0f));
    summary.foldInPass (*makePass ({ 4.0f }, 4.0f));
    summary.foldInPass (*makePass ({ 6.0f, 6.0f, 6.0f }, 9.0f));

    EXPECT_EQ (summary.getPassCount(), 3);
    EXPECT_NEAR (summary.getMeanDriveCurve()[100], 4.0f, 1.0e-5f);
    EXPECT_NEAR (summary.getMeanAccelerationCurve()[0], -4.0f, 1.0e-5f);
    EXPECT_NEAR (summary.getMeanFinalDriveDb(), 5.0f, 1.0e-5f);
}

TEST (AdaptiveAnalysisSummary, ACountBeyondTheCapacityReadsOnlyTheStoredPoints)
{
    auto pass = makePass ({ 1.0f }, 1.0f);
    pass->driveCurve.fill (1.0f);
    pass->count = PassScratchBuffer::capacity + 500;

    AdaptiveAnalysisSummary summary;
    summary.foldInPass (*pass);
    EXPECT_EQ (summary.getMeanDriveCurve()[(size_t) last], 1.0f);
}
