/*
 * Checks how MultibandInputStage turns a stereo frame into four bands, each with its own samples,
 * level, tone weight and threshold. Expected values are worked out by hand: a drive less its
 * reduction gives a net drive, the threshold over that net drive gives a base threshold, and each
 * band scales the base by its weight and its share of the level. The fixture switches the tone on
 * and feeds single frames, whose state carries from one call to the next, so several tests depend
 * on the number and order of calls. The last tests drive the block path, where setOperatingPoint
 * and beginFrames come before the nextFrame calls, and compare it with the frame path or with its
 * own last frame.
 */
#include "ChainTestSupport.h"

#include "processor/chain/DriveReductionCurves.h"
#include "processor/chain/MultibandInputStage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

using namespace chaintest;

namespace
{
// One row of the weight table: a balance between -1 and 1 and the weights expected for bands 0 to
// 3. The name becomes part of the test's name, where googletest takes letters, digits and
// underscores, hence p0_15 for 0.15 and m0_15 for -0.15.
struct WeightCase
{
    const char* name;
    float balance;
    std::array<float, 4> weights;
};

class MultibandInputStageToneWeights : public ::testing::TestWithParam<WeightCase> {};
} // namespace

TEST_P (MultibandInputStageToneWeights, WeightsPerBand)
{
    const auto& c = GetParam();
    const auto w = MultibandInputStage::calculateToneWeights (c.balance);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (w[k], c.weights[k], 2.0e-5f) << c.name << " band " << k;
}

// The weights are linear pieces that break at 0.3 and 0.6 on either side. Upwards, band 1 climbs
// by 4 per unit to 2.2 at 0.3, then by 0.5 over the next 0.3, so 0.45 gives 2.2 + 0.25 = 2.45.
// Downwards, each piece starts again from 1: band 0 at -0.45 is halfway through the second piece
// and gives 1 + 1.3 x 0.5 = 1.65.
INSTANTIATE_TEST_SUITE_P (Table, MultibandInputStageToneWeights, ::testing::Values (
    WeightCase { "centre", 0.0f, { 1.0f, 1.0f, 1.0f, 1.0f } },
    WeightCase { "p0_15", 0.15f, { 1.0f, 1.6f, 1.5f, 1.0f } },
    WeightCase { "p0_3", 0.3f, { 1.0f, 2.2f, 2.0f, 1.0f } },
    WeightCase { "p0_45", 0.45f, { 1.0f, 2.45f, 2.15f, 1.75f } },
    WeightCase { "p0_6", 0.6f, { 1.0f, 2.7f, 2.3f, 2.5f } },
    WeightCase { "p0_8", 0.8f, { 1.0f, 3.0f, 2.4f, 3.0f } },          // 3.1 and 3.0 clamped to 3
    WeightCase { "p1_clamped", 1.0f, { 1.0f, 3.0f, 2.5f, 3.0f } },    // 3.5 and 3.5 clamped to 3
    WeightCase { "m0_15", -0.15f, { 1.13f, 1.21f, 0.95f, 0.9f } },
    WeightCase { "m0_2999", -0.2999f, { 1.0f + 0.26f * 0.2999f / 0.3f, 1.0f + 0.42f * 0.2999f / 0.3f, 1.0f - 0.1f * 0.2999f / 0.3f,
                                       1.0f - 0.2f * 0.2999f / 0.3f } },
    WeightCase { "m0_3_restarts_at_one", -0.3f, { 1.0f, 1.0f, 1.0f, 1.0f } },
    WeightCase { "m0_31", -0.31f, { 1.0f + 1.3f / 30.0f, 1.0f + 1.36f / 30.0f, 1.0f - 0.2f / 30.0f, 1.0f - 0.3f / 30.0f } },
    WeightCase { "m0_45", -0.45f, { 1.65f, 1.68f, 0.9f, 0.85f } },
    WeightCase { "m0_6_restarts_at_one", -0.6f, { 1.0f, 1.0f, 1.0f, 1.0f } },
    WeightCase { "m1", -1.0f, { 2.68f, 1.16f, 0.6f, 0.4f } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Covers the positive side alone, because the negative pieces jump on purpose in the table: band 0
// is near 1.26 at -0.2999 and back at 1 at -0.3.
TEST (MultibandInputStage, PositiveToneWeightsAreContinuousAtTheirBreakPoints)
{
    for (const auto b : { 0.3f, 0.6f })
    {
        const auto below = MultibandInputStage::calculateToneWeights (b);
        // The next representable float above the break falls in the following piece, so any step
        // between the two pieces shows up undiluted by their slopes.
        const auto above = MultibandInputStage::calculateToneWeights (std::nextafter (b, 1.0f));
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR (below[k], above[k], 1.0e-5f) << b << " band " << k;
    }
}

//==============================================================================
namespace
{
class MultibandInputStageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stage.prepare (48000.0, 512);
        // Without the tone switched on, every frame would come back as the neutral record and the
        // tests below would have nothing to measure.
        setRecordValue (record, "tone", 1.0f);
    }

    // The record is handed over again on every call, so a value changed with setRecordValue
    // between two frames takes effect on the next one. The defaults leave balance and reduction
    // scale neutral and pick family 0 with its formula.
    MultibandInputs frame (float left, float right, float threshold, float drive, float balance = 0.0f,
                           float reductionScale = 0.0f, int family = 0, bool useMath = true)
    {
        const float sample[] { left, right };
        return stage.prepareMultibandInputs (sample, threshold, drive, balance, reductionScale, family, useMath, record);
    }

    MultibandInputStage stage;
    MultibandParameterSnapshot record;
};
} // namespace

// Drive, balance and reduction scale are all set away from neutral here, so a band threshold of
// exactly 0.5 shows that none of them is applied while the tone is off. The levels are 0 and no
// operating point is published.
TEST_F (MultibandInputStageTest, ToneOffGivesTheNeutralRecordForEveryFamily)
{
    setRecordValue (record, "tone", 0.0f);

    for (int family = 0; family < 4; ++family)
    {
        const auto inputs = frame (0.7f, -0.2f, 0.5f, 2.0f, 0.48f, 1.0f, family);
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ (inputs.bandSamples[k][0], 0.7f);
            EXPECT_EQ (inputs.bandSamples[k][1], -0.2f);
            EXPECT_EQ (inputs.bandThresholds[k], 0.5f);
            EXPECT_EQ (inputs.toneWeights[k], 1.0f);
            EXPECT_EQ (inputs.bandLevels[k], 0.0f);
        }
        EXPECT_EQ (inputs.totalLevel, 0.0f);
    }

    EXPECT_EQ (stage.getWarmupState(), ToneStartUp::idle);
    EXPECT_FALSE (stage.getOperatingPoint().valid);
}

