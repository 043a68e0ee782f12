/*
 * Tests the soft ceiling gain and the two processors that level an output towards a reference and
 * keep it under that ceiling. The processors carry gains and levels from call to call, so most
 * tests feed them one stereo frame at a time through runFrame and then read the output or the gain
 * state. Settings of the second processor are changed after setDefaults and before prepare. The
 * tests that expect no output call the processor directly, with a marker value in the output.
 */
#include "processor/chain/OutputAdaptiveGainProcessor.h"
#include "processor/chain/OutputAdaptiveGainProcessorMVP2.h"
#include "processor/chain/SoftCeiling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One stereo frame through either processor, with the reference given separately.
template <typename Processor, typename Call>
std::pair<float, float> runFrame (Processor& processor, float left, float right, float refLeft, float refRight, Call call)
{
    // The output starts as a copy of the input in its own storage, so a processor that writes
    // nothing hands the frame back unchanged.
    float in[2] = { left, right }, ref[2] = { refLeft, refRight }, out[2] = { left, right };
    const float* inputs[2] = { &in[0], &in[1] };
    const float* references[2] = { &ref[0], &ref[1] };
    float* outputs[2] = { &out[0], &out[1] };
    call (processor, references, inputs, outputs);
    return { out[0], out[1] };
}

void adaptive (OutputAdaptiveGainProcessor& p, const float* const* r, const float* const* i, float** o)
{
    p.processWithAdaptiveGain (r, i, o, 2, 1);
}

void mvp2 (OutputAdaptiveGainProcessorMVP2& p, const float* const* r, const float* const* i, float** o)
{
    p.process (r, i, o, 2, 1);
}
} // namespace

struct CeilingCase
{
    const char* name;
    float level, ceiling, expectedGain;
};

class SoftCeiling : public ::testing::TestWithParam<CeilingCase> {};

