/*
 * Drives a limiter chain block by block with generated signals and compares its output, pre-safety
 * samples, gain reduction and delay lines with values worked out here. Parameters go into a
 * record, which the chain takes at prepare and again on a refresh request or a changed record
 * version, and process then works on the block in place. Idle cases demand bit-exact equality with
 * a delayed, scaled input, while limiting cases check peaks within a tolerance or compare two
 * renders. Other tests cover block splits, non-finite samples, the floating-point mode, warmup and
 * the choice of processing mode.
 */
#include "ChainTestSupport.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/NonFiniteSamples.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace chaintest;

namespace
{
// One record and one chain per test, joined by helpers that keep them in step. Parameterized
// suites derive from this class and from WithParamInterface, so they get the same helpers plus
// their case.
class LimiterChainTest : public ::testing::Test
{
protected:
    // Stores the rate as well as passing it on, because the tests compute their expected
    // look-ahead and signals from sampleRate. A direct call to chain.prepare with another rate
    // would leave those expectations behind.
    void prepare (double rate = 48000.0, int blockSize = 512, int inputs = 2)
    {
        sampleRate = rate;
        chain.prepare (rate, blockSize, inputs, 2, record);
    }

    // Works before and after prepare: the record is written first, then the chain is asked to
    // refresh, so that a chain already prepared takes the new value too. Tests that must not
    // request a refresh call setRecordValue directly.
    void set (const juce::String& id, float value)
    {
        setRecordValue (record, id, value);
        chain.requestParameterRefresh();
    }

    // The next `size` frames of the input from `start` on, through the chain; `start` moves past them.
    void processFrom (const juce::AudioBuffer<float>& input, int& start, int size)
    {
        // The block is a copy, since process overwrites its buffer and the untouched input is
        // needed afterwards to check the delay lines.
        juce::AudioBuffer<float> block (2, size);
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, input, c, start, size);
        chain.process (block, record, 0.0f);
        start += size;
    }

    // The family's line holds the newest `held` input samples before `end`, and zeros before them.
    void expectLineHolds (int family, const juce::AudioBuffer<float>& input, int end, int held)
    {
        // The ASSERT macros return from this helper only, so after a mismatch the calling test
        // goes on with its next family.
        const auto& line = chain.getDelayLine (family);
        const auto length = line.getNumSamples();
        // The line must be shorter than the input fed so far. The oldest index read below is end -
        // length, which this keeps above zero.
        ASSERT_LT (length, end);
        ASSERT_EQ (line.getNumChannels(), 2);

        for (int back = 1; back <= length; ++back)
        {
            // The write position is the slot after the newest sample, so back = 1 is the newest
            // one. Adding the length before the modulo keeps the index from going negative: with
            // length 1472 and write position 0, back = 1 gives slot 1471.
            const auto position = (chain.getDelayWritePosition (family) - back + length) % length;
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ (line.getSample (c, position), back <= held ? input.getSample (c, end - back) : 0.0f)
                    << familyName (family) << " channel " << c << " sample " << end - back;
        }
    }

    double sampleRate = 48000.0;
    MultibandParameterSnapshot record;
    LimiterChain chain;
};

// Picks the stage-one look-ahead field that belongs to the family number. Family 0 is handled by
// the default branch, so an unknown number would silently read that field as well.
float stageOneLookaheadMs (const MultibandParameterSnapshot& record, int family)
{
    switch (family)
    {
        case 1:  return record.lookaheadSimpleLimiter1Slot1.load();
        case 2:  return record.standardLookaheadL1S1.load();
        case 3:  return record.enhancedLookaheadL1S1.load();
        default: return record.lookaheadLimiter1Slot1.load();
    }
}
} // namespace

//==============================================================================
class LimiterChainIdle : public LimiterChainTest, public ::testing::WithParamInterface<int> {};

// At a -40 dB peak plus 3 dB input gain and 2 dB drive the signal stays near -35 dB, so no family
// reduces the gain and the whole path is a delay and a product of constants.
TEST_P (LimiterChainIdle, OutputIsTheInputDelayedByTheLookaheadTimesTheGainsAndTrim)
{
    const auto family = GetParam();
    // The settings are made before prepare, which receives the record and so sizes and tunes the
    // chain for this family from the first block on.
    set ("typeLimiter1Slot1", (float) family);
    set ("input", 3.0f);
    set ("drive", 2.0f);
    set ("output", -1.5f);
    prepare();

    const auto input = makeSine (4096, sampleRate, 997.0, -40.0f);
    auto buffer = input;
    processChainInBlocks (chain, buffer, 512, record);

    const auto lookahead = ChainMath::lookaheadSamples (stageOneLookaheadMs (record, family), sampleRate);
    // Ties two sources together: the look-ahead computed from this family's own field and the
    // latency the chain's constants derive from the record's selected type.
    EXPECT_EQ (lookahead, ChainBlockConstants::stageOneLatencyOf (record, sampleRate));

    const auto inputGain = ChainMath::decibelsToGain (3.0f), driveGain = ChainMath::decibelsToGain (2.0f),
               outputGain = ChainMath::decibelsToGain (-1.5f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The delay line starts out empty, so the first `lookahead` output samples are zeros
            // and input sample 0 appears at index `lookahead`.
            const auto x = i >= lookahead ? input.getSample (c, i - lookahead) : 0.0f;
            // Float multiplication is not associative, so exact equality holds only if the factors
            // are multiplied in the chain's own order. The 1.0f marks the place of the idle
            // limiter's gain; regrouping this product can change the last bit and fail the test.
            ASSERT_EQ (buffer.getSample (c, i), x * inputGain * 1.0f * driveGain * ChainMath::outputTrim * outputGain)
                << familyName (family) << " channel " << c << " sample " << i;
        }
}

