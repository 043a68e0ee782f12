/*
 * Drives two identically prepared limiter stages over one two-channel signal, one through
 * processBlock and one through processFrame, and fails when a gain or a compared piece of state
 * differs by a bit. A table row gives the detection mode, the block lengths, a one-time change of
 * settings and an event to run before a block; the suite pairs every row with both path choices.
 * Within a block the order is event, setBlockSettings, processBlock, then the same frames one by
 * one, so both stages change at the same frame. Afterwards both stages run on frame by frame, to
 * bring out differences the compared fields don't show.
 */
#include "processor/chain/EnhancedLimiterFamily.h"
#include "support/ScopedVectorPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr double enhancedBlockRate = 48000.0;
constexpr int enhancedBlockWork = 1472;

// A stage with a bank of its own, prepared as the chain prepares it.
struct PreparedEnhancedStage
{
    explicit PreparedEnhancedStage (DetectionMode mode) : stage (bank, mode)
    {
        stage.prepare (enhancedBlockRate, enhancedBlockWork, LookaheadRing::capacity);
        // The length set here is 1472, so of the look-aheads in the table 1472 sits right at it
        // and 5000 lies beyond it.
        stage.ring.setLength (enhancedBlockWork);
        stage.ring.prewarmDetectors (bank, LookaheadRing::capacity);
        stage.hold.prewarmDetectors (bank, enhancedBlockWork);
        stage.resetSidechainState (enhancedBlockWork);
    }

    // Members are built in declaration order and destroyed in reverse, so bank must stay above
    // stage: the stage's constructor takes it, and it has to exist by then.
    IxenSlidingMaxBank bank;
    EnhancedLimiterFamily stage;
};

// Silence, a loud sine, transients over a quiet bed, NaN and infinite samples, denormals, and a loud sine
// again with a NaN now and then (still in the look-ahead ring at the end); the channels differ.
std::vector<std::vector<float>> makeEnhancedProgramme()
{
    constexpr int length = 7000;
    std::vector<std::vector<float>> programme (2, std::vector<float> ((size_t) length, 0.0f));
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    for (int c = 0; c < 2; ++c)
    {
        auto& x = programme[(size_t) c];

        for (int i = 0; i < length; ++i)
        {
            // The second channel runs 1.37 times as fast and starts 0.4 radians ahead, so swapped
            // channels or one channel's gain used for both would show up.
            const auto phase = 0.0131 * i * (c == 0 ? 1.0 : 1.37) + 0.4 * c;

            // The stretches change at fixed frames: 400, 2000, 3500, 4200 and 5000. A transient is
            // a pair of neighbouring samples, 8 and -5 in an order set by the parity of the frame,
            // every 61 frames on the left and every 78 on the right. The infinities have opposite
            // signs and hit both channels at once, first at frame 3544, while the NaNs come one
            // frame apart, at 3592 and 3593. The last NaNs, at 6924 and 6929, lie within 1472
            // frames of the end.
            if (i < 400)
                x[(size_t) i] = 0.0f;
            else if (i < 2000)
                x[(size_t) i] = (c == 0 ? 3.0f : 1.6f) * (float) std::sin (phase);
            else if (i < 3500)
                x[(size_t) i] = i % (61 + 17 * c) < 2 ? (i % 2 == 0 ? 8.0f : -5.0f) : 0.05f * (float) std::sin (phase);
            else if (i < 4200)
                x[(size_t) i] = (i % 97 == 3 + c) ? nan : (i % 131 == 7) ? (c == 0 ? inf : -inf) : 1.2f * (float) std::sin (phase);
            else if (i < 5000)
                x[(size_t) i] = (i % 2 == 0 ? 1.0f : -1.0f) * 1.0e-40f * (float) (1 + i % 5);
            else
                x[(size_t) i] = i % 577 == 5 * c ? nan : (c == 0 ? 0.7f : 2.4f) * (float) std::sin (phase * 0.3) + (i % 401 == 0 ? 4.0f : 0.0f);
        }
    }

    return programme;
}

using EnhancedBlockSettings = EnhancedLimiterFamily::Settings;

EnhancedBlockSettings enhancedBlockBaseSettings()
{
    // The values are matched by position, so two of the same type swapped in Settings would still
    // compile and quietly change every case.
    return { 1.0f, 0.0f, 1.0f, 0.45f, 0.3f, 18.0f, 30, false, 40, 14, 30, true };
}

