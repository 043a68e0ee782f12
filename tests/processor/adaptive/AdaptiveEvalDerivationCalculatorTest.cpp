/*
 * Replays hand-built capture frames through the derivation and checks the drive it arrives at.
 * Frames of several lanes sit interleaved in one list; derive picks those of the requested role
 * and reads either their RMS or their momentary levels. The ramp follows the config passed to
 * derive, while the config stored in the frames has no influence on the expected results.
 */
#include "processor/adaptive/AdaptiveEvalDerivationCalculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// 100 ms evaluations at 2.5 dB/s: 0.25 dB per ramp evaluation; a baseline of one evaluation.
AdaptiveEvalCaptureConfig quickConfig()
{
    AdaptiveEvalCaptureConfig config;
    config.evalIntervalMs = 100.0f;
    config.rampRateDbPerSec = 2.5f;
    config.baselineMs = 100.0f;
    config.maxDriveDb = 1.0f;
    return config;
}

AdaptiveEvalCaptureFrame frame (AdaptiveEvalCaptureRole role, float rmsInputDb, float momentaryInputLufs)
{
    AdaptiveEvalCaptureFrame f;
    f.sessionKind = (uint8_t) role;
    // Output equals input, so the difference between them stays 0 dB and the expected drives
    // follow from counting ramp steps alone.
    f.rmsInputDb = f.rmsOutputDb = rmsInputDb;
    f.momentaryInputLufs = f.momentaryOutputLufs = momentaryInputLufs;
    f.peak = 0.5f;
    f.config = quickConfig();
    return f;
}

void add (std::vector<AdaptiveEvalCaptureFrame>& frames, AdaptiveEvalCaptureRole role, int count, float rmsDb = -20.0f,
          float momentaryLufs = -20.0f)
{
    for (int i = 0; i < count; ++i)
        frames.push_back (frame (role, rmsDb, momentaryLufs));
}
} // namespace

struct ReplayCase
{
    const char* name;
    AdaptiveEvalCaptureRole role;
    AdaptiveEvalReplayLane lane;
    bool valid;
    float driveDb;
};

class AdaptiveEvalDerivationCalculatorReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P (AdaptiveEvalDerivationCalculatorReplay, ReplaysOnlyItsRoleAndLane)
{
    using Role = AdaptiveEvalCaptureRole;
    std::vector<AdaptiveEvalCaptureFrame> frames;
    add (frames, Role::laneA, 3);                   // one baseline evaluation, two ramp steps
    add (frames, Role::laneB, 2);                   // no baseline: two ramp steps
    add (frames, Role::laneA, 1, -100.0f, -20.0f);  // RMS silent: only the momentary replay steps
    add (frames, Role::laneB, 9);                   // reaches the 1 dB ceiling after two more, then stops

    const auto& c = GetParam();
    const auto result = AdaptiveEvalDerivationCalculator::derive (frames, c.role, c.lane, quickConfig(), 48000.0);

    EXPECT_EQ (result.valid, c.valid);
    EXPECT_FLOAT_EQ (result.driveDb, c.driveDb);
}

// Lane A by RMS takes 3 - 1 = 2 steps of 0.25 dB, hence 0.5; its fourth frame counts only for the
// momentary replay, hence 0.75. Lane B reaches 4 x 0.25 = 1.0 and its last seven frames change
// nothing.
INSTANTIATE_TEST_SUITE_P (Roles, AdaptiveEvalDerivationCalculatorReplay, ::testing::Values (
    ReplayCase { "lane_a_rms", AdaptiveEvalCaptureRole::laneA, AdaptiveEvalReplayLane::rms, true, 0.5f },
    ReplayCase { "lane_a_momentary", AdaptiveEvalCaptureRole::laneA, AdaptiveEvalReplayLane::momentary, true, 0.75f },
    ReplayCase { "lane_b_ramps_without_baseline_and_stops_at_hold", AdaptiveEvalCaptureRole::laneB, AdaptiveEvalReplayLane::rms, true, 1.0f },
    ReplayCase { "lane_c_without_frames_is_invalid", AdaptiveEvalCaptureRole::laneC, AdaptiveEvalReplayLane::momentary, false, 0.0f }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST (AdaptiveEvalDerivationCalculator, ReplaysWithTheGivenSettingsNotTheRecordedOnes)
{
    std::vector<AdaptiveEvalCaptureFrame> frames;
    add (frames, AdaptiveEvalCaptureRole::laneB, 6);

    auto config = quickConfig();
    // Lower than the 1 dB stored in the frames: two of the six steps reach 0.5 dB, whereas the
    // recorded ceiling would let the drive go on to 1 dB.
    config.maxDriveDb = 0.5f;
    config.grEngagementEvals = 0;   // taken as 1
    // A sample rate of 0 still has to give a valid result.
    const auto result = AdaptiveEvalDerivationCalculator::derive (frames, AdaptiveEvalCaptureRole::laneB,
                                                                  AdaptiveEvalReplayLane::rms, config, 0.0);
    EXPECT_TRUE (result.valid);
    EXPECT_FLOAT_EQ (result.driveDb, 0.5f);
}