TEST_F (MultibandInputStageTest, SilenceSharesTheLevelEquallyAndSetsThresholdsFromTheNetDrive)
{
    // Drive 0 dB with the IXEN formula: no reduction, net drive 1; scale 0.5 raises the base by 7.5 %.
    const auto balance = 0.45f;
    // Each silent band still reports a level of 1e-6, so the shares stay defined at a quarter each
    // instead of becoming 0 / 0. A quarter gives the factor 0.8 + 0.4 x 0.25 = 0.9 used below;
    // with the base of 0.5375, band 0 ends at 0.9 x 0.98 x 0.5375, about 0.474.
    const auto inputs = frame (0.0f, 0.0f, 0.5f, 1.0f, balance, 0.5f);
    const auto weights = MultibandInputStage::calculateToneWeights (balance);
    const auto base = 0.5f * (1.0f + 0.15f * 0.5f);

    EXPECT_NEAR (inputs.totalLevel, 4.0e-6f, 1.0e-12f);
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (inputs.bandLevels[k], 1.0e-6f);
        EXPECT_NEAR (inputs.bandThresholds[k], 0.9f * 0.98f * base * weights[k], 1.0e-6f) << "band " << k;
        EXPECT_EQ (inputs.toneWeights[k], weights[k]);
        EXPECT_EQ (stage.getBandThreshold ((int) k), inputs.bandThresholds[k]);
    }

    EXPECT_NEAR (stage.getNetDrive(), 1.0f, 1.0e-6f);
    EXPECT_NEAR (stage.getBaseThreshold(), base, 1.0e-6f);
}