// What happens to both stages (and their settings) before a block, given the block's index.
using BlockEvent = std::function<void (int block, EnhancedLimiterFamily& stage, EnhancedBlockSettings& settings)>;

struct EnhancedBlockCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    DetectionMode mode;
    // Must not be empty, since the block index is taken modulo its size. A length of 0 is allowed.
    std::vector<int> blockLengths;   // repeated until the programme ends
    // Runs once, before the first block. It may be empty, as may beforeBlock; the test checks both
    // before calling them.
    std::function<void (EnhancedBlockSettings&)> adjust;
    BlockEvent beforeBlock;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EnhancedBlockCase. Without it a failing case would be printed as raw bytes.
void PrintTo (const EnhancedBlockCase& blockCase, std::ostream* os)
{
    *os << blockCase.name;
}

std::uint32_t enhancedBitsOf (float x)
{
    // Comparing bits lets a NaN equal the same NaN and tells 0 from -0, which == on floats does
    // the other way round. The copy through memcpy avoids the undefined behaviour of reading a
    // float through an integer pointer.
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

enum class EnhancedBlockPaths { vector, plain };

class EnhancedBlockMatchesFrames : public ::testing::TestWithParam<std::tuple<EnhancedBlockCase, EnhancedBlockPaths>> {};

// The block form gives every gain of the frame-by-frame form, bit for bit, and leaves the stage in the same
// state: a further frame-by-frame run of both gives the same gains and outputs. The block form runs on its
// vector paths and on the plain forms other targets build; the frames always take the vector paths.
TEST_P (EnhancedBlockMatchesFrames, GainsAndStateEqualBitForBit)
{
    const auto& [c, paths] = GetParam();
    const auto programme = makeEnhancedProgramme();
    const auto length = (int) programme[0].size();
    PreparedEnhancedStage byFrame (c.mode), byBlock (c.mode);
    auto settings = enhancedBlockBaseSettings();
    if (c.adjust)
        c.adjust (settings);

    std::vector<float> leftGains ((size_t) length), rightGains ((size_t) length);
    int start = 0, mismatches = 0;

    for (int block = 0; start < length; ++block)
    {
        if (c.beforeBlock)
        {
            // The event runs once for each stage but must change the settings only once, so the
            // second call gets a copy taken before the first and that copy is dropped. Changes
            // made to settings stay for the following blocks.
            auto blockSettingsCopy = settings;
            c.beforeBlock (block, byFrame.stage, settings);
            c.beforeBlock (block, byBlock.stage, blockSettingsCopy);
        }

        // The cast applies before the modulo. The last block is cut to what is left: with
        // unevenBlocks, block 33 starts at frame 6783 and takes 217 frames instead of 512.
        const auto count = std::min (c.blockLengths[(size_t) block % c.blockLengths.size()], length - start);
        byFrame.stage.setBlockSettings (settings);
        byBlock.stage.setBlockSettings (settings);

        {
            // The inner braces end the path choice right after the block call, so the
            // frame-by-frame stage below doesn't run under it.
            const brisolan::test::ScopedVectorPaths blockPaths (paths == EnhancedBlockPaths::vector);
            byBlock.stage.processBlock (programme[0].data() + start, programme[1].data() + start, count, leftGains.data() + start,
                                        rightGains.data() + start);
        }

        for (int i = start; i < start + count; ++i)
        {
            const auto expected = byFrame.stage.processFrame (programme[0][(size_t) i], programme[1][(size_t) i]);

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto got = (ch == 0 ? leftGains : rightGains)[(size_t) i];
                // The counter goes up only when the bits differ, because && stops before it
                // otherwise. Every mismatch is counted, but only the first five are printed.
                if (enhancedBitsOf (got) != enhancedBitsOf (expected.gain (0, ch)) && ++mismatches <= 5)
                    ADD_FAILURE() << "frame " << i << " channel " << ch << ": block " << got << ", frame by frame " << expected.gain (0, ch);
            }
        }

        // A block of 0 frames still moves on by one, and neither stage sees that sample. This
        // keeps the loop advancing whatever the lengths are.
        start += std::max (count, 1);
    }

    EXPECT_EQ (mismatches, 0);

    EXPECT_EQ (byBlock.stage.warmupCounter, byFrame.stage.warmupCounter);
    EXPECT_EQ (byBlock.stage.ring.writePosition, byFrame.stage.ring.writePosition);
    EXPECT_EQ (byBlock.stage.ring.readPosition, byFrame.stage.ring.readPosition);
    for (int ch = 0; ch < 2; ++ch)
    {
        // Compared as bits because the programme's NaNs could reach these values, and EXPECT_EQ on
        // two NaN floats fails even when they are identical.
        EXPECT_EQ (enhancedBitsOf (byBlock.stage.envelope[(size_t) ch]), enhancedBitsOf (byFrame.stage.envelope[(size_t) ch])) << ch;
        EXPECT_EQ (enhancedBitsOf (byBlock.stage.detectorLevels[(size_t) ch]), enhancedBitsOf (byFrame.stage.detectorLevels[(size_t) ch])) << ch;
    }

    // The state after: detector, average ring and hold carry on alike. The first half outside max-filter mode,
    // where a live stage reads its look-ahead detector again; the second half with the run's settings.
    mismatches = 0;
    // Taken after the loop, so it includes whatever the events last wrote.
    const auto lastSettings = settings;
    settings.maxFilterOn = false;
    byFrame.stage.setBlockSettings (settings);
    byBlock.stage.setBlockSettings (settings);

    for (int i = 0; i < 3000; ++i)
    {
        if (i == 1500)
        {
            byFrame.stage.setBlockSettings (lastSettings);
            byBlock.stage.setBlockSettings (lastSettings);
        }

        // Steps of 7 through 7000 samples visit 1000 different ones and then repeat, so the 3000
        // frames make three passes over all the stretches. The switch at i = 1500 lands on sample
        // 3500, where the NaNs and infinities begin.
        const auto k = (size_t) ((i * 7) % length);
        auto a = byFrame.stage.processFrame (programme[0][k], programme[1][k]);
        auto b = byBlock.stage.processFrame (programme[0][k], programme[1][k]);

        for (int ch = 0; ch < 2; ++ch)
            if ((enhancedBitsOf (a.gain (0, ch)) != enhancedBitsOf (b.gain (0, ch)) || enhancedBitsOf (a.output (0, ch)) != enhancedBitsOf (b.output (0, ch)))
                && ++mismatches <= 5)
                ADD_FAILURE() << "after the run, frame " << i << " channel " << ch;
    }

    EXPECT_EQ (mismatches, 0);
}

