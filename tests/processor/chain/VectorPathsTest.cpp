/*
 * Renders one difficult programme on the vector paths, then again with the plain forms for all
 * blocks or for the first part of them, and compares the outputs bit by bit. Each render builds a
 * fresh processor with the same settings and input, so the choice of path is the only difference
 * between them. That choice is held by a scoped object whose lifetime spans the plain blocks.
 */
#include "ChainTestSupport.h"
#include "support/ScopedVectorPaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace chaintest;

namespace
{
constexpr double pathsRate = 48000.0;
// An odd length, so a block never divides evenly into groups of 2, 4 or 8 samples, and it stays
// below the 512 the processor is prepared for.
constexpr int pathsBlock = 437;

struct PathsCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> settings;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathsCase; failures then print the name instead of raw bytes.
void PrintTo (const PathsCase& c, std::ostream* os) { *os << c.name; }

// Clicks over a quiet bed, then a stretch of subnormal values, silence, a NaN burst and single infinite samples
// of either sign, then loud clicks again; the channels differ.
juce::AudioBuffer<float> hardProgramme()
{
    constexpr int length = 36000;
    auto buffer = makeTransients (length, pathsRate, 6.0f);
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    for (int c = 0; c < 2; ++c)
    {
        auto* x = buffer.getWritePointer (c);
        // Values of 1 to 3 times 1e-40 lie below the smallest normal float, about 1.18e-38. The
        // sign flips on every sample and is opposite in the two channels: sample 9000 is +1e-40 on
        // the left and -1e-40 on the right.
        for (int i = 9000; i < 12000; ++i)
            x[i] = (i % 2 == c ? 1.0f : -1.0f) * 1.0e-40f * (float) (1 + i % 3);
        for (int i = 12000; i < 14000; ++i)
            x[i] = 0.0f;
        for (int i = 20000; i < 20040; ++i)
            x[i] = nan;
        // Channel 0 gets +infinity at 24000 and channel 1 gets -infinity at 24007, so the bad
        // samples do not line up across channels.
        x[24000 + 7 * c] = c == 0 ? inf : -inf;
        x[24100] = -inf;
        x[26000 + c] = nan;
    }

    return buffer;
}

// The programme through a processor with the case's settings; the blocks before `plainBlocks` run on the plain
// forms, the rest on the vector paths.
juce::AudioBuffer<float> renderOnPaths (const PathsCase& c, int plainBlocks)
{
    auto processor = makePreparedProcessor (pathsRate, 512);
    setParameter (*processor, "drive", 6.0f);
    setParameter (*processor, "ch_link", 0.5f);
    for (const auto& [id, value] : c.settings)
        setParameter (*processor, id, value);
    // Requested after all settings are written, so the first block already runs with them.
    processor->getLimiterChain().requestMultibandLaneReset();
    processor->getLimiterChain().requestToneChange();

    auto buffer = hardProgramme();
    // Stays empty when plainBlocks is 0, and resetting an empty optional does nothing. When
    // plainBlocks covers the whole programme, the reset below is never reached and the scope ends
    // as this function returns.
    std::optional<brisolan::test::ScopedVectorPaths> plain;
    processInBlocks (*processor, buffer, pathsBlock, [&plain, plainBlocks] (int block)
    {
        if (block == 0 && plainBlocks > 0)
            plain.emplace (false);
        if (block == plainBlocks)
            plain.reset();
    });
    return buffer;
}

class VectorPathsInTheProcessor : public ::testing::TestWithParam<PathsCase> {};

// Every output sample of the plain forms is the vector paths' to the bit, and so is every sample after a
// switch back to the vector paths mid-programme: the plain forms leave the state the vector paths would.
TEST_P (VectorPathsInTheProcessor, PlainFormsGiveTheOutputOfTheVectorPaths)
{
    const auto& c = GetParam();
    const auto expected = renderOnPaths (c, 0);
    // Rounded up to count the short last block: 36000 samples in blocks of 437 give 83.
    const auto totalBlocks = (expected.getNumSamples() + pathsBlock - 1) / pathsBlock;

    // The second run switches after 83 * 2 / 3 = 55 blocks, at sample 24035. That falls between
    // the infinities near 24000 and the one at 24100, so the vector paths take over state that has
    // just met non-finite input.
    for (const auto plainBlocks : { totalBlocks, totalBlocks * 2 / 3 })
    {
        const auto actual = renderOnPaths (c, plainBlocks);
        int mismatches = 0;

        // Bits are compared because NaN never equals itself as a float and +0 equals -0. Every
        // mismatch is counted, but only the first five are printed.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                if (std::bit_cast<std::uint32_t> (actual.getSample (ch, i)) != std::bit_cast<std::uint32_t> (expected.getSample (ch, i))
                    && ++mismatches <= 5)
                    ADD_FAILURE() << c.name << ": plain forms for " << plainBlocks << " blocks, sample " << i << " channel " << ch
                                  << ": " << actual.getSample (ch, i) << " against " << expected.getSample (ch, i);

        EXPECT_EQ (mismatches, 0) << c.name << ", plain forms for " << plainBlocks << " blocks";
    }
}

// Across the rows, both the first and the second stage run each of the families 0 to 3.
INSTANTIATE_TEST_SUITE_P (Chains, VectorPathsInTheProcessor, ::testing::Values (
    PathsCase { "ixen", { { "typeLimiter1Slot1", 0.0f } } },
    PathsCase { "ixen_max_filter_tone", { { "typeLimiter1Slot1", 0.0f }, { "isIxenMaxFilter", 1.0f }, { "tone", 1.0f } } },
    PathsCase { "simple_stage2_standard_safety", { { "typeLimiter1Slot1", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f },
                                                   { "typeLimiter2Slot1", 2.0f }, { "safety_enabled", 1.0f } } },
    PathsCase { "standard_programme_dependent_times", { { "typeLimiter1Slot1", 2.0f }, { "standardAutoEnvEnabledL1S1", 1.0f },
                                                        { "standardAutoReleaseEnabledL1S1", 1.0f } } },
    PathsCase { "standard_stage2_enhanced_safety", { { "typeLimiter1Slot1", 2.0f }, { "enabledSimpleLimiter2Slot1", 1.0f },
                                                     { "typeLimiter2Slot1", 3.0f }, { "safety_enabled", 1.0f } } },
    PathsCase { "enhanced", { { "typeLimiter1Slot1", 3.0f } } },
    PathsCase { "enhanced_max_filter_tone", { { "typeLimiter1Slot1", 3.0f }, { "isIxenMaxFilter", 1.0f }, { "tone", 1.0f } } },
    PathsCase { "enhanced_stage2_ixen", { { "typeLimiter1Slot1", 3.0f }, { "enabledSimpleLimiter2Slot1", 1.0f },
                                          { "typeLimiter2Slot1", 0.0f } } },
    PathsCase { "ixen_tone_simple_stage2_safety", { { "typeLimiter1Slot1", 0.0f }, { "tone", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f },
                                                    { "typeLimiter2Slot1", 1.0f }, { "safety_enabled", 1.0f } } }),
    [] (const auto& pathsCase) { return std::string (pathsCase.param.name); });
} // namespace