// The generator turns the family number into a readable test name. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P (Families, LimiterChainIdle, ::testing::Values (0, 1, 2, 3),
                          [] (const auto& testCase) { return std::string (familyName (testCase.param)); });

// Blocks of uneven sizes put the end of the delay line anywhere in a block, a block of one sample included.
struct UnevenBlocksCase
{
    const char* name;
    // Number of input channels prepared and filled; with 1, the second channel of the block goes
    // in silent.
    int inputs;
    // The sizes are used in turn and start again from the first until the input is used up. None
    // may exceed the 512 the chain is prepared for, and none may be 0, or the loop would not
    // advance.
    std::vector<int> blockSizes;
};

class LimiterChainUnevenBlocks : public LimiterChainTest, public ::testing::WithParamInterface<UnevenBlocksCase> {};

// The expected value is computed from the position in the whole input, not in the block, so a
// sample lost or repeated at a block border shows up as a mismatch from there on.
TEST_P (LimiterChainUnevenBlocks, OutputPreSafetyAndGainReductionFollowTheDelayedInputInEveryBlock)
{
    const auto& param = GetParam();
    set ("input", -2.0f);
    set ("output", 1.5f);
    prepare (48000.0, 512, param.inputs);

    const auto input = makeSine (6000, sampleRate, 331.0, -30.0f);
    const auto lookahead = ChainBlockConstants::stageOneLatencyOf (record, sampleRate);
    const auto inputGain = ChainMath::decibelsToGain (-2.0f), outputGain = ChainMath::decibelsToGain (1.5f);
    // The value before the output gain, which is what the pre-safety buffer must hold; the output
    // itself is this times outputGain. The two 1.0f factors stand for the idle limiter and the
    // drive left at 0 dB.
    const auto expectedAt = [&] (int i)
    { return (i >= lookahead ? input.getSample (0, i - lookahead) : 0.0f) * inputGain * 1.0f * 1.0f * ChainMath::outputTrim; };

    int start = 0;
    for (size_t b = 0; start < input.getNumSamples(); ++b)
    {
        // The last block is cut to what remains. The stereo sizes add up to 1843, so three rounds
        // take 5529 of the 6000 samples and the next block shrinks from 512 to 471.
        const auto size = std::min (param.blockSizes[b % param.blockSizes.size()], input.getNumSamples() - start);
        juce::AudioBuffer<float> block (2, size);
        // JUCE leaves a new buffer's samples uninitialized, and with one input the loop below
        // fills channel 0 only.
        block.clear();
        // Both channels take input channel 0, so a single expected value serves both outputs, in
        // mono as in stereo.
        for (int c = 0; c < param.inputs; ++c)
            block.copyFrom (c, 0, input, 0, start, size);

        chain.process (block, record, 0.0f);

        // The pre-safety and gain reduction buffers are indexed from the start of the latest
        // block, so they must be compared before the next process call overwrites them.
        for (int i = 0; i < size; ++i)
        {
            const auto y = expectedAt (start + i);
            for (int c = 0; c < 2; ++c)
            {
                ASSERT_EQ (block.getSample (c, i), y * outputGain) << "channel " << c << " sample " << start + i;
                ASSERT_EQ (chain.getPreSafety().getSample (c, i), y) << "channel " << c << " sample " << start + i;
            }
            // Gain reduction is checked for the input channels alone, while the output and the
            // pre-safety samples are checked on both channels even with mono input.
            for (int c = 0; c < param.inputs; ++c)
                ASSERT_EQ (chain.getGainReduction().getSample (c, i), 1.0f) << "channel " << c << " sample " << start + i;
        }

        start += size;
    }
}

