/*
 * Runs the processor with a counter armed around each processing call and expects no heap calls
 * and no locks on the audio thread. The fixture prepares a processor and a looping test signal,
 * and processBlocks() feeds it block by block, keeping its own copying outside the counted
 * stretch. The first two tests show that the counter does see locks and allocations, without which
 * the zeros expected later would prove nothing. The rest change settings, request resets or switch
 * the processing path between counted blocks.
 */
#include "AllocationCounter.h"
#include "ChainTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>

using namespace chaintest;

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

class AudioThreadAllocation : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int block = 512;

    void SetUp() override
    {
        processor = makePreparedProcessor (rate, block);
        // 64 blocks of 512 samples, 32768 in all, which processBlocks() plays in a loop.
        programme = makeNoiseBursts (block * 64, rate, 12.0f);
        blockBuffer.setSize (2, block);
    }

    void apply (const Settings& settings)
    {
        // Runs outside any counting scope, so what setting a parameter costs on the calling side
        // is not held against the audio thread.
        for (const auto& [id, value] : settings)
            setParameter (*processor, id, value);
    }

    // Processes `count` blocks of the programme; returns the allocations and blocking lock calls made
    // inside processBlock.
    size_t processBlocks (int count, bool hostBypass = false)
    {
        juce::MidiBuffer midi;
        size_t allocations = 0, locks = 0;

        for (int b = 0; b < count; ++b)
        {
            // position carries on between calls, so the signal continues where the last call
            // stopped. At position 65 the block starts at 65 % 64 * 512 = sample 512.
            const auto start = (position++ % 64) * block;
            for (int c = 0; c < 2; ++c)
                blockBuffer.copyFrom (c, 0, programme, c, start, block);

            // Opened only after the input is copied and closed by take() below, so just the
            // processing call lies inside.
            allocationcounter::Scope scope;
            if (hostBypass)
                processor->processBlockBypassed (blockBuffer, midi);
            else
                processor->processBlock (blockBuffer, midi);
            // Both totals are taken in before the next pass arms the counter again and zeroes
            // them.
            locks += scope.locks();
            allocations += scope.take();
        }

        // Checked after the loop because the test framework may allocate by itself. The sum is
        // returned so that one comparison with zero in the caller covers heap calls and locks.
        EXPECT_EQ (locks, 0u) << "the audio thread took a lock";
        return allocations + locks;
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    juce::AudioBuffer<float> programme, blockBuffer;
    int position = 0;
};

struct ConfigurationCase
{
    const char* name;
    Settings settings;
};

// Adds the table parameter to the fixture, so each configuration starts from a freshly prepared
// processor.
class AudioThreadAllocationConfigurations : public AudioThreadAllocation, public ::testing::WithParamInterface<ConfigurationCase> {};
} // namespace

namespace
{
// A volatile pointer has to be really stored and read back, so the compiler cannot prove the
// memory unused and drop the new and delete pair.
void* volatile escaped = nullptr;   // keeps the optimiser from removing the allocations below
}

TEST (AllocationCounter, SeesALockTakenOnThisThread)
{
    if (! allocationcounter::countsLocks())
        GTEST_SKIP() << "the sanitizer runtime owns the lock calls";

    // Both locks are built before the scope opens, so only taking them is counted.
    std::mutex mutex;
    juce::CriticalSection section;
    allocationcounter::Scope scope;
    {
        const std::scoped_lock lock (mutex);
    }
    {
        const juce::ScopedLock lock (section);
    }
    // One count for the std::mutex and one for the critical section, though neither is contended.
    // Taking a lock must not show up as an allocation, hence the zero below.
    EXPECT_EQ (scope.locks(), 2u);
    EXPECT_EQ (scope.take(), 0u);
}

TEST (AllocationCounter, SeesAnAllocationOnThisThread)
{
    allocationcounter::Scope scope;
    auto* numbers = new int[64];
    escaped = numbers;
    delete[] static_cast<int*> (escaped);
    // A lower bound, because the exact figure depends on the build. With malloc replaced, new[]
    // and delete[] each count in the operator and again in malloc or free, which makes 4. With
    // only the operators replaced it is 2.
    EXPECT_GE (scope.take(), 1u);

    if (allocationcounter::countsMalloc())
    {
        // The first scope has already been taken, so its destructor will not disarm the counter,
        // and arming again here loses nothing.
        allocationcounter::Scope frameworkScope;
        juce::AudioBuffer<float> buffer (2, 1000);   // the framework's buffers allocate with malloc
        escaped = buffer.getWritePointer (0);
        EXPECT_GE (frameworkScope.take(), 1u);
    }
}