struct NetDriveCase
{
    const char* name;
    float drive, reductionScale;
    int family;
    // True takes the reduction from the family's formula, false from the curve points stored in
    // the record.
    bool useMath;
    float curveReduction;   // every point of the family's curve, when the curve is used
    float expectedNetDrive;
    // What the reduction scale multiplies the base threshold by, 1 when the scale is 0.
    float expectedScaleFactor;
};

// Adds WithParamInterface to the existing fixture; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class MultibandInputStageNetDrive : public MultibandInputStageTest, public ::testing::WithParamInterface<NetDriveCase> {};

TEST_P (MultibandInputStageNetDrive, BaseThresholdIsTheThresholdOverTheNetDrive)
{
    const auto& c = GetParam();
    // All six points of every family get the same reduction, so the curve reads the same at any
    // drive. The formula rows leave the curves at 0: had the curve been read by mistake, the 20 dB
    // row would give a net drive of 10 rather than about 3.2.
    for (const auto* prefix : { "ixenPass1", "simple", "standard", "enhanced" })
        for (int p = 0; p < 6; ++p)
            setRecordValue (record, juce::String (prefix) + "Point" + juce::String (p) + "Reduction", c.curveReduction);

    frame (0.0f, 0.0f, 0.25f, c.drive, 0.0f, c.reductionScale, c.family, c.useMath);
    EXPECT_NEAR (stage.getNetDrive(), c.expectedNetDrive, 1.0e-5f) << c.name;
    // The tolerance grows with the expected base, which runs from 0.075 to 250 over the table: a
    // net drive at the 0.001 floor gives 0.25 / 0.001 = 250.
    EXPECT_NEAR (stage.getBaseThreshold(), 0.25f / c.expectedNetDrive * c.expectedScaleFactor, 1.0e-3f * 0.25f / c.expectedNetDrive) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Table, MultibandInputStageNetDrive, ::testing::Values (
    NetDriveCase { "no_drive_floors_at_0_001", 0.0f, 0.0f, 0, true, 0.0f, 0.001f, 1.0f },
    NetDriveCase { "math_ixen_20_db", 10.0f, 0.0f, 0, true, 0.0f, 10.0f * (1.0f - 0.82f * (1.0f - std::exp (-0.121f * 14.58f))), 1.0f },
    NetDriveCase { "math_enhanced_negative_reduction_raises", 1.0f, 0.0f, 3, true, 0.0f, 1.07f, 1.0f },
    NetDriveCase { "curve_reduction_above_one_floors", 4.0f, 0.0f, 2, false, 1.5f, 0.001f, 1.0f },
    NetDriveCase { "curve_reduction_half", 4.0f, 0.0f, 1, false, 0.5f, 2.0f, 1.0f },
    NetDriveCase { "negative_scale_uses_0_14", 1.0f, -5.0f, 0, true, 0.0f, 1.0f, 1.0f - 0.14f * 5.0f },
    NetDriveCase { "positive_scale_uses_0_15", 1.0f, 2.0f, 0, true, 0.0f, 1.0f, 1.0f + 0.15f * 2.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (MultibandInputStageTest, OperatingPointIsPublishedUntilInvalidated)
{
    // A drive of 10 is 20 dB, the value the published point must carry along with the family and
    // the reduction.
    frame (0.1f, 0.1f, 1.0f, 10.0f, 0.0f, 0.0f, 1, true);
    const auto point = stage.getOperatingPoint();
    EXPECT_TRUE (point.valid);
    EXPECT_EQ (point.family, 1);
    EXPECT_TRUE (point.useMath);
    EXPECT_NEAR (point.driveDb, 20.0f, 1.0e-5f);
    EXPECT_NEAR (point.reduction, DriveReductionCurves::mathReduction (1, point.driveDb), 1.0e-6f);

    stage.invalidateOperatingPoint();
    EXPECT_FALSE (stage.getOperatingPoint().valid);
}

TEST_F (MultibandInputStageTest, StartUpStateStepsThroughThreeFramesAndDropsWhenToneGoesOff)
{
    EXPECT_EQ (stage.getWarmupState(), ToneStartUp::idle);
    // One entry for each frame fed; running is listed twice to show that the state stays there.
    const ToneStartUp expected[] { ToneStartUp::firstFrame, ToneStartUp::secondFrame, ToneStartUp::running, ToneStartUp::running };
    for (const auto state : expected)
    {
        frame (0.1f, 0.1f, 1.0f, 1.0f);
        EXPECT_EQ (stage.getWarmupState(), state);
    }

    setRecordValue (record, "tone", 0.0f);
    frame (0.1f, 0.1f, 1.0f, 1.0f);
    EXPECT_EQ (stage.getWarmupState(), ToneStartUp::idle);
}

TEST_F (MultibandInputStageTest, TheLoudBandGetsTheLargestShareOfTheThreshold)
{
    // 9600 frames are 0.2 s, or twelve full cycles of 60 Hz, which lets the band levels build up
    // from the start.
    MultibandInputs inputs;
    for (int i = 0; i < 9600; ++i)
    {
        const auto x = 0.8f * (float) std::sin (2.0 * std::numbers::pi * 60.0 * i / 48000.0);
        inputs = frame (x, x, 0.5f, 1.0f);
    }

    // At balance 0 all the weights are 1, so the differences between the band thresholds come from
    // the shares alone. A band's factor runs from 0.8 with no share to 1.2 with all of the level.
    const auto weights = MultibandInputStage::calculateToneWeights (0.0f);
    auto shares = 0.0f;
    for (size_t k = 0; k < 4; ++k)
    {
        const auto share = inputs.bandLevels[k] / inputs.totalLevel;
        shares += share;
        EXPECT_NEAR (inputs.bandThresholds[k], (0.8f + 0.4f * share) * 0.98f * 0.5f * weights[k], 1.0e-6f);
    }

    EXPECT_NEAR (shares, 1.0f, 1.0e-5f);
    EXPECT_GT (inputs.bandThresholds[0], inputs.bandThresholds[1]);
    EXPECT_GT (inputs.bandThresholds[0], inputs.bandThresholds[3]);
}

TEST_F (MultibandInputStageTest, EachFamilySplitsWithItsOwnCrossover)
{
    MultibandInputStage fresh;
    fresh.prepare (48000.0, 512);

    // Leaves the IXEN family's crossover full of signal. If family 1 shared any of that state, the
    // comparison with the fresh stage would fail on the first samples.
    for (int i = 0; i < 500; ++i)
        frame (std::sin (0.1f * (float) i), 0.3f, 1.0f, 1.0f, 0.0f, 0.0f, 0);

    // The simple family's crossover has seen nothing yet: it starts from zero state.
    for (int i = 0; i < 50; ++i)
    {
        const auto x = i == 0 ? 1.0f : 0.0f;
        const float sample[] { x, x };
        const auto a = stage.prepareMultibandInputs (sample, 1.0f, 1.0f, 0.0f, 0.0f, 1, true, record);
        const auto b = fresh.prepareMultibandInputs (sample, 1.0f, 1.0f, 0.0f, 0.0f, 1, true, record);
        ASSERT_EQ (a.bandSamples, b.bandSamples) << "sample " << i;
    }
}

// The block path splits a few dozen frames ahead of the frame it gives; each frame must be, to the bit, what
// the frame path gives for the gained input, across the splits' boundaries, with a mono input, and while
// the caller overwrites each frame in place once it has been given (as the chain writes its output).
TEST_F (MultibandInputStageTest, FramesOfABlockAreTheFrameBySplitToTheBit)
{
    struct Case
    {
        const char* name;
        int frames;
        float gain, balance;
        bool mono;
    };

    // Comparing bit patterns tells -0 from +0, and accepts two equal NaN patterns, neither of
    // which == on floats would do.
    const auto bits = [] (float x) { return std::bit_cast<uint32_t> (x); };

    for (const auto& c : { Case { "one_frame", 1, 1.0f, 0.0f, false }, Case { "across_splits", 300, 1.6f, 0.45f, false },
                           Case { "split_sized", 128, 0.5f, -0.7f, false }, Case { "mono", 97, 2.0f, 0.2f, true } })
    {
        MultibandInputStage byFrame, byBlock;
        byFrame.prepare (48000.0, 512);
        byBlock.prepare (48000.0, 512);

        juce::AudioBuffer<float> block (2, c.frames), original (2, c.frames);
        for (int i = 0; i < c.frames; ++i)
        {
            // A spike of 3 on every fortieth frame, first at frame 3, puts sudden jumps at
            // changing places relative to the splits.
            block.setSample (0, i, 0.8f * std::sin (0.031f * (float) i) + (i % 40 == 3 ? 3.0f : 0.0f));
            block.setSample (1, i, c.mono ? 0.0f : 0.6f * std::sin (0.47f * (float) i));
        }
        original.makeCopyOf (block);

        for (int pass = 0; pass < 2; ++pass)   // the second pass starts from the state the first left
        {
            // Both stages get the same operating point before the block begins; the balance is not
            // part of it and goes to beginFrames and splitFrame instead. The second pass also
            // changes the family from 2 to 0.
            for (auto* each : { &byFrame, &byBlock })
                each->setOperatingPoint (0.5f, 1.4f, 0.3f, pass == 0 ? 2 : 0, true, record);

            // Only the block path applies the gain itself, and a null right pointer must give what
            // the frame path gives for a right channel of zeros.
            byBlock.beginFrames (block.getReadPointer (0), c.mono ? nullptr : block.getReadPointer (1), c.gain, c.frames, c.balance);

            for (int i = 0; i < c.frames; ++i)
            {
                // Reads from the untouched copy, since the block's own frames are overwritten as
                // the loop goes on.
                const float sample[] { original.getSample (0, i) * c.gain, original.getSample (1, i) * c.gain };
                const auto expected = byFrame.splitFrame (sample, c.balance);
                const auto actual = byBlock.nextFrame();

                // Any later read of a frame already given would bring -9 into the split and break
                // the comparison, while frames not yet given must still hold their input when the
                // stage reaches them.
                block.setSample (0, i, -9.0f);   // the frame is taken: the caller may reuse it
                block.setSample (1, i, -9.0f);

                ASSERT_EQ (byBlock.getWarmupState(), byFrame.getWarmupState()) << c.name << " frame " << i;
                ASSERT_EQ (bits (actual.totalLevel), bits (expected.totalLevel)) << c.name << " frame " << i;

                for (size_t k = 0; k < 4; ++k)
                {
                    ASSERT_EQ (bits (actual.bandSamples[k][0]), bits (expected.bandSamples[k][0])) << c.name << " frame " << i;
                    ASSERT_EQ (bits (actual.bandSamples[k][1]), bits (expected.bandSamples[k][1])) << c.name << " frame " << i;
                    ASSERT_EQ (bits (actual.bandThresholds[k]), bits (expected.bandThresholds[k])) << c.name << " frame " << i;
                    ASSERT_EQ (bits (actual.bandLevels[k]), bits (expected.bandLevels[k])) << c.name << " frame " << i;
                    ASSERT_EQ (bits (actual.toneWeights[k]), bits (expected.toneWeights[k])) << c.name << " frame " << i;
                }
            }

            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ (byBlock.getBandThreshold ((int) k), byFrame.getBandThreshold ((int) k)) << c.name;

            // The block now holds nothing but -9, so the input is put back for the second pass.
            block.makeCopyOf (original);
        }
    }
}

// Asked for more frames than beginFrames announced, the block path gives the last one again instead of
// reading past the block.
TEST_F (MultibandInputStageTest, FramesPastTheAnnouncedBlockRepeatTheLastOne)
{
    const float left[] { 0.5f, -0.25f, 0.75f };
    stage.setOperatingPoint (0.5f, 1.0f, 0.0f, 0, true, record);
    stage.beginFrames (left, nullptr, 1.0f, 3, 0.0f);

    MultibandInputs last;
    for (int i = 0; i < 3; ++i)
        last = stage.nextFrame();

    // Far more calls than the three announced frames, so a read that ran on through the array
    // would not pass by luck on a neighbouring value.
    for (int extra = 0; extra < 100; ++extra)
        ASSERT_EQ (stage.nextFrame().bandSamples, last.bandSamples);
}