INSTANTIATE_TEST_SUITE_P (Table, LimiterChainUnevenBlocks, ::testing::Values (
    UnevenBlocksCase { "Stereo", 2, { 512, 1, 37, 480, 511, 2, 300 } },
    UnevenBlocksCase { "Mono", 1, { 333, 1, 512, 64, 7 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Stage 2 and the output stage take a block's frames after stage 1 has taken them: whatever the block sizes,
// the output, the pre-safety samples and the gain reduction are those of frames taken one by one.
struct BlockSplitCase
{
    const char* name;
    // Parameter ids and values written over the record's defaults; a parameter not listed keeps
    // its default.
    std::vector<std::pair<const char*, float>> settings;
    int inputs = 2;
};

class LimiterChainBlockSplits : public ::testing::TestWithParam<BlockSplitCase> {};

// Renders the same bursts three times with different splits. No expected samples are stored: the
// render in blocks of one frame is the reference, so a deliberate change of sound passes here as
// long as it does not depend on block size.
TEST_P (LimiterChainBlockSplits, GiveTheOutputOfSingleFrames)
{
    const auto& param = GetParam();
    constexpr double rate = 48000.0;
    auto input = makeNoiseBursts (9000, rate, 6.0f);
    if (param.inputs == 1)
        input.clear (1, 0, input.getNumSamples());

    struct Run
    {
        juce::AudioBuffer<float> output, preSafety, gainReduction;
    };

    // Builds a fresh record and chain for each split, so no envelope or delay line content passes
    // from one render to the next.
    const auto run = [&] (const std::vector<int>& blockSizes)
    {
        MultibandParameterSnapshot record;
        for (const auto& [id, value] : param.settings)
            setRecordValue (record, id, value);
        auto chain = std::make_unique<LimiterChain>();
        chain->prepare (rate, 512, param.inputs, 2, record);
        chain->requestParameterRefresh();

        // The output starts as a copy of the input and is then processed in place, block after
        // block.
        Run result { input, juce::AudioBuffer<float> (2, input.getNumSamples()), juce::AudioBuffer<float> (2, input.getNumSamples()) };
        for (int start = 0, b = 0; start < input.getNumSamples(); ++b)
        {
            const auto size = std::min (blockSizes[(size_t) b % blockSizes.size()], input.getNumSamples() - start);
            // This buffer refers to the memory of result.output from `start` on and owns nothing,
            // so what the chain writes lands directly in the result.
            juce::AudioBuffer<float> block (result.output.getArrayOfWritePointers(), 2, start, size);
            chain->process (block, record, 0.0f);
            for (int c = 0; c < 2; ++c)
            {
                // The chain's side buffers begin again at index 0 with every block, so their
                // frames are gathered here at `start` before the next block replaces them.
                result.preSafety.copyFrom (c, start, chain->getPreSafety(), c, 0, size);
                result.gainReduction.copyFrom (c, start, chain->getGainReduction(), c, 0, size);
            }
            start += size;
        }
        return result;
    };

    // Blocks of one frame leave nothing to process ahead: both stages and the output stage finish
    // a frame before the next one enters.
    const auto frames = run ({ 1 });
    // The longest possible block, and a mix whose sizes add up to 915, so that its borders fall at
    // other places of the signal than multiples of 512.
    for (const auto& sizes : { std::vector<int> { 512 }, std::vector<int> { 37, 512, 2, 300, 64 } })
    {
        const auto blocks = run (sizes);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                ASSERT_EQ (blocks.output.getSample (c, i), frames.output.getSample (c, i)) << "channel " << c << " sample " << i;
                ASSERT_EQ (blocks.preSafety.getSample (c, i), frames.preSafety.getSample (c, i)) << "channel " << c << " sample " << i;
                // With mono input the gain reduction of channel 1 is left out of the comparison;
                // its output and pre-safety samples are still compared.
                if (c < param.inputs)
                {
                    ASSERT_EQ (blocks.gainReduction.getSample (c, i), frames.gainReduction.getSample (c, i)) << "channel " << c << " sample " << i;
                }
            }
    }
}

// The bursts and the 6 dB of drive push the signal over the threshold, so the gains really move
// and a difference in their order of computation can show. The cases vary the families, the second
// stage, the tone and the safety settings.
INSTANTIATE_TEST_SUITE_P (Table, LimiterChainBlockSplits, ::testing::Values (
    BlockSplitCase { "FullChainWithTone", { { "tone", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "safety_enabled", 1.0f }, { "drive", 6.0f } } },
    BlockSplitCase { "FullChainMono", { { "tone", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "safety_enabled", 1.0f }, { "drive", 6.0f } }, 1 },
    BlockSplitCase { "StageTwoStandardWithoutSafety", { { "typeLimiter2Slot1", 2.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "drive", 6.0f } } },
    BlockSplitCase { "StageTwoEnhancedSafety", { { "typeLimiter1Slot1", 2.0f }, { "typeLimiter2Slot1", 3.0f }, { "enabledSimpleLimiter2Slot1", 1.0f },
                                                 { "safety_enabled", 1.0f }, { "drive", 6.0f } } },
    BlockSplitCase { "SimpleStageOneSafetyOnly", { { "typeLimiter1Slot1", 1.0f }, { "safety_enabled", 1.0f }, { "drive", 6.0f } } },
    BlockSplitCase { "SoftAndHardSafety", { { "tone", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "safety_enabled", 1.0f },
                                            { "outputLevelingEnabled", 1.0f }, { "drive", 6.0f } } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The 12 dB of input gain and the 6 dB sine would change the output if the input stage or the
// limiter still ran. Comparing equal indices rules out the look-ahead delay.
TEST_F (LimiterChainTest, LimiterBypassAppliesOnlyTheOutputGainWithoutDelayOrTrim)
{
    set ("limiter_bypass", 1.0f);
    set ("output", -6.0f);
    set ("input", 12.0f);
    prepare();

    const auto input = makeSine (2048, sampleRate, 440.0, 6.0f);
    auto buffer = input;
    processChainInBlocks (chain, buffer, 512, record);

    const auto outputGain = ChainMath::decibelsToGain (-6.0f);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (1, i), input.getSample (1, i) * outputGain);
    // The gain reduction must read as none after a bypassed block too, not as whatever an earlier
    // block left there.
    EXPECT_EQ (chain.getGainReduction().getSample (0, 100), 1.0f);
}

TEST_F (LimiterChainTest, BypassLeavesTheBlockUntouched)
{
    set ("bypass", 1.0f);
    prepare();
    const auto input = makeNoiseBursts (512, sampleRate, 12.0f);
    auto buffer = input;
    // The returned path tells a deliberate bypass from a refusal, since both leave the samples as
    // they were.
    EXPECT_EQ (chain.process (buffer, record, 0.0f), LimiterChain::Path::bypass);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i));
}

TEST_F (LimiterChainTest, MonoInputFillsBothOutputChannels)
{
    prepare (48000.0, 512, 1);
    auto buffer = makeSine (512, sampleRate, 440.0, -20.0f);
    // Channel 1 goes in silent, so it can match channel 0 afterwards only if the chain wrote it.
    buffer.clear (1, 0, 512);
    chain.process (buffer, record, 0.0f);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
    // Two silent channels would be equal as well; the sine peaks at 0.1, so this bound shows that
    // the signal came through.
    EXPECT_GT (peakOf (buffer), 0.05f);
}

TEST_F (LimiterChainTest, ABlockLongerThanPreparedIsRefusedUntouched)
{
    prepare (48000.0, 256);
    const auto input = makeSine (512, sampleRate, 440.0, -20.0f);
    auto buffer = input;
    // The block is twice the prepared size. The chain must report that it did not process it and
    // must not handle just the first 256 samples.
    EXPECT_EQ (chain.process (buffer, record, 0.0f), LimiterChain::Path::stopped);
    EXPECT_EQ (buffer.getSample (0, 100), input.getSample (0, 100));
}

// A caller that passes its record's version has the block's values taken from the record again when the
// version, the leveling's drive (while the leveling is on) or the rate moves, and after a block of a record
// without a version (the self-test's, on the live chain).
TEST_F (LimiterChainTest, AVersionedRecordIsReadAgainWhenItsVersionTheLevelingDriveOrTheRateMoves)
{
    prepare();
    constexpr float level = 0.01f;   // far under the threshold: every gain is 1
    const auto lookahead = ChainBlockConstants::stageOneLatencyOf (record, sampleRate);

    // The steady output of a constant input under the given drive and output gain, as the chain multiplies.
    const auto steady = [] (float driveDb, float outputDb)
    { return level * 1.0f * 1.0f * ChainMath::decibelsToGain (driveDb) * ChainMath::outputTrim * ChainMath::decibelsToGain (outputDb); };

    // Sends one block of a constant signal, so that after the delay line has filled, the output is
    // one constant that shows the gains in use.
    const auto runBlock = [this] (const MultibandParameterSnapshot& r, std::optional<uint64_t> version, float adaptDriveDb)
    {
        juce::AudioBuffer<float> block (2, 512);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), level, 512);
        chain.process (block, r, adaptDriveDb, version);
        return block;
    };

    const auto expectSteady = [] (const juce::AudioBuffer<float>& block, float expected, const char* step)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                ASSERT_EQ (block.getSample (c, i), expected) << step << " channel " << c << " sample " << i;
    };

    // The output of the first block is dropped because it begins with the empty delay line. The
    // line is full of the constant from the second block on.
    runBlock (record, 1, 0.0f);
    expectSteady (runBlock (record, 1, 0.0f), steady (0.0f, 0.0f), "first version");

    // Writes the record without the fixture's set, which would request a refresh. Here the changed
    // version number alone has to make the chain read again.
    setRecordValue (record, "output", -6.0f);
    expectSteady (runBlock (record, 2, 0.0f), steady (0.0f, -6.0f), "new version");

    setRecordValue (record, "inputLevelingEnabled", 1.0f);
    expectSteady (runBlock (record, 3, 0.0f), steady (0.0f, -6.0f), "leveling on");
    // The version stays at 3 and only the drive passed to process moves from 0 to 4 dB, which must
    // reach the output because the leveling is on.
    expectSteady (runBlock (record, 3, 4.0f), steady (4.0f, -6.0f), "leveling drive moved");

    setRecordValue (record, "inputLevelingEnabled", 0.0f);
    expectSteady (runBlock (record, 4, 7.0f), steady (0.0f, -6.0f), "leveling off ignores its drive");

    MultibandParameterSnapshot other;
    record.copyTo (other);
    setRecordValue (other, "output", -12.0f);
    // The foreign record must take effect at once, although the chain holds values from version 4.
    expectSteady (runBlock (other, std::nullopt, 7.0f), steady (0.0f, -12.0f), "a record without a version");
    // Version and drive are the same as two blocks earlier. A chain comparing only those would
    // keep the other record's -12 dB.
    expectSteady (runBlock (record, 4, 7.0f), steady (0.0f, -6.0f), "the versioned record again");

    // A new rate under the same version: the output comes as late as the new rate's look-ahead.
    prepare (96000.0, 512);
    const auto lookaheadAt96k = ChainBlockConstants::stageOneLatencyOf (record, sampleRate);
    // If both rates gave the same look-ahead, the impulse below could not tell a stale value from
    // a new one.
    ASSERT_NE (lookaheadAt96k, lookahead);

    juce::AudioBuffer<float> impulse (2, 512);
    impulse.clear();
    impulse.setSample (0, 0, level);
    impulse.setSample (1, 0, level);
    // Version 4 and 7 dB are what the last block had, so the rate is the one thing that moved.
    chain.process (impulse, record, 7.0f, 4);

    // Compares two truth values: the output is nonzero exactly at the new look-ahead and zero
    // elsewhere, which also shows that prepare left none of the earlier constant in the line.
    for (int i = 0; i < impulse.getNumSamples(); ++i)
        ASSERT_EQ (impulse.getSample (0, i) != 0.0f, i == lookaheadAt96k) << "sample " << i;
}