TEST_P (SoftCeiling, GainOfTheHalfDecibelKnee)
{
    // For a level d dB above the ceiling, the rows fit no reduction up to d = -0.25, (d + 0.25)^2
    // dB inside the knee and d dB beyond +0.25. At d = 0 that is 0.0625 dB. Silence has no finite
    // level in dB and still needs gain 1.
    const auto& c = GetParam();
    EXPECT_NEAR (softCeilingGain (c.level, c.ceiling), c.expectedGain, 2.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (Table, SoftCeiling, ::testing::Values (
    CeilingCase { "at_the_ceiling", 1.0f, 1.0f, 0.99283f },                          // -0.0625 dB
    CeilingCase { "6db_over_lands_on_the_ceiling", 2.0f, 1.0f, 0.5f },
    CeilingCase { "quarter_db_below_is_untouched", 0.97162795f, 1.0f, 1.0f },
    CeilingCase { "well_below", 0.5f, 1.0f, 1.0f },
    CeilingCase { "inside_the_knee", 1.0145453f, 1.0f, 0.98390f },   // +0.125 dB: limited to -0.015625 dB
    CeilingCase { "silence", 0.0f, 1.0f, 1.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (OutputAdaptiveGainProcessor, IdenticalReferenceAndInputLeaveOnlyTheCeiling)
{
    OutputAdaptiveGainProcessor processor;
    processor.prepare (48000.0, 512);

    // Never exactly zero: a zero sample has no crest term and pulls the target to the lower gain bound.
    for (int i = 0; i < 2000; ++i)
    {
        const auto x = 0.5f * std::sin (0.05f * (float) i + 0.1f);
        const auto [left, right] = runFrame (processor, x, -x, x, -x, adaptive);
        ASSERT_NEAR (left, x, 1.0e-5f) << "sample " << i;
        ASSERT_NEAR (right, -x, 1.0e-5f);
    }

    // A sample at 2.0 is pulled to the ceiling at once: the safety gain never lags behind upwards.
    const auto [over, quiet] = runFrame (processor, 2.0f, 0.1f, 2.0f, 0.1f, adaptive);
    EXPECT_NEAR (over, 1.0f, 1.0e-5f);
    // The safety gain works per channel: the left one is halved while the right one passes.
    EXPECT_NEAR (quiet, 0.1f, 1.0e-4f);
}

TEST (OutputAdaptiveGainProcessor, DisabledWritesNothing)
{
    OutputAdaptiveGainProcessor processor;
    processor.prepare (48000.0, 512);
    processor.enabled = false;
    // 7 is neither the input nor a value under the ceiling, so finding it afterwards shows that
    // the output was not touched.
    float in[2] = { 3.0f, 3.0f }, out[2] = { 7.0f, 7.0f };
    const float* inputs[2] = { &in[0], &in[1] };
    float* outputs[2] = { &out[0], &out[1] };
    processor.processWithAdaptiveGain (inputs, inputs, outputs, 2, 1);
    EXPECT_EQ (out[0], 7.0f);
}

TEST (OutputAdaptiveGainProcessorMVP2, MovesTowardsItsTargetAtTwentyFourDecibelsPerSecond)
{
    OutputAdaptiveGainProcessorMVP2 processor;
    processor.setDefaults();
    processor.crestComp = 0.0f;   // level ratio only
    processor.prepare (48000.0, 512);

    // Reference 12 dB above the input: the target is +12 dB, reached in half a second and not before.
    const auto reference = 0.25f * std::pow (10.0f, 12.0f / 20.0f);
    std::pair<float, float> frame;
    for (int i = 0; i < 12000; ++i)
        frame = runFrame (processor, 0.05f, 0.05f, reference, reference, mvp2);
    // At 24 dB per second and 48 kHz the gain moves 0.0005 dB per frame, so 12000 frames from
    // unity give 6 dB.
    EXPECT_NEAR (20.0f * std::log10 (processor.getCurrentGain (0)), 6.0f, 0.05f);

    for (int i = 0; i < 12000 + 100; ++i)
        frame = runFrame (processor, 0.05f, 0.05f, reference, reference, mvp2);
    EXPECT_NEAR (20.0f * std::log10 (processor.getCurrentGain (0)), 12.0f, 0.05f);
    EXPECT_NEAR (frame.first, 0.05f * std::pow (10.0f, 12.0f / 20.0f), 1.0e-3f);
}

TEST (OutputAdaptiveGainProcessorMVP2, WithoutHoldTheDeadbandIsIgnored)
{
    OutputAdaptiveGainProcessorMVP2 processor;
    processor.setDefaults();
    // The target is 20 * log10 (0.2 / 0.1) = 6.02 dB. A 6 dB deadband in force would let the gain
    // stop well short of it, so arriving there shows that the deadband played no part.
    processor.deadbandDb = 6.0f;
    processor.crestComp = 0.0f;
    processor.prepare (48000.0, 512);
    ASSERT_EQ (processor.holdSamples, 0);

    for (int i = 0; i < 48000; ++i)
        runFrame (processor, 0.1f, 0.1f, 0.2f, 0.2f, mvp2);
    EXPECT_NEAR (20.0f * std::log10 (processor.getCurrentGain (0)), 6.02f, 0.05f);
}

TEST (OutputAdaptiveGainProcessorMVP2, KeepsEveryFrameUnderTheCeiling)
{
    OutputAdaptiveGainProcessorMVP2 processor;
    processor.setDefaults();
    processor.prepare (48000.0, 512);
    for (int i = 0; i < 5000; ++i)
    {
        // Every 97th sample can jump to as much as 3 without warning, so the ceiling has to act
        // within the same frame; a gain that ramps down would let the peak through.
        const auto x = (i % 97 == 0 ? 3.0f : 0.8f) * std::sin (0.3f * (float) i);
        const auto [left, right] = runFrame (processor, x, x * 0.5f, x, x * 0.5f, mvp2);
        ASSERT_LE (std::abs (left), 1.0f + 1.0e-5f) << "sample " << i;
        ASSERT_LE (std::abs (right), 1.0f + 1.0e-5f);
    }
}

TEST (OutputAdaptiveGainProcessorMVP2, AnUnpreparedProcessorWritesNothing)
{
    // Neither setDefaults nor prepare is called, so process has to leave the marker in place.
    OutputAdaptiveGainProcessorMVP2 processor;
    float in[2] = { 3.0f, 3.0f }, out[2] = { 7.0f, 7.0f };
    const float* inputs[2] = { &in[0], &in[1] };
    float* outputs[2] = { &out[0], &out[1] };
    processor.process (inputs, inputs, outputs, 2, 1);
    EXPECT_EQ (out[0], 7.0f);
}

// The state a leveling restart returns a gain processor to: its six gain values at 1, its levels at 0.
TEST (OutputAdaptiveGainProcessor, ResetStateReturnsToUnity)
{
    OutputAdaptiveGainProcessor processor;
    processor.prepare (48000.0, 64);

    // The left input is 15 times its reference and above the ceiling, which moves both left gains
    // away from 1 and gives the reset something to undo.
    for (int i = 0; i < 200; ++i)
        runFrame (processor, 1.5f, 0.2f, 0.1f, 0.9f, adaptive);

    ASSERT_NE (processor.gain[0], 1.0f);
    ASSERT_NE (processor.safetyGain[0], 1.0f);
    // Set by hand, so the crest check below does not depend on how far the 200 frames moved these
    // values.
    processor.crestValues = { 0.5f, 2.0f };

    processor.resetState();

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ (processor.gain[c], 1.0f);
        EXPECT_EQ (processor.safetyGain[c], 1.0f);
        EXPECT_EQ (processor.crestValues[c], 1.0f);
        EXPECT_EQ (processor.referenceLevel[c], 0.0f);
        EXPECT_EQ (processor.inputLevel[c], 0.0f);
    }
}
