/*
 * Renders loud signals with "tone" on, for families 0 to 3 at two sample rates, and counts the
 * allocations made during processing. The fixture prepares a processor, applies the settings of a
 * case and switches tone on last; render then feeds a buffer through in host blocks, with an
 * optional callback between them. The switching tests reuse this at 48 kHz to change settings
 * during playback and to compare the path with tone against the one without. One processor serves
 * a whole test, so each later signal starts from the state the previous one left.
 */
#include "AllocationCounter.h"
#include "ChainTestSupport.h"

#include <gtest/gtest.h>

using namespace chaintest;

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// One row of the test table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; family is the value written to typeLimiter1Slot1.
struct ToneRenderCase
{
    const char* name;
    int family;
    double rate;
    Settings settings;
};

class ToneRender : public ::testing::TestWithParam<ToneRenderCase>
{
protected:
    static constexpr int block = 512;

    void prepare (const ToneRenderCase& c)
    {
        processor = makePreparedProcessor (c.rate, block);
        setParameter (*processor, "typeLimiter1Slot1", (float) c.family);
        setParameter (*processor, "safety_enabled", 1.0f);
        setParameter (*processor, "drive", 6.0f);
        setParameter (*processor, "ch_link", 0.5f);
        // The case's settings come after the common ones, so a row may override drive, linking or
        // safety by naming the same id.
        for (const auto& [id, value] : c.settings)
            setParameter (*processor, id, value);
        setTone (true);
    }

    void setTone (bool on)
    {
        // The parameter is written before the two requests, so the block that serves them finds
        // the new value.
        setParameter (*processor, "tone", on ? 1.0f : 0.0f);
        processor->getLimiterChain().requestMultibandLaneReset();
        processor->getLimiterChain().requestToneChange();
    }

    // Processes the buffer in host blocks; returns the allocations made inside processBlock.
    size_t render (juce::AudioBuffer<float>& buffer, const std::function<void (int)>& beforeBlock = {})
    {
        size_t allocations = 0;
        juce::MidiBuffer midi;

        // The last piece may be shorter than a block: 144000 samples make 281 full blocks and one
        // of 128, and index runs from 0 to 281.
        for (int start = 0, index = 0; start < buffer.getNumSamples(); start += block, ++index)
        {
            // The callback runs before the counting scope opens, so whatever setParameter
            // allocates is not charged to the audio thread.
            if (beforeBlock)
                beforeBlock (index);

            // This buffer refers to the caller's memory and copies no samples, so the processed
            // audio lands in the caller's buffer.
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, start, std::min (block, buffer.getNumSamples() - start));
            // Opened after the piece is built and read right after processBlock, so the scope
            // counts that call alone.
            allocationcounter::Scope scope;
            processor->processBlock (piece, midi);
            allocations += scope.take();
        }

        return allocations;
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
};
} // namespace

// Loud material with "tone" on: every sample finite and under the ceiling with hard safety on, limited
// rather than silenced, and nothing allocated on the audio thread.
TEST_P (ToneRender, StaysUnderTheCeilingWithoutAllocating)
{
    const auto& c = GetParam();
    prepare (c);

    const auto length = (int) (c.rate * 1.2);
    std::vector<std::pair<const char*, juce::AudioBuffer<float>>> signals;
    signals.emplace_back ("sine_1k", makeSine (length, c.rate, 1000.0, 12.0f));
    signals.emplace_back ("sine_40", makeSine (length, c.rate, 40.0, 12.0f));
    signals.emplace_back ("noise_bursts", makeNoiseBursts (length, c.rate, 12.0f));
    signals.emplace_back ("transients", makeTransients (length, c.rate, 12.0f));

    // The signals run in this order through one processor without a reset between them, so each
    // has to stay under the ceiling despite the state left by the one before.
    for (auto& [signalName, buffer] : signals)
    {
        EXPECT_EQ (render (buffer), 0u) << c.name << " " << signalName;
        ASSERT_TRUE (allFinite (buffer)) << c.name << " " << signalName;
        // The small margin allows for float rounding at full scale.
        EXPECT_LE (peakOf (buffer), 1.0f + 1.0e-6f) << c.name << " " << signalName;
        EXPECT_GT (peakOf (buffer), 0.25f) << c.name << " " << signalName;   // limited, not silenced
    }

    EXPECT_TRUE (processor->getLimiterChain().getMultibandStage().getInputStage().getOperatingPoint().valid) << c.name;
}