// The block driver gives the chain a new version with every parameter change: the very next block has it.
TEST (LimiterChainVersions, AParameterChangeReachesTheProcessorsNextBlock)
{
    auto processor = makePreparedProcessor (48000.0, 64);
    setParameter (*processor, "limiter_bypass", 1.0f);   // only the output gain: the block shows it at once

    // Returns the last sample of the second channel, which with a constant input and no delay is
    // the input times the output gain in force.
    const auto runBlock = [&processor]
    {
        juce::AudioBuffer<float> block (2, 64);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.25f, 64);
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
        return block.getSample (1, 63);
    };

    EXPECT_EQ (runBlock(), 0.25f);

    for (const auto outputDb : { -6.0f, 3.0f, -20.0f })
    {
        // The change goes through the update manager between two blocks, with no block in between
        // to let it settle.
        processor->getUpdateManager().updateParameter ("output", outputDb);
        EXPECT_EQ (runBlock(), 0.25f * ChainMath::decibelsToGain (outputDb)) << outputDb << " dB";
    }
}

//==============================================================================
// Music-like renders 12 dB over full scale, hard safety on: never over the ceiling, never non-finite.
struct RenderCase
{
    const char* name;
    int stageOne, stageTwo;
    bool stageTwoEnabled;
    double rate;
    float drive;
};

class LimiterChainRender : public LimiterChainTest, public ::testing::WithParamInterface<RenderCase> {};