std::string enhancedBlockCaseName (const ::testing::TestParamInfo<std::tuple<EnhancedBlockCase, EnhancedBlockPaths>>& caseInfo)
{
    const auto& [c, paths] = caseInfo.param;
    // The suffix keeps the two runs of a row apart, for example uneven_blocks_vector_paths and
    // uneven_blocks_plain_forms.
    return std::string (c.name) + (paths == EnhancedBlockPaths::vector ? "_vector_paths" : "_plain_forms");
}

// One round covers 2155 frames, counting the one skipped by the empty block, so the 7000 frames
// take 34 blocks. Events that depend on the block index can count on indices 0 to 33.
const std::vector<int> unevenBlocks { 1, 300, 17, 512, 3, 64, 0, 255, 2, 1000 };

INSTANTIATE_TEST_SUITE_P (Table, EnhancedBlockMatchesFrames, ::testing::Combine (::testing::Values (
    EnhancedBlockCase { "blocks_of_512", DetectionMode::live, { 512 }, {}, {} },
    EnhancedBlockCase { "single_frames", DetectionMode::live, { 1 }, {}, {} },
    EnhancedBlockCase { "blocks_of_7", DetectionMode::live, { 7 }, {}, {} },
    EnhancedBlockCase { "uneven_blocks", DetectionMode::live, unevenBlocks, {}, {} },
    EnhancedBlockCase { "link_half", DetectionMode::live, unevenBlocks, [] (EnhancedBlockSettings& s) { s.link = 0.5f; }, {} },
    EnhancedBlockCase { "link_above_one", DetectionMode::live, { 512 }, [] (EnhancedBlockSettings& s) { s.link = 3.0f; }, {} },
    EnhancedBlockCase { "max_filter_on", DetectionMode::live, unevenBlocks, [] (EnhancedBlockSettings& s) { s.maxFilterOn = true; }, {} },
    EnhancedBlockCase { "max_filter_with_long_hold", DetectionMode::live, { 7 },
                        [] (EnhancedBlockSettings& s) { s.maxFilterOn = true; s.maxFilterLength = 300; s.holdSamples = 200; }, {} },
    EnhancedBlockCase { "buffer_defense_off", DetectionMode::live, unevenBlocks, [] (EnhancedBlockSettings& s) { s.bufferDefense = false; }, {} },
    EnhancedBlockCase { "shadow", DetectionMode::shadow, unevenBlocks, [] (EnhancedBlockSettings& s) { s.link = 0.5f; }, {} },
    EnhancedBlockCase { "shadow_blocks_of_512", DetectionMode::shadow, { 512 }, {}, {} },
    EnhancedBlockCase { "shadow_single_frames", DetectionMode::shadow, { 1 }, [] (EnhancedBlockSettings& s) { s.link = 3.0f; }, {} },
    EnhancedBlockCase { "shadow_buffer_defense_off_average_off", DetectionMode::shadow, { 7, 512, 33 },
                        [] (EnhancedBlockSettings& s) { s.bufferDefense = false; s.averageSize = 0; }, {} },
    EnhancedBlockCase { "shadow_reset_and_lookahead_change_between_blocks", DetectionMode::shadow, unevenBlocks, {},
                        [] (int block, EnhancedLimiterFamily& stage, EnhancedBlockSettings& s)
                        {
                            // Five look-aheads against a reset on every fourth block: blocks 3, 7,
                            // 11, 15 and 19 reset with 5000, 1472, 1, 30 and 7, so each value
                            // meets a reset. The reset comes before setBlockSettings, so the new
                            // look-ahead reaches the stage only after it.
                            const int lookaheads[] = { 30, 1, enhancedBlockWork, 5000, 7 };
                            s.lookahead = lookaheads[block % 5];
                            if (block % 4 == 3)
                                stage.reset();
                        } },
    EnhancedBlockCase { "max_filter_blocks_of_512_linked", DetectionMode::live, { 512 },
                        [] (EnhancedBlockSettings& s) { s.maxFilterOn = true; s.link = 0.5f; }, {} },
    EnhancedBlockCase { "max_filter_hold_of_one_window_of_one", DetectionMode::live, unevenBlocks,
                        [] (EnhancedBlockSettings& s) { s.maxFilterOn = true; s.maxFilterLength = 1; s.holdSamples = 1; }, {} },
    EnhancedBlockCase { "max_filter_off_without_hold", DetectionMode::live, { 512, 9 },
                        [] (EnhancedBlockSettings& s) { s.maxFilterOn = true; s.maxFilterLength = 0; s.holdSamples = 0; }, {} },
    EnhancedBlockCase { "max_filter_longer_than_its_ring", DetectionMode::live, { 512 },
                        [] (EnhancedBlockSettings& s) { s.maxFilterOn = true; s.maxFilterLength = 100000; s.holdSamples = 3000; }, {} },
    EnhancedBlockCase { "max_filter_switched_and_lookahead_changed_between_blocks", DetectionMode::live, unevenBlocks, {},
                        [] (int block, EnhancedLimiterFamily&, EnhancedBlockSettings& s)
                        {
                            // Periods of 7 and 3 share no factor, so each look-ahead is met with
                            // the max filter on and off: 5 comes with it off in block 1 and on in
                            // block 8.
                            const int lookaheads[] = { 30, 5, 700, 1, enhancedBlockWork, 5000, 31 };
                            s.lookahead = lookaheads[block % 7];
                            s.maxFilterOn = block % 3 != 1;
                        } },
    EnhancedBlockCase { "max_filter_switched_between_blocks", DetectionMode::live, unevenBlocks, {},
                        [] (int block, EnhancedLimiterFamily&, EnhancedBlockSettings& s) { s.maxFilterOn = block % 3 != 1; } },
    EnhancedBlockCase { "max_filter_length_shrinks_between_blocks", DetectionMode::live, { 300, 7, 512 },
                        [] (EnhancedBlockSettings& s) { s.maxFilterOn = true; },
                        [] (int block, EnhancedLimiterFamily&, EnhancedBlockSettings& s)
                        {
                            // Shrinks in two steps, 400 to 40 to 3, then jumps to 900 and drops
                            // back to 400. Four lengths against three block sizes bring every
                            // pairing within 12 blocks.
                            const int lengths[] = { 400, 40, 3, 900 };
                            s.maxFilterLength = lengths[block % 4];
                        } },
    EnhancedBlockCase { "average_off", DetectionMode::live, { 512 }, [] (EnhancedBlockSettings& s) { s.averageSize = 0; }, {} },
    EnhancedBlockCase { "average_off_linked", DetectionMode::live, { 7 }, [] (EnhancedBlockSettings& s) { s.averageSize = 0; s.link = 1.0f; }, {} },
    EnhancedBlockCase { "average_long_full_weight", DetectionMode::live, unevenBlocks,
                        [] (EnhancedBlockSettings& s) { s.averageSize = 700; s.averageWeight = 1.0f; }, {} },
    EnhancedBlockCase { "average_longer_than_its_ring", DetectionMode::live, { 512 },
                        [] (EnhancedBlockSettings& s) { s.averageSize = 100000; s.averageWeight = 0.8f; }, {} },
    EnhancedBlockCase { "average_weight_out_of_range", DetectionMode::live, { 512 }, [] (EnhancedBlockSettings& s) { s.averageWeight = 2.5f; }, {} },
    EnhancedBlockCase { "zero_times_low_threshold", DetectionMode::live, unevenBlocks,
                        [] (EnhancedBlockSettings& s) { s.attackMs = 0.0f; s.releaseMs = 0.0f; s.threshold = 0.25f; }, {} },
    EnhancedBlockCase { "lookahead_changes_between_blocks", DetectionMode::live, unevenBlocks, {},
                        [] (int block, EnhancedLimiterFamily&, EnhancedBlockSettings& s)
                        {
                            const int lookaheads[] = { 30, 5, 700, 1, enhancedBlockWork, 5000, 31 };
                            s.lookahead = lookaheads[block % 7];
                        } },
    EnhancedBlockCase { "average_size_and_times_change_between_blocks", DetectionMode::live, unevenBlocks, {},
                        [] (int block, EnhancedLimiterFamily&, EnhancedBlockSettings& s)
                        {
                            // Goes through long, short and zero sizes. As 6 is even, sizes 30, 400
                            // and 0 come with the 0.3 attack and 7, 1 and 29 with 2.0.
                            const int sizes[] = { 30, 7, 400, 1, 0, 29 };
                            s.averageSize = sizes[block % 6];
                            s.attackMs = block % 2 == 0 ? 0.3f : 2.0f;
                        } },
    EnhancedBlockCase { "lengths_applied_between_blocks", DetectionMode::live, { 300, 7, 512 }, {},
                        [] (int block, EnhancedLimiterFamily& stage, EnhancedBlockSettings& s)
                        {
                            // The lengths go into s as well as to applyLengths, so the
                            // setBlockSettings that follows hands over the same values.
                            s.maxFilterLength = block % 3 == 0 ? 40 : 12;
                            s.averageSize = block % 4 == 0 ? 30 : 90;
                            stage.applyLengths (s.maxFilterLength, s.averageSize);
                        } },
    EnhancedBlockCase { "reset_between_blocks", DetectionMode::live, { 5, 512, 40, 9 }, [] (EnhancedBlockSettings& s) { s.link = 0.3f; },
                        [] (int block, EnhancedLimiterFamily& stage, EnhancedBlockSettings&)
                        {
                            // Resets fall on blocks 2, 5, 8 and 11, which are 40, 512, 5 and 9
                            // frames long, so each block size gets to follow a reset.
                            if (block % 3 == 2)
                                stage.reset();
                        } },
    EnhancedBlockCase { "ring_resized_between_blocks", DetectionMode::live, unevenBlocks, {},
                        [] (int block, EnhancedLimiterFamily& stage, EnhancedBlockSettings& s)
                        {
                            if (block % 4 == 1)
                            {
                                // Blocks 1, 9, 17, 25 and 33 cut the ring to a length of 1, below
                                // the look-ahead of 40; blocks 5, 13, 21 and 29 set 69, 77, 85 and
                                // 93, above it. Block 33 is the last, so the run after the
                                // programme starts from a ring of length 1.
                                stage.ring.setLength (block % 8 == 1 ? 1 : 64 + block);
                                stage.warmupCounter = 0;
                            }
                            s.lookahead = 40;
                        } }),
    ::testing::Values (EnhancedBlockPaths::vector, EnhancedBlockPaths::plain)),
    enhancedBlockCaseName);
} // namespace