// The rows cover each family once at 44.1 kHz and once at 96 kHz, with different reconstruction,
// timing, tone and second-stage settings. The lambda uses the row's name for the test, so a
// failure names its configuration.
INSTANTIATE_TEST_SUITE_P (Families, ToneRender, ::testing::Values (
    ToneRenderCase { "ixen_44k", 0, 44100.0, {} },
    ToneRenderCase { "simple_44k", 1, 44100.0, { { "reconstruction_method", 0.0f }, { "reconstruction_freq_power", 2.0f },
                                                 { "useMathFunctions", 1.0f }, { "lookaheadSimpleLimiter1Slot1", 2.0f } } },
    ToneRenderCase { "standard_44k", 2, 44100.0, { { "reconstruction_method", 2.0f }, { "attackReleaseScaleNew", 1.0f },
                                                   { "standardAutoEnvEnabledL1S1", 1.0f }, { "standardAutoReleaseEnabledL1S1", 1.0f } } },
    ToneRenderCase { "enhanced_44k", 3, 44100.0, { { "reconstruction_method", 3.0f }, { "enabledSimpleLimiter2Slot1", 1.0f },
                                                   { "typeLimiter2Slot1", 1.0f } } },
    ToneRenderCase { "ixen_96k", 0, 96000.0, { { "reconstruction_method", 4.0f }, { "attackReleaseScaleNew", 1.0f },
                                               { "maxFilterEnableLimiter1Slot1", 1.0f }, { "tone_balance", -0.7f } } },
    ToneRenderCase { "simple_96k", 1, 96000.0, { { "attackReleaseScaleNew", 1.0f }, { "frequency_response", 1.0f },
                                                 { "freq_attack_scale", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f },
                                                 { "typeLimiter2Slot1", 2.0f } } },
    ToneRenderCase { "standard_96k", 2, 96000.0, { { "useMathFunctions", 1.0f }, { "tone_balance", 1.0f },
                                                   { "driveReductionScale", -5.0f } } },
    ToneRenderCase { "enhanced_96k", 3, 96000.0, { { "attackReleaseScaleNew", 1.0f }, { "isIxenMaxFilter", 1.0f },
                                                   { "reconstruction_method", 0.0f }, { "tone_balance", -0.3f } } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
namespace
{
// Inherits a parameterised fixture but is used with TEST_F, so there is no parameter and GetParam
// must not be called. SetUp passes a fixed case to prepare instead.
class ToneSwitching : public ToneRender
{
protected:
    void SetUp() override { prepare ({ "switching", 0, 48000.0, {} }); }
};
} // namespace

// "tone", the stage-1 family and the tone controls change between blocks: the audio thread re-applies the
// record, rebuilds the crossovers and clears the lanes, all without allocating.
TEST_F (ToneSwitching, ToneFamilyAndToneControlsChangingDuringPlaybackNeverAllocate)
{
    auto buffer = makeNoiseBursts (48000 * 3, 48000.0, 12.0f);

    const auto allocations = render (buffer, [this] (int index)
    {
        // Hits blocks 3, 10, 17, 24 and so on; these alternate between odd and even, so tone goes
        // off, on, off, on.
        if (index % 7 == 3)
            setTone (index % 2 == 0);
        // Hits blocks 1, 6, 11, 16 and so on, where index % 4 gives 1, 2, 3, 0, so every family is
        // visited in turn. The strides 7, 5 and 3 share no factor, so the changes meet in varying
        // combinations; at block 101 all three fall together.
        if (index % 5 == 1)
        {
            setParameter (*processor, "typeLimiter1Slot1", (float) (index % 4));
            processor->getLimiterChain().requestMultibandLaneReset();
        }
        if (index % 3 == 2)
        {
            // Maps 0..10 onto -1.0..1.0 in steps of 0.2; block 2, for example, gives 2 / 5 - 1 =
            // -0.6.
            setParameter (*processor, "tone_balance", (float) (index % 11) / 5.0f - 1.0f);
            setParameter (*processor, "reconstruction_method", (float) (index % 5));
            setParameter (*processor, "attackReleaseScaleNew", (float) (index % 2));
        }
    });

    EXPECT_EQ (allocations, 0u);
    ASSERT_TRUE (allFinite (buffer));
    EXPECT_LE (peakOf (buffer), 1.0f + 1.0e-6f);
}

TEST_F (ToneSwitching, TheToneSwitchChoosesThePathAndTheOperatingPointFollowsIt)
{
    const auto input = makeSine (48000, 48000.0, 100.0, 12.0f);
    auto withTone = input;
    render (withTone);
    EXPECT_TRUE (processor->getLimiterChain().getMultibandStage().getInputStage().getOperatingPoint().valid);

    // The same processor carries on, so this also checks that an operating point that was valid
    // becomes invalid once tone is off.
    setTone (false);
    auto withoutTone = input;
    render (withoutTone);
    EXPECT_FALSE (processor->getLimiterChain().getMultibandStage().getInputStage().getOperatingPoint().valid);

    auto differing = 0;
    // Skips the first 24000 samples, where state carried over from before could make the outputs
    // differ by itself. Of the 24000 compared, more than 20000 must differ, so a few stray
    // differences do not pass.
    for (int i = 24000; i < input.getNumSamples(); ++i)
        differing += withTone.getSample (0, i) != withoutTone.getSample (0, i) ? 1 : 0;
    EXPECT_GT (differing, 20000);
}