// A peak of 12 dB is an amplitude of about 3.98, so the limiters and the hard safety have to bring
// the signals down to about a quarter before any further drive.
TEST_P (LimiterChainRender, HardSafetyKeepsEverySampleUnderTheCeiling)
{
    const auto& c = GetParam();
    set ("typeLimiter1Slot1", (float) c.stageOne);
    set ("typeLimiter2Slot1", (float) c.stageTwo);
    set ("enabledSimpleLimiter2Slot1", c.stageTwoEnabled ? 1.0f : 0.0f);
    set ("safety_enabled", 1.0f);
    set ("drive", c.drive);
    set ("ch_link", 0.5f);
    prepare (c.rate, 512);

    // A count of samples for 1.5 seconds: 72,000 at 48 kHz, 66,150 at 44.1 kHz.
    const auto seconds = (int) (c.rate * 1.5);
    std::vector<juce::AudioBuffer<float>> signals;
    signals.push_back (makeSine (seconds, c.rate, 1000.0, 12.0f));
    signals.push_back (makeSine (seconds, c.rate, 40.0, 12.0f));
    signals.push_back (makeNoiseBursts (seconds, c.rate, 12.0f));
    signals.push_back (makeTransients (seconds, c.rate, 12.0f));

    // The signals run through the same chain with no prepare between them, so each one after the
    // first meets the envelopes and delay lines the one before it left.
    for (auto& buffer : signals)
    {
        processChainInBlocks (chain, buffer, 512, record);
        ASSERT_TRUE (allFinite (buffer)) << c.name;
        // The ceiling is 1.0; the small margin allows for float rounding in the last
        // multiplication.
        EXPECT_LE (peakOf (buffer), 1.0f + 1.0e-6f) << c.name;
        EXPECT_GT (peakOf (buffer), 0.5f) << c.name;   // limited, not silenced
    }
}

INSTANTIATE_TEST_SUITE_P (Families, LimiterChainRender, ::testing::Values (
    RenderCase { "ixen_alone", 0, 1, false, 48000.0, 0.0f },
    RenderCase { "simple_alone", 1, 1, false, 48000.0, 0.0f },
    RenderCase { "standard_alone", 2, 1, false, 48000.0, 0.0f },
    RenderCase { "enhanced_alone", 3, 1, false, 48000.0, 0.0f },
    RenderCase { "ixen_then_simple", 0, 1, true, 44100.0, 6.0f },
    RenderCase { "simple_then_standard", 1, 2, true, 44100.0, 6.0f },
    RenderCase { "standard_then_enhanced_96k", 2, 3, true, 96000.0, 3.0f },
    RenderCase { "enhanced_then_ixen_96k", 3, 0, true, 96000.0, 3.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

class LimiterChainSteadySine : public LimiterChainTest, public ::testing::WithParamInterface<int> {};

// The sine lies 18 dB over the threshold, which keeps the stage limiting throughout. The safety is
// not switched on here, so the result belongs to the family itself.
TEST_P (LimiterChainSteadySine, EachFamilyAloneHoldsALoudSineNearTheThreshold)
{
    const auto family = GetParam();
    set ("typeLimiter1Slot1", (float) family);
    set ("threshold", -6.0f);
    prepare();

    auto buffer = makeSine (48000, sampleRate, 1000.0, 12.0f);
    processChainInBlocks (chain, buffer, 512, record);

    // The last half second, after the envelopes settled.
    juce::AudioBuffer<float> tail (buffer.getArrayOfWritePointers(), 2, 24000, 24000);
    const auto peakDb = juce::Decibels::gainToDecibels (peakOf (tail));
    // The target is the -6 dB threshold lowered by about 0.1 dB of output trim; the window runs
    // from -7.1 to -5.1 dB.
    EXPECT_NEAR (peakDb, -6.1f, 1.0f) << familyName (family);
}

INSTANTIATE_TEST_SUITE_P (Families, LimiterChainSteadySine, ::testing::Values (0, 1, 2, 3),
                          [] (const auto& testCase) { return std::string (familyName (testCase.param)); });

//==============================================================================
TEST_F (LimiterChainTest, NonFiniteInputNeverReachesTheOutputOrSticksInADetector)
{
    // A second chain gets the same signal with zeros where the first gets the bad samples. Equal
    // outputs show that a non-finite sample counts as a zero and leaves no trace in the envelopes
    // that follow.
    set ("safety_enabled", 1.0f);
    prepare();
    MultibandParameterSnapshot sameRecord;
    record.copyTo (sameRecord);
    LimiterChain reference;
    reference.prepare (sampleRate, 512, 2, 2, sameRecord);

    auto buffer = makeSine (8192, sampleRate, 300.0, 3.0f);
    auto clean = buffer;
    // Two neighbours in one block and single samples in later blocks. On channel 1 the even
    // positions get plus infinity and 101 gets minus infinity, while channel 0 gets NaN at all
    // four.
    for (int i : { 100, 101, 2000, 5000 })
    {
        buffer.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (1, i, i % 2 == 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
        clean.setSample (0, i, 0.0f);
        clean.setSample (1, i, 0.0f);
    }

    processChainInBlocks (chain, buffer, 512, record);
    processChainInBlocks (reference, clean, 512, sameRecord);

    // Checked on both channels first; the sample comparison below covers channel 1.
    ASSERT_TRUE (allFinite (buffer));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (1, i), clean.getSample (1, i)) << "sample " << i;
}

// Every kind of non-finite sample is found wherever it lies in a block: in each of the eight lanes of the
// quick test, in its tail, on either channel, in a one-sample block; finite extremes are left alone.
TEST (NonFiniteSamples, EveryNonFiniteSampleIsReplacedAndCountedWhereverItLies)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        int length, channel, index;
        float value;
    };

    // The first two are one-sample blocks, one per channel. In 9 samples index 8 is alone after
    // one group of eight, and 517 is 64 groups and a tail of five, with index 516 its last sample.
    std::vector<Case> cases { { 1, 0, 0, nan }, { 1, 1, 0, -inf }, { 9, 1, 8, inf }, { 517, 0, 516, nan } };
    // Sixteen samples are two full groups, so each lane is hit twice. Index 4, for example, puts
    // plus infinity on channel 0, as 4 % 2 is 0 and 4 % 3 is 1.
    for (int index = 0; index < 16; ++index)
        cases.push_back ({ 16, index % 2, index, index % 3 == 0 ? nan : (index % 3 == 1 ? inf : -inf) });

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (2, c.length);
        // The surroundings are the largest float and the smallest negative denormal. Both are
        // finite, so a test that overflows while combining samples, or that catches extreme
        // values, would change them or count too many.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.length; ++i)
                buffer.setSample (ch, i, i % 2 == 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::denorm_min());
        auto expected = buffer;
        expected.setSample (c.channel, c.index, 0.0f);
        buffer.setSample (c.channel, c.index, c.value);

        EXPECT_EQ (replaceNonFiniteSamples (buffer), 1) << "length " << c.length << " index " << c.index;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.length; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << "length " << c.length << " index " << c.index;
    }

    // Without a bad sample the count must be 0; the lowest float sits in the last lane of the
    // fifth group of eight.
    juce::AudioBuffer<float> finite (2, 40);
    finite.clear();
    finite.setSample (1, 39, std::numeric_limits<float>::lowest());
    EXPECT_EQ (replaceNonFiniteSamples (finite), 0);
    EXPECT_EQ (finite.getSample (1, 39), std::numeric_limits<float>::lowest());
}

