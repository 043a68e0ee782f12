#include "ChainTestSupport.h"

#include "processor/chain/MultibandStageOne.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace chaintest;

namespace
{
constexpr double laneRate = 48000.0;
constexpr int laneLength = 1472;

// The multiband lanes of every family as the chain prepares them, fed band samples and band thresholds
// directly (no crossover), so each lane's gain can be checked against its own band.
class MultibandLanesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ixenStage.reserve();
        ixenStage.setSampleRate (laneRate);
        stage.prepare (laneRate, 512, laneLength, laneLength, record);
        for (int family : { 0, 1, 2, 3 })
            stage.setLaneRingLength (family, laneLength);
        stage.standardLanes.setSmoothingCoefficients (StandardLimiterFamily::smoothingLowPass (0.0f, (float) laneRate));
    }

    PassResult run (int family, const MultibandInputs& inputs, float link, bool maxFilterOn, bool spreadOn, int frames = 6000)
    {
        const auto timing = MultibandTimingParameters::calculate (1.0f, 100.0f, 0.0f, 0.0f, record, laneRate);
        PassResult result;

        switch (family)
        {
            case 1:
            {
                const SimpleMultibandLanes::Settings s { { 1.0f, 0.0f, 0.001f, 0.1f, link }, 48, true };
                for (int i = 0; i < frames; ++i)
                    result = stage.simpleLanes.process (inputs, s, timing, spreadOn);
                break;
            }
            case 2:
            {
                const StandardLimiterFamily::Settings s { 1.0f, link, 0.999f, 1.0f, 100.0f, 48,
                                                          StandardLimiterFamily::CrestSource::postInput, maxFilterOn, false, false, true };
                stage.standardLanes.setTiming (timing, spreadOn);
                for (int i = 0; i < frames; ++i)
                    result = stage.standardLanes.process (inputs, s, timing, spreadOn);
                break;
            }
            case 3:
            {
                const EnhancedLimiterFamily::Settings s { 1.0f, link, 1.0f, 0.5f, 1.0f, 100.0f, 48, maxFilterOn, 40, 14, 30, true };
                stage.enhancedLanes.setTiming (timing, spreadOn);
                for (int i = 0; i < frames; ++i)
                    result = stage.enhancedLanes.process (inputs, s, spreadOn);
                break;
            }
            default:
            {
                const IxenPassOneFamily::Settings s { 1.0f, link, 1.0f, 100.0f, 48, false, maxFilterOn, true };
                stage.ixenLanes.setTiming (timing, spreadOn);
                for (int i = 0; i < frames; ++i)
                    result = stage.ixenLanes.process (inputs, s, spreadOn, ixenStage.warmupCounter);
                break;
            }
        }

        return result;
    }

    // Every lane at 0.1 against thresholds of 1, one lane at `level`.
    static MultibandInputs oneLoudLane (int lane, float level)
    {
        MultibandInputs inputs;
        for (auto& band : inputs.bandSamples)
            band = { 0.1f, -0.1f };
        inputs.bandSamples[(size_t) lane / 2][(size_t) lane % 2] = level;
        inputs.bandThresholds = { 1.0f, 1.0f, 1.0f, 1.0f };
        return inputs;
    }

    MultibandParameterSnapshot record;
    IxenSlidingMaxBank bank;
    IxenPassOneFamily ixenStage { bank, DetectionMode::live };
    MultibandStageOne stage { bank, DetectionMode::live, ixenStage };
};

struct LaneCase
{
    const char* name;
    int family;
    float link;
};

class MultibandLanesGains : public MultibandLanesTest, public ::testing::WithParamInterface<LaneCase> {};
} // namespace

// A steady level of twice the band threshold in one lane settles that lane at half gain; the link pulls the
// other channel of the same band down with it, and every other band stays open.
TEST_P (MultibandLanesGains, OnlyTheLoudLaneAndItsLinkedPartnerAreReduced)
{
    const auto& c = GetParam();
    constexpr int loudLane = 2 * 2 + 1;   // band 2, right
    const auto result = run (c.family, oneLoudLane (loudLane, 2.0f), c.link, false, false);

    for (int lane = 0; lane < 8; ++lane)
    {
        const auto band = lane / 2, channel = lane % 2;
        auto expected = 1.0f;
        if (lane == loudLane)
            expected = 0.5f;
        else if (band == 2)
            expected = c.link > 0.0f ? (c.family == 1 ? 0.5f + 0.5f * (1.0f - c.link) : std::min (1.0f, 1.0f / (2.0f * c.link))) : 1.0f;

        EXPECT_NEAR (result.gain (band, channel), expected, 0.01f) << c.name << " lane " << lane;
    }
}