// The configurations are applied between blocks, so the audio thread also re-derives its state from them
// (parameter refresh) inside the counted blocks.
TEST_P (AudioThreadAllocationConfigurations, ProcessBlockNeverAllocatesAfterPreparation)
{
    // Two blocks with the prepared settings come first, so the configuration arrives as a change
    // to a running processor. Their heap count is dropped, but a lock in them would still fail
    // inside processBlocks().
    processBlocks (2);
    apply (GetParam().settings);
    EXPECT_EQ (processBlocks (24), 0u);
}

// Each entry sets only the parameters it names and leaves the others as prepared.
// typeLimiter1Slot1 runs from 0 to 3 over the four limiter types named by the first four cases.
// The names become test name suffixes, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (Table, AudioThreadAllocationConfigurations, ::testing::Values (
    ConfigurationCase { "ixen", { { "typeLimiter1Slot1", 0.0f } } },
    ConfigurationCase { "simple", { { "typeLimiter1Slot1", 1.0f }, { "lookaheadSimpleLimiter1Slot1", 15.0f } } },
    ConfigurationCase { "standard", { { "typeLimiter1Slot1", 2.0f }, { "standardAutoEnvEnabledL1S1", 1.0f },
                                      { "standardAutoReleaseEnabledL1S1", 1.0f } } },
    ConfigurationCase { "enhanced", { { "typeLimiter1Slot1", 3.0f }, { "enhancedMaxFilterLengthL1S1", 512.0f },
                                      { "enhancedRunningAvgSizeL1S1", 256.0f } } },
    ConfigurationCase { "every_stage_two", { { "enabledSimpleLimiter2Slot1", 1.0f }, { "typeLimiter2Slot1", 3.0f },
                                             { "typeLimiter1Slot1", 2.0f } } },
    ConfigurationCase { "ixen_stage_two", { { "enabledSimpleLimiter2Slot1", 1.0f }, { "typeLimiter2Slot1", 0.0f },
                                            { "maxFilterEnableLimiter2Slot1", 1.0f } } },
    ConfigurationCase { "max_filters_longest", { { "isIxenMaxFilter", 1.0f }, { "ixenMaxFilterBufferLength", 512.0f },
                                                 { "ixenMaxFilterHoldSamples", 256.0f }, { "maxFilterEnableLimiter1Slot1", 1.0f } } },
    ConfigurationCase { "longest_lookaheads", { { "lookaheadLimiter1Slot1", 15.0f }, { "lookaheadLimiter2Slot1", 15.0f },
                                                { "standardLookaheadL1S1", 15.0f }, { "enhancedLookaheadL2S1", 15.0f } } },
    ConfigurationCase { "hard_and_soft_safety", { { "safety_enabled", 1.0f }, { "outputLevelingEnabled", 1.0f } } },
    ConfigurationCase { "soft_safety_mvp2", { { "outputLevelingEnabled", 1.0f }, { "softSafetyAlgorithm", 1.0f },
                                              { "outputBlockSize", 4096.0f }, { "softSafetyHoldMs", 200.0f },
                                              { "softSafetyReferenceMode", 1.0f } } },
    ConfigurationCase { "bypass", { { "bypass", 1.0f } } },
    ConfigurationCase { "limiter_bypass", { { "limiter_bypass", 1.0f } } },
    ConfigurationCase { "diagnostics_timing", { { "nav4_button", 1.0f } } },
    ConfigurationCase { "tone", { { "tone", 1.0f } } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (AudioThreadAllocation, AutomationOfManyParametersDuringPlayback)
{
    // Each entry holds a parameter and the lowest and highest value drawn for it. Draws are
    // continuous even for switches and type selectors, so bypass may receive 0.37 and the
    // processor has to cope with it.
    const std::vector<std::pair<const char*, std::pair<float, float>>> ranges {
        { "typeLimiter1Slot1", { 0, 3 } }, { "typeLimiter2Slot1", { 0, 3 } }, { "enabledSimpleLimiter2Slot1", { 0, 1 } },
        { "threshold", { -30, 0 } }, { "input", { -20, 20 } }, { "drive", { 0, 20 } }, { "output", { -20, 0 } },
        { "ch_link", { 0, 1 } }, { "attackLimiter1Slot1", { 0.001f, 5 } }, { "releaseLimiter1Slot1", { 1, 500 } },
        { "lookaheadLimiter1Slot1", { 0.001f, 15 } }, { "lookaheadSimpleLimiter1Slot1", { 0.001f, 15 } },
        { "standardLookaheadL1S1", { 0.001f, 15 } }, { "enhancedLookaheadL1S1", { 0.001f, 15 } },
        { "lookaheadLimiter2Slot1", { 0.001f, 15 } }, { "standardSmoothAmountL1S1", { 0, 1 } },
        { "maxFilterEnableLimiter1Slot1", { 0, 1 } }, { "maxFilterCutoffLimiter1Slot1", { 50, 20000 } },
        { "maxFilterSlopeLimiter1Slot1", { 6, 48 } }, { "isIxenMaxFilter", { 0, 1 } },
        { "ixenMaxFilterBufferLength", { 8, 512 } }, { "ixenMaxFilterHoldSamples", { 1, 256 } },
        { "enhancedRunningAvgSizeL1S1", { 1, 256 } }, { "enhancedMaxFilterLengthL1S1", { 1, 512 } },
        { "enhancedMaxFilterHoldL2S1", { 0, 10 } }, { "safety_enabled", { 0, 1 } }, { "safety_knee", { 0, 12 } },
        { "outputLevelingEnabled", { 0, 1 } }, { "softSafetyAlgorithm", { 0, 1 } }, { "outputBlockSize", { 1, 4096 } },
        { "outputOverlap", { 0, 2048 } }, { "kneeWidthSimpleLimiter2Slot1", { 0, 20 } }, { "buff_defense", { 0, 1 } },
        { "limiter_bypass", { 0, 1 } }, { "bypass", { 0, 1 } }
    };

    // A fixed seed, so a failing sequence can be repeated.
    std::mt19937 random (99);
    size_t allocations = 0;

    for (int round = 0; round < 120; ++round)
    {
        // Six draws in each of 120 rounds make 720 changes over 35 parameters, about 20 for each.
        // One parameter can be drawn twice in the same round.
        for (int k = 0; k < 6; ++k)
        {
            const auto& [id, range] = ranges[random() % ranges.size()];
            setParameter (*processor, id, std::uniform_real_distribution<float> (range.first, range.second) (random));
        }

        // True in rounds 20, 60 and 100, so a warm-up is requested while the settings are moving.
        // The request is outside the count, the blocks that follow are inside it.
        if (round % 40 == 20)
            processor->getLimiterChain().requestWarmup();

        allocations += processBlocks (2);
    }

    EXPECT_EQ (allocations, 0u);
}

TEST_F (AudioThreadAllocation, ResetRequestsOfEveryDepth)
{
    processBlocks (4);

    // The second argument of requestReset() is true for the minimal and full depths and false for
    // the medium one.
    for (auto depth : { resetMinimal, resetMedium, resetFull })
    {
        processor->requestReset (depth, depth != resetMedium);
        // These blocks run while the message thread's share of the reset is still outstanding, and
        // the six after runPendingChainWork() run once it is done. Neither stretch may allocate.
        EXPECT_EQ (processBlocks (6), 0u) << "depth " << depth;
        processor->runPendingChainWork();   // the message thread's part of a full reset may allocate
        EXPECT_EQ (processBlocks (6), 0u) << "after depth " << depth;
    }
}

TEST_F (AudioThreadAllocation, HostBypassAndOverlongHostBlocks)
{
    EXPECT_EQ (processBlocks (8, true), 0u);

    // 3 * 512 + 17 = 1553 samples, more than the 512 prepared for and no multiple of it, so the
    // processor must manage a longer block and an odd remainder without growing a buffer.
    juce::AudioBuffer<float> longBlock (2, block * 3 + 17);
    longBlock.clear();
    juce::MidiBuffer midi;
    allocationcounter::Scope scope;
    processor->processBlock (longBlock, midi);
    EXPECT_EQ (scope.locks(), 0u);
    EXPECT_EQ (scope.take(), 0u);
}