// Whether the caller flushes denormals already or not, and whatever rounding it set, the chain flushes them
// inside and leaves the caller's mode as it found it (the sticky exception flags aside).
TEST_F (LimiterChainTest, DenormalsAreFlushedInsideAndTheCallersModeIsRestored)
{
    prepare();
    const auto original = _mm_getcsr();
    // Bits of the SSE control register: 0x8040 joins flush-to-zero and denormals-are-zero, 0x2000
    // selects rounding down, and the low six bits are flags that arithmetic sets and leaves set.
    constexpr unsigned flush = 0x8040, roundDown = 0x2000, exceptionFlags = 0x3f;
    const auto plain = original & ~flush & ~roundDown;

    for (const auto callerMode : { plain, plain | flush, plain | roundDown, plain | flush | roundDown })
    {
        SCOPED_TRACE (juce::String::toHexString ((int) callerMode).toStdString());
        juce::AudioBuffer<float> buffer (2, 512);
        for (int i = 0; i < 512; ++i)
        {
            // Below about 1.18e-38 a float is denormal, so both values are. Under rounding down a
            // negative result moves away from zero and a positive one towards it, so the two
            // channels are rounded differently.
            buffer.setSample (0, i, 1.0e-39f);
            buffer.setSample (1, i, -1.0e-39f);
        }

        // The caller's mode is in force just around process. It is read back at once and the
        // original restored before the checks, so a failing check cannot leave the thread in a
        // foreign mode.
        _mm_setcsr (callerMode);
        chain.process (buffer, record, 0.0f);
        const auto after = _mm_getcsr();
        _mm_setcsr (original);

        // Arithmetic inside the chain may raise the sticky flags, so they are masked out on both
        // sides before comparing.
        EXPECT_EQ (after & ~exceptionFlags, callerMode & ~exceptionFlags);
        EXPECT_EQ (peakOf (buffer), 0.0f);   // a denormal sample counts as zero on its way through the chain
    }
}

//==============================================================================
TEST_F (LimiterChainTest, LookaheadBuffersTakeTwentyMillisecondsPlusABlock)
{
    prepare (48000.0, 512);
    // 20 ms at 48 kHz are 960 samples, and 960 + 512 = 1472.
    EXPECT_EQ (chain.ixen (0).ring.getLength(), 1472);
    EXPECT_EQ (chain.getDelayLine (0).getNumSamples(), 1472);
    EXPECT_EQ (chain.standard (1).ring.getLength(), 1472);

    prepare (2400000.0, 512);
    // The same sum would give 48,512 at this rate, so this pins the upper limit of the length at
    // 48,000.
    EXPECT_EQ (chain.ixen (0).ring.getLength(), 48000);
}

// A family switched to later finds the input in its own line, whichever family ran before, also when the
// lines differ in length (at 48025 Hz the parameter application lengthens all but the ENHANCED line by one),
// with the lines read while that family still runs or after the next one has run two blocks.
TEST_F (LimiterChainTest, EveryFamilysDelayLineHoldsTheLatestInputWhicheverFamilyRuns)
{
    const auto input = makeTransients (5000, 48000.0, -6.0f);   // no two samples alike: a misplaced one shows

    // At 48000 Hz the lines have equal lengths; at 48025 Hz their write positions wrap at
    // different times, so copying between lines by plain index would misplace samples.
    for (const auto rate : { 48000.0, 48025.0 })
    {
        for (const auto switchAtEnd : { false, true })
        {
            for (int running = 0; running < 4; ++running)
            {
                SCOPED_TRACE (std::string (familyName (running)) + " at " + std::to_string (rate)
                              + (switchAtEnd ? ", then the next family" : ""));
                set ("typeLimiter1Slot1", (float) running);
                // Prepares the same chain again for each combination, so what the previous pass
                // left must not show in the lines.
                prepare (rate);

                int start = 0;
                // The sizes add up to 4589, more than any line's length and less than the 5000
                // input samples. The wrap point therefore falls inside blocks as well as between
                // them.
                for (const auto size : { 512, 1, 300, 511, 37, 512, 512, 480, 512, 512, 512, 88, 100 })
                {
                    // The block of 88 starts at 4401 and the block of 100 at 4489, so both run the
                    // next family; after family 3 comes family 0.
                    if (switchAtEnd && start >= 4400)   // the last two blocks
                        set ("typeLimiter1Slot1", (float) ((running + 1) % 4));

                    processFrom (input, start, size);
                }

                for (int family = 0; family < 4; ++family)
                    expectLineHolds (family, input, start, start);

                if (rate != 48000.0)
                {
                    // Guards the point of the second rate: if the lengths were equal, the pass
                    // would prove nothing beyond the first.
                    EXPECT_NE (chain.getDelayLine (3).getNumSamples(), chain.getDelayLine (0).getNumSamples());
                }
            }
        }
    }
}

