// The processor's output pinned bit for bit: each configuration's output over a fixed programme hashes to
// the value it gave when it was pinned. A change that alters what a user hears, by a single bit of one
// sample, shows here; one that only makes the processor cheaper does not.
#include "chain/ChainTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

using namespace chaintest;

namespace
{
struct OutputCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> settings;
    double rate;
    int blockSize;
    uint64_t noiseHash, transientsHash;
};

// FNV-1a over every sample's bits, channel after channel.
uint64_t hashOf (const juce::AudioBuffer<float>& buffer)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            hash ^= std::bit_cast<uint32_t> (buffer.getSample (c, i));
            hash *= 0x100000001b3ull;
        }
    return hash;
}

uint64_t outputHash (const OutputCase& c, juce::AudioBuffer<float> programme)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    for (const auto& [id, value] : c.settings)
        setParameter (*processor, id, value);
    processor->setRateAndBufferSizeDetails (c.rate, c.blockSize);
    processor->prepareToPlay (c.rate, c.blockSize);
    processInBlocks (*processor, programme, c.blockSize);
    return hashOf (programme);
}

class ProcessorOutput : public ::testing::TestWithParam<OutputCase> {};
} // namespace

TEST_P (ProcessorOutput, IsTheOutputItWasPinnedAt)
{
    const auto& c = GetParam();
    const auto length = (int) (1.5 * c.rate);
    EXPECT_EQ (outputHash (c, makeNoiseBursts (length, c.rate, 6.0f)), c.noiseHash) << c.name << ": noise bursts";
    EXPECT_EQ (outputHash (c, makeTransients (length, c.rate, 0.0f)), c.transientsHash) << c.name << ": transients";
}

INSTANTIATE_TEST_SUITE_P (
    Configurations, ProcessorOutput,
    ::testing::Values (
        OutputCase { "default", {}, 48000.0, 512, 0x6c1ef34d33bcff0full, 0xc0deb8ecc1098fe9ull },
        OutputCase { "default_odd_blocks", {}, 48000.0, 37, 0x6c1ef34d33bcff0full, 0xc0deb8ecc1098fe9ull },
        OutputCase { "default_96k", {}, 96000.0, 512, 0x5829bf3b58bc8d9dull, 0x8f0bc7008106474aull },
        OutputCase { "full_chain", { { "tone", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "safety_enabled", 1.0f }, { "drive", 6.0f } },
                     48000.0, 512, 0xd087df2b18e58a55ull, 0x75f01083e7481e69ull },
        OutputCase { "ixen", { { "typeLimiter1Slot1", 0.0f }, { "drive", 6.0f } }, 48000.0, 512, 0xc72f4b2ab5cf3536ull, 0x8b037ddcf8b4a363ull },
        OutputCase { "simple", { { "typeLimiter1Slot1", 1.0f }, { "drive", 6.0f } }, 48000.0, 512, 0x13d841635d7a0fc2ull, 0xf508d1081cd90df3ull },
        OutputCase { "standard", { { "typeLimiter1Slot1", 2.0f }, { "drive", 6.0f } }, 48000.0, 512, 0xb10ed4786c562d20ull, 0x6c7aa0c9f9619d09ull },
        OutputCase { "enhanced", { { "typeLimiter1Slot1", 3.0f }, { "drive", 6.0f } }, 48000.0, 512, 0x08900e321afc17b9ull, 0xb77e5f09997730b5ull },
        OutputCase { "ixen_tone", { { "typeLimiter1Slot1", 0.0f }, { "tone", 1.0f }, { "drive", 6.0f } }, 48000.0, 512, 0x4d52393d4ab9aee9ull, 0x3bb4a3d7958134b2ull },
        OutputCase { "simple_tone", { { "typeLimiter1Slot1", 1.0f }, { "tone", 1.0f }, { "drive", 6.0f } }, 48000.0, 512, 0xb7156899c9db032cull, 0x69e2689513b12403ull },
        OutputCase { "standard_tone", { { "typeLimiter1Slot1", 2.0f }, { "tone", 1.0f }, { "drive", 6.0f } }, 48000.0, 512, 0x828c43b5f683bf58ull, 0x81f477b6fc214b15ull },
        OutputCase { "enhanced_tone", { { "typeLimiter1Slot1", 3.0f }, { "tone", 1.0f }, { "drive", 6.0f } }, 48000.0, 512, 0x2711e6b1130e23d8ull, 0x55cb4befb3fda015ull },
        OutputCase { "standard_stage_two",
                     { { "typeLimiter2Slot1", 2.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "drive", 6.0f } }, 48000.0, 512, 0x5383473830b0ee82ull, 0x0ed1a6275f40aba8ull },
        OutputCase { "enhanced_stage_two",
                     { { "typeLimiter2Slot1", 3.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "drive", 6.0f } }, 48000.0, 512, 0xf557dea6b34b25e1ull, 0x8b037ddcf8b4a363ull }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