INSTANTIATE_TEST_SUITE_P (Families, MultibandLanesGains, ::testing::Values (
    LaneCase { "ixen_unlinked", 0, 0.0f },
    LaneCase { "ixen_linked", 0, 1.0f },
    LaneCase { "simple_unlinked", 1, 0.0f },
    LaneCase { "simple_half_linked", 1, 0.5f },
    LaneCase { "standard_unlinked", 2, 0.0f },
    LaneCase { "standard_linked", 2, 1.0f },
    LaneCase { "enhanced_unlinked", 3, 0.0f },
    LaneCase { "enhanced_half_linked", 3, 0.5f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// With the peak filters in use and the spread off, each channel's filter takes the four bands of that
// channel in turn, so one loud band reaches every band of its channel; with the spread on each lane has its own.
TEST_F (MultibandLanesTest, IxenChannelFilterSpansTheBandsOnlyWithoutTheSpread)
{
    stage.ixenLanes.setUpMaxFilters (64, 48);
    auto shared = run (0, oneLoudLane (6, 2.0f), 0.0f, true, false);
    for (int band = 0; band < 4; ++band)
    {
        EXPECT_NEAR (shared.gain (band, 0), 0.5f, 0.01f) << "left band " << band;
        EXPECT_NEAR (shared.gain (band, 1), 1.0f, 1.0e-6f) << "right band " << band;
    }

    stage.resetState();
    stage.ixenLanes.setUpMaxFilters (64, 48);
    auto own = run (0, oneLoudLane (6, 2.0f), 0.0f, true, true);
    EXPECT_NEAR (own.gain (3, 0), 0.5f, 0.01f);
    for (int band = 0; band < 3; ++band)
        EXPECT_NEAR (own.gain (band, 0), 1.0f, 1.0e-6f) << "left band " << band;
}

TEST_F (MultibandLanesTest, StandardTreatsAVanishingBandThresholdAsAHugeScale)
{
    auto inputs = oneLoudLane (0, 0.001f);
    inputs.bandThresholds[0] = 0.0f;
    const auto result = run (2, inputs, 0.0f, false, false);
    EXPECT_NEAR (result.gain (0, 0), 1.0f / 1000.0f, 1.0e-4f);   // 0.001 x 1,000,000
    EXPECT_NEAR (result.gain (1, 0), 1.0f, 1.0e-6f);
}

TEST_F (MultibandLanesTest, SimpleWithoutLookaheadTakesTheSignedSampleMagnitude)
{
    const auto timing = MultibandTimingParameters::calculate (1.0f, 100.0f, 0.0f, 0.0f, record, laneRate);
    const SimpleMultibandLanes::Settings s { { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 1, false };
    PassResult result;
    for (int i = 0; i < 4000; ++i)
        result = stage.simpleLanes.process (oneLoudLane (3, -4.0f), s, timing, false);
    EXPECT_NEAR (result.gain (1, 1), 0.25f, 1.0e-3f);
    EXPECT_NEAR (result.gain (1, 0), 1.0f, 1.0e-6f);
}

TEST_F (MultibandLanesTest, SimpleLookaheadHoldsAPeakForTheWholeWindow)
{
    const auto timing = MultibandTimingParameters::calculate (0.0f, 0.0f, 0.0f, 0.0f, record, laneRate);   // instant
    const SimpleMultibandLanes::Settings s { { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 10, true };

    auto quiet = oneLoudLane (0, 0.1f);
    stage.simpleLanes.process (oneLoudLane (0, 4.0f), s, timing, false);

    // The spike stays in the window for the look-ahead plus the current sample: 11 frames in all.
    for (int i = 1; i <= 12; ++i)
    {
        const auto gain = stage.simpleLanes.process (quiet, s, timing, false).gain (0, 0);
        if (i <= 10)
            EXPECT_NEAR (gain, 0.25f, 1.0e-5f) << "frame " << i;
        else
            EXPECT_NEAR (gain, 1.0f, 1.0e-5f) << "frame " << i;
    }
}

TEST_F (MultibandLanesTest, ResetStateReopensEveryLane)
{
    for (int family = 0; family < 4; ++family)
    {
        run (family, oneLoudLane (0, 3.0f), 0.0f, false, false, 2000);
        stage.resetState();
        ixenStage.warmupCounter = 0;
        const auto result = run (family, oneLoudLane (0, 0.1f), 0.0f, false, false, 1);
        for (int lane = 0; lane < 8; ++lane)
            EXPECT_EQ (result.gain (lane / 2, lane % 2), 1.0f) << "family " << family << " lane " << lane;
    }
}
