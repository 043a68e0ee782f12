#include "processor/visualisation/IXENVisualizationEngine.h"
#include "ui/backgrounds/HexagonalGridBackgroundTesk.h"

#include <gtest/gtest.h>

namespace
{
struct LevelCase
{
    const char* name;
    float inputDb, reductionDb;
    float levelGlow, reductionGlow, reductionAmount;
};

class HexagonalGridBackgroundTeskLevels : public ::testing::TestWithParam<LevelCase> {};

// Held steady long enough for the smoothing to settle.
TEST_P (HexagonalGridBackgroundTeskLevels, SteadyLevelsGiveTheirFlareStrengths)
{
    const auto& c = GetParam();
    IXENVisualization::MeterSnapshot snapshot;
    snapshot.inputRmsL = snapshot.inputRmsR = c.inputDb;
    snapshot.gainReductionPeakL = snapshot.gainReductionPeakR = c.reductionDb;
    snapshot.valid = true;

    HexagonalGridBackgroundTesk style (true);
    style.levelSnapshot = &snapshot;

    for (int paint = 0; paint < 200; ++paint)
        style.updateLevels();

    EXPECT_NEAR (style.getLevelGlow(), c.levelGlow, 1e-3f);
    EXPECT_NEAR (style.getReductionGlow(), c.reductionGlow, 1e-3f);
    EXPECT_NEAR (style.getReductionAmount(), c.reductionAmount, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P (Levels, HexagonalGridBackgroundTeskLevels, ::testing::Values (
    LevelCase { "quiet_no_reduction", -30.0f, 0.0f, 0.1f, 0.0f, 0.0f },
    LevelCase { "minus_13_db", -13.0f, 0.0f, 0.25f, 0.0f, 0.0f },
    LevelCase { "loud_six_db_reduction", -3.0f, 6.0f, 0.4f, 0.2f, 0.5f },
    LevelCase { "heavy_reduction_caps", -6.0f, 20.0f, 0.4f, 0.3f, 1.0f }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST (HexagonalGridBackgroundTesk, RisingLevelsFollowQuicklyAndAnInvalidSnapshotChangesNothing)
{
    IXENVisualization::MeterSnapshot snapshot;
    snapshot.inputRmsL = snapshot.inputRmsR = -10.0f;
    HexagonalGridBackgroundTesk style (true);
    style.levelSnapshot = &snapshot;

    style.updateLevels();
    EXPECT_EQ (style.getLevelGlow(), 0.0f); // not valid yet: no flares

    snapshot.valid = true;
    for (int paint = 0; paint < 13; ++paint)
        style.updateLevels();

    // Within 1 dB of -10 dB after 13 paints: the glow is within 0.3 / 14 of its -10 dB value.
    EXPECT_NEAR (style.getLevelGlow(), (-10.0f + 20.0f) * 0.3f / 14.0f + 0.1f, 0.3f / 14.0f);
}
} // namespace