// The written line cleared by a resize (at 48025 Hz a look-ahead change gives the ENHANCED line its one more
// sample) first hands the other lines what they lack: they keep the whole input, it only what came after.
TEST_F (LimiterChainTest, ClearingTheWrittenLineLeavesTheOtherLinesWhole)
{
    const auto input = makeTransients (4000, 48000.0, -6.0f);
    set ("typeLimiter1Slot1", 3.0f);
    prepare (48025.0);

    // Three blocks leave the other lines 1200 samples short, which only the written line holds.
    int start = 0;
    for (int i = 0; i < 3; ++i)
        processFrom (input, start, 400);

    // Comes between blocks, so the resize happens at the start of the next process call, while the
    // other lines still lack the three earlier blocks.
    set ("enhancedLookaheadL1S1", 2.0f);
    processFrom (input, start, 300);
    processFrom (input, start, 300);

    // Equal lengths confirm that the resize took place; without it the rest of the test would have
    // nothing to check.
    ASSERT_EQ (chain.getDelayLine (3).getNumSamples(), chain.getDelayLine (0).getNumSamples());
    // The resized line holds the two blocks of 300 that came after the change and zeros before
    // them. The others must reach back without a gap through all 1800 samples fed, as far as their
    // length allows.
    for (int family = 0; family < 4; ++family)
        expectLineHolds (family, input, start, family == 3 ? 600 : start);
}

TEST_F (LimiterChainTest, AReleaseChangeRecomputesButResizesAndClearsNothing)
{
    prepare();
    // A block of 500 does not reach the end of the 1472-sample line, so position - 1 is the newest
    // sample and needs no wrap.
    auto buffer = makeSine (500, sampleRate, 440.0, -6.0f);
    chain.process (buffer, record, 0.0f);
    const auto position = chain.getDelayWritePosition (0);
    const auto stored = chain.getDelayLine (0).getSample (0, position - 1);
    // A zero here would make a cleared line look the same as an untouched one.
    ASSERT_NE (stored, 0.0f);

    set ("releaseLimiter1Slot1", 300.0f);
    // Applies the parameters directly, without processing a block, so that a moved write position
    // could come only from the update itself.
    chain.updateAllParameters (record);

    EXPECT_EQ (chain.getDelayWritePosition (0), position);
    EXPECT_EQ (chain.getDelayLine (0).getSample (0, position - 1), stored);
    // Shows that the update did run; otherwise the two checks above would pass for a call that
    // does nothing.
    EXPECT_FLOAT_EQ (chain.ixen (0).followers[0].releaseCoeff, ChainMath::onePoleCoefficient (300.0f, 48000.0f));
}

TEST_F (LimiterChainTest, AWarmupRunsTheMaxFilterModeForOneAndAHalfSecondsOfBlocks)
{
    prepare (48000.0, 512);
    chain.requestWarmup();
    juce::AudioBuffer<float> buffer (2, 512);
    auto blocks = 0;

    // The state is looked at after a block, not before the first one. The limit of 1000 blocks
    // ends the loop if the warmup never finishes, and the count below then fails.
    do
    {
        // process writes into the buffer, so it is cleared again to feed silence to each warmup
        // block.
        buffer.clear();
        chain.process (buffer, record, 0.0f);
        ++blocks;
        // After the last warmup block the state is already idle, so the mode is checked only while
        // the warmup goes on.
        if (chain.getWarmupState() != LimiterChain::WarmupState::idle)
        {
            ASSERT_EQ (chain.getProcessingMode(), LimiterChain::ProcessingMode::warmup);
        }
    } while (chain.getWarmupState() != LimiterChain::WarmupState::idle && blocks < 1000);

    // 72,000 / 512 is 140.6, so the last block is begun but only partly needed, and 141 are
    // counted.
    EXPECT_EQ (blocks, 141);   // 72,000 samples counted in whole blocks of 512
    EXPECT_EQ (chain.getProcessingMode(), LimiterChain::ProcessingMode::normal);
    EXPECT_FALSE (chain.isWarmupActive());
}

struct ModeCase
{
    const char* name;
    double rate;
    int stageOne, stageTwo;
    bool stageTwoEnabled;
    LimiterChain::ProcessingMode expected;
};

using Mode = LimiterChain::ProcessingMode;

class LimiterChainProcessingMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P (LimiterChainProcessingMode, FollowsRateAndFamiliesInUse)
{
    const auto& c = GetParam();
    // The choice is a static function of four values, so no chain is prepared and nothing of an
    // earlier case can influence it.
    EXPECT_EQ (LimiterChain::selectProcessingMode (c.rate, c.stageOne, c.stageTwo, c.stageTwoEnabled), c.expected);
}

