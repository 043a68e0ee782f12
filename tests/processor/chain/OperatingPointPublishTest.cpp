/*
 * Runs single blocks through a prepared processor and compares the operating point it publishes
 * with values worked out by hand. The table test sets the parameters, plants stale values,
 * processes a block and reads the fields back; the expected reduction follows from drive, family
 * and curve points, not from the level of the sine. The other two tests cover the published flag,
 * which a block without tone or with bypass clears and a chain running on its own leaves alone.
 */
#include "ChainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The live processor publishes the operating point of the multiband drive/reduction curve for the curve
// editors: the stage-1 type, the drive in dB, the curve's value there and whether the analytic function gave it.

using namespace chaintest;

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// Uniform Catmull-Rom between p1 and p2, written out for the expected values.
float catmullRom (float t, float p0, float p1, float p2, float p3)
{
    // Gives p1 at t = 0 and p2 at t = 1. At t = 0.5, the value the table uses, it reduces to (9 *
    // (p1 + p2) - p0 - p3) / 16; for -0.05, -0.57, -0.74, -0.45 that is -0.7056.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
                   + (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

struct PublishCase
{
    const char* name;
    int family;
    float driveDb;
    bool useMath;
    Settings settings;
    float expectedReduction;
};

class OperatingPointPublish : public ::testing::TestWithParam<PublishCase>
{
protected:
    void set (const juce::String& id, float plainValue)
    {
        // An unknown id fails the test and leaves this helper before the null pointer is used. The
        // parameter takes normalised values, hence the conversion of the plain one.
        auto* parameter = processor->getParameterTree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void processOneBlock()
    {
        auto buffer = makeSine (block, 48000.0, 440.0, -12.0f);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    static constexpr int block = 256;
    std::unique_ptr<IXENLimiterAudioProcessor> processor = makePreparedProcessor (48000.0, block);
};
} // namespace

TEST_P (OperatingPointPublish, ABlockWithToneOnPublishesThePointOfTheStageOneCurve)
{
    const auto& c = GetParam();
    set ("inputLevelingEnabled", 0.0f);
    set ("typeLimiter1Slot1", (float) c.family);
    set ("drive", c.driveDb);
    set ("useMathFunctions", c.useMath ? 1.0f : 0.0f);
    set ("tone", 1.0f);

    for (const auto& [id, value] : c.settings)
        set (id, value);

    // Stale values from before, which the block must overwrite.
    processor->driveCurveType = (c.family + 1) % 4;
    // Each planted value differs from what its case expects: the type is the next family, with 3
    // wrapping to 0, the flag is inverted, and 5.0 exceeds the largest expected reduction, 0.98.
    processor->driveCurveReduction = 5.0f;
    processor->driveCurveUsedMath = ! c.useMath;

    processOneBlock();

    EXPECT_TRUE (processor->driveCurvePublished.load());
    EXPECT_EQ (processor->driveCurveType.load(), c.family);
    EXPECT_NEAR (processor->driveCurveDriveDb.load(), c.driveDb, 1.0e-4f);
    EXPECT_NEAR (processor->driveCurveReduction.load(), c.expectedReduction, 1.0e-4f);
    EXPECT_EQ (processor->driveCurveUsedMath.load(), c.useMath);
}

// The end segments repeat their outer point as the missing neighbour, as in 0.34, 0.34, -0.21,
// -0.38. Outside the end drives nothing is interpolated: with the first drive moved to 3 dB, a
// drive of 2 dB gives 0.24.
INSTANTIATE_TEST_SUITE_P (Curves, OperatingPointPublish, ::testing::Values (
    // The analytic functions.
    PublishCase { "ixen_math", 0, 9.5f, true, {}, 0.82f * (1.0f - std::exp (-0.121f * (9.5f - 5.42f))) },
    PublishCase { "simple_math", 1, 8.5f, true, {}, 0.02f * 1.5f * 1.5f },
    PublishCase { "standard_math_negative", 2, 6.0f, true, {}, -0.13f * (10.0f - 6.0f) / 10.0f },
    PublishCase { "enhanced_math", 3, 12.0f, true, {}, 0.49f * std::pow (3.0f / 8.0f, 3.0f) - 0.49f },
    // The six default points.
    PublishCase { "standard_on_a_point", 2, 8.0f, false, {}, -0.57f },
    PublishCase { "standard_between_points", 2, 10.0f, false, {}, catmullRom (0.5f, -0.05f, -0.57f, -0.74f, -0.45f) },
    PublishCase { "simple_first_segment", 1, 2.0f, false, {}, catmullRom (0.5f, 0.34f, 0.34f, -0.21f, -0.38f) },
    PublishCase { "enhanced_last_segment", 3, 17.5f, false, {}, catmullRom (0.5f, 0.02f, 0.29f, 0.43f, 0.43f) },
    // The end drives come from their parameters.
    PublishCase { "ixen_below_a_moved_first_drive", 0, 2.0f, false, { { "ixenPass1Point0Drive", 3.0f } }, 0.24f },
    PublishCase { "ixen_above_a_moved_last_drive", 0, 19.0f, false, { { "ixenPass1Point5Drive", 18.0f } }, 0.68f },
    // Drive 0 dB lies on the first point.
    PublishCase { "enhanced_no_drive", 3, 0.0f, false, {}, 0.98f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (OperatingPointPublishing, ABlockWithoutToneOrWithTheChainBypassedClearsThePublishedFlag)
{
    auto processor = makePreparedProcessor (48000.0, 256);
    auto& tree = processor->getParameterTree();
    const auto set = [&tree] (const char* id, float value)
    {
        auto* parameter = tree.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    const auto block = [&processor]
    {
        auto buffer = makeSine (256, 48000.0, 440.0, -12.0f);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    };

    set ("tone", 1.0f);
    set ("drive", 6.0f);
    block();
    // The flag has to be seen set first, or the cleared state checked below could simply be the
    // initial one.
    ASSERT_TRUE (processor->driveCurvePublished.load());

    set ("tone", 0.0f);
    block();
    EXPECT_FALSE (processor->driveCurvePublished.load());

    // Tone goes back on so that the next clearing can only come from the bypass.
    set ("tone", 1.0f);
    block();
    EXPECT_TRUE (processor->driveCurvePublished.load());

    set ("bypass", 1.0f);
    block();
    EXPECT_FALSE (processor->driveCurvePublished.load());
}

TEST (OperatingPointPublishing, AChainWithoutATargetPublishesNothing)
{
    // The shadow processors' chains have no target: a processor's fields stay as they are.
    auto processor = makePreparedProcessor (48000.0, 256);
    MultibandParameterSnapshot record;
    setRecordValue (record, "tone", 1.0f);
    setRecordValue (record, "drive", 6.0f);

    LimiterChain chain;
    chain.prepare (48000.0, 256, 2, 2, record);
    auto buffer = makeSine (256, 48000.0, 440.0, -12.0f);
    chain.process (buffer, record, 0.0f);

    // The chain did compute a point, so the unset flag below comes from the absent target and not
    // from an absent result.
    EXPECT_TRUE (chain.getMultibandStage().getInputStage().getOperatingPoint().valid);
    EXPECT_FALSE (processor->driveCurvePublished.load());
    // The drive field still holds its initial -100 dB; a publishing chain would have written 6.
    EXPECT_FLOAT_EQ (processor->driveCurveDriveDb.load(), -100.0f);
}