// The table marks the borders: at 88.2 kHz STANDARD already gets its high-rate mode while ENHANCED
// stays normal, and at 96 kHz ENHANCED has its own. A family in stage two counts only when that
// stage is enabled, and 200 kHz gives the very high rate mode even with neither of them in use.
INSTANTIATE_TEST_SUITE_P (Table, LimiterChainProcessingMode, ::testing::Values (
    ModeCase { "enhanced_at_192k", 192000.0, 3, 0, false, Mode::enhancedHighRate },
    ModeCase { "enhanced_stage_two_enabled", 192000.0, 0, 3, true, Mode::enhancedHighRate },
    ModeCase { "enhanced_stage_two_disabled", 192000.0, 0, 3, false, Mode::normal },
    ModeCase { "standard_at_192k", 192000.0, 2, 0, false, Mode::standardHighRate },
    ModeCase { "standard_at_48k", 48000.0, 2, 0, false, Mode::normal },
    ModeCase { "standard_at_88k", 88200.0, 0, 2, true, Mode::standardHighRate },
    ModeCase { "enhanced_at_96k", 96000.0, 3, 1, false, Mode::enhancedHighRate },
    ModeCase { "enhanced_at_88k", 88200.0, 3, 1, false, Mode::normal },
    ModeCase { "above_196k", 200000.0, 0, 1, false, Mode::veryHighRate }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct ThresholdCase
{
    const char* name;
    const char* id;
    float value;
    // The peak of the sine fed in, the peak expected in the settled second half of the output, and
    // the allowed distance between the two, in dB.
    float inputPeakDb, expectedPeakDb, tolerance;
};

class LimiterChainThresholds : public LimiterChainTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P (LimiterChainThresholds, EdgeValuesOfThresholdAndDrive)
{
    const auto& c = GetParam();
    // One parameter is moved to its edge value; the others keep the record's defaults.
    set (c.id, c.value);
    prepare();
    auto buffer = makeSine (24000, sampleRate, 500.0, c.inputPeakDb);
    processChainInBlocks (chain, buffer, 512, record);
    juce::AudioBuffer<float> tail (buffer.getArrayOfWritePointers(), 2, 12000, 12000);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (peakOf (tail)), c.expectedPeakDb, c.tolerance);
}

// The output trim accounts for about -0.1 dB in each row. With 120 dB of drive a peak of -110 dB
// comes out at 10 - 0.1 = 9.9 dB, over full scale and unlimited, while the default threshold holds
// a 6 dB sine near 0 dB.
INSTANTIATE_TEST_SUITE_P (Table, LimiterChainThresholds, ::testing::Values (
    // A threshold of -100 dB or less turns the compensated threshold to 0: nothing is detected, nothing limited.
    ThresholdCase { "threshold_off_the_floor", "threshold", -120.0f, -6.0f, -6.1f, 0.05f },
    ThresholdCase { "drive_from_100_db", "drive", 120.0f, -110.0f, 9.9f, 0.05f },
    ThresholdCase { "default_threshold", "threshold", 0.0f, 6.0f, -0.1f, 0.6f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// The input-leveling gain processor holds the leveling settings of the record but stays out of the signal:
// other settings give the same output, bit for bit.
TEST_F (LimiterChainTest, InputLevelingGainProcessorTakesItsSettingsAndChangesNoOutput)
{
    // With 9 dB of drive the -3 dB sine reaches 6 dB over full scale, so the limiter works hard
    // and a stray gain from the leveling would alter its result.
    set ("drive", 9.0f);
    prepare();
    const auto input = makeSine (4096, sampleRate, 997.0, -3.0f);
    auto plain = input;
    processChainInBlocks (chain, plain, 512, record);

    LimiterChain other;
    MultibandParameterSnapshot otherRecord;
    record.copyTo (otherRecord);
    const std::pair<const char*, float> settings[] { { "inputBlockSize", 512.0f }, { "inputOverlap", 128.0f },
                                                     { "inputPeakSmoother", 0.5f }, { "inputRmsSmoother", 0.75f },
                                                     { "inputLimiterRelease", 0.2f }, { "inMaxGainDb", 6.0f },
                                                     { "inMinGainDb", -9.0f }, { "inCrestComp", 0.9f } };
    for (const auto& [id, value] : settings)
        setRecordValue (otherRecord, id, value);

    // The settings are already in the second record when prepare receives it, so the checks below
    // need no block to be processed first.
    other.prepare (sampleRate, 512, 2, 2, otherRecord);
    // A reference into the chain, not a snapshot: the checks at the end read the state after the
    // render and the restart through it.
    const auto& leveling = other.getInputLeveling();
    EXPECT_EQ (leveling.blockSize, 512);
    EXPECT_EQ (leveling.overlap, 128);
    EXPECT_EQ (leveling.peakSmoother, 0.5f);
    EXPECT_EQ (leveling.rmsSmoother, 0.75f);
    EXPECT_EQ (leveling.limiterRelease, 0.2f);
    EXPECT_EQ (leveling.maxGainDb, 6.0f);
    EXPECT_EQ (leveling.minGainDb, -9.0f);
    EXPECT_EQ (leveling.crestComp, 0.9f);

    auto changed = input;
    processChainInBlocks (other, changed, 512, otherRecord);
    // Restarts the leveling after the render and before its state is read, so the values at the
    // end are the starting ones: unity gains and crest values, and an input level of zero.
    other.restartInputLeveling();

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (changed.getSample (c, i), plain.getSample (c, i)) << "channel " << c << " sample " << i;

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ (leveling.gain[c], 1.0f);
        EXPECT_EQ (leveling.safetyGain[c], 1.0f);
        EXPECT_EQ (leveling.crestValues[c], 1.0f);
        EXPECT_EQ (leveling.inputLevel[c], 0.0f);
    }
}
