/*
 * Checks how much state each reset depth clears, by processing loud noise, posting a request and
 * then processing silence, where leftover delay, detector or gain state shows up. The helper run
 * also feeds a second processor that gets no request, so a difference between the two outputs
 * comes from the reset. A request takes effect in the processing that follows it, and the deepest
 * one leaves a preparation pending until runPendingChainWork or prepareToPlay carries it out.
 * Tests that need other signals or several requests build their own sequence on the same fixture.
 */
#include "ChainTestSupport.h"

#include <gtest/gtest.h>

using namespace chaintest;

namespace
{
// Two processors fed the same loud programme; the one under test takes a reset request before `resetBlock`.
class ResetDepthTest : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int block = 512;

    void SetUp() override
    {
        processor = makePreparedProcessor (rate, block);
        reference = makePreparedProcessor (rate, block);
        for (auto* p : { processor.get(), reference.get() })
        {
            setParameter (*p, "safety_enabled", 1.0f);
            setParameter (*p, "attackLimiter1Slot1", 2.0f);   // slow enough that the hard safety works too
        }
    }

    // Loud blocks, then the reset, then silent blocks.
    void run (ResetLevel depth, bool keepSafety = true)
    {
        auto loud = makeNoiseBursts (block * 4, rate, 12.0f);
        // Processing overwrites its buffer in place, so the reference needs its own copy, taken
        // before the first render.
        auto loudCopy = loud;
        processInBlocks (*processor, loud, block);
        processInBlocks (*reference, loudCopy, block);

        // Only the processor under test gets the request; the silent blocks below are the first
        // ones that can act on it.
        processor->requestReset (depth, keepSafety);
        // Two blocks of zeros, 1024 samples: any non-zero output sample must come from state left
        // by the loud part.
        silentOutput = juce::AudioBuffer<float> (2, block * 2);
        silentOutput.clear();
        referenceOutput = silentOutput;
        processInBlocks (*processor, silentOutput, block);
        processInBlocks (*reference, referenceOutput, block);
    }

    bool outputsMatch() const
    {
        // Exact comparison works because both processors run the same code on the same input; a
        // single differing sample means the reset changed something audible.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < silentOutput.getNumSamples(); ++i)
                if (silentOutput.getSample (c, i) != referenceOutput.getSample (c, i))
                    return false;
        return true;
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor, reference;
    juce::AudioBuffer<float> silentOutput, referenceOutput;
};
} // namespace

TEST_F (ResetDepthTest, DepthZeroIsConsumedWithoutTouchingAnything)
{
    run (resetNone);
    EXPECT_TRUE (outputsMatch());
    // A detector envelope still above zero after the silence shows that the request left the state
    // alone, beyond the output being equal.
    EXPECT_GT (processor->getLimiterChain().ixen (0).followers[0].envelope, 0.0f);
}

TEST_F (ResetDepthTest, DepthOneDropsTheDelayedTailButKeepsTheDetectors)
{
    run (resetMinimal);
    EXPECT_FALSE (outputsMatch());   // the reference still plays its delayed tail
    // Without an audible tail in the reference, the zero peak expected next would prove nothing
    // about the reset.
    EXPECT_GT (peakOf (referenceOutput), 0.0f);
    EXPECT_EQ (peakOf (silentOutput), 0.0f);
    EXPECT_GT (processor->getLimiterChain().ixen (0).followers[0].envelope, 0.0f);
}

TEST_F (ResetDepthTest, DepthTwoAlsoClearsDetectorsAndEnvelopesButKeepsTheHardSafety)
{
    auto& chain = processor->getLimiterChain();
    // keepSafety stays at its default of true, which the last expectation of this test depends on.
    run (resetMedium);
    EXPECT_EQ (peakOf (silentOutput), 0.0f);
    EXPECT_EQ (chain.ixen (0).followers[0].envelope, 0.0f);
    EXPECT_EQ (chain.ixen (0).detectorLevels[0], 0.0f);
    EXPECT_LT (chain.safetyState().gainDb[0], 0.0);   // still releasing from the loud part
}

TEST_F (ResetDepthTest, AForcedDepthTwoAlsoClearsTheHardSafety)
{
    auto& chain = processor->getLimiterChain();
    auto loud = makeNoiseBursts (block * 4, rate, 12.0f);
    processInBlocks (*processor, loud, block);
    // The hard safety must be reducing gain before the reset, or finding 0 dB afterwards would
    // show nothing.
    ASSERT_LT (chain.safetyState().gainDb[0], 0.0);

    processor->requestReset (resetMedium, false);
    juce::AudioBuffer<float> silence (2, block);
    silence.clear();
    processInBlocks (*processor, silence, block);
    // Natural release cannot explain an exact zero: in the test above, the same loud signal leaves
    // the gain below 0 dB even after two silent blocks, and here only one has passed.
    EXPECT_EQ (chain.safetyState().gainDb[0], 0.0);

    // Only that one reset was forced; the next keeps the safety state again.
    auto again = makeNoiseBursts (block * 4, rate, 12.0f);
    processInBlocks (*processor, again, block);
    ASSERT_LT (chain.safetyState().gainDb[0], 0.0);
    processor->requestReset (resetMedium);
    processInBlocks (*processor, silence, block);
    EXPECT_LT (chain.safetyState().gainDb[0], 0.0);
}

TEST_F (ResetDepthTest, DepthThreeLeavesThePreparationToTheMessageThreadAndPassesTheAlignedDryMeanwhile)
{
    auto loud = makeNoiseBursts (block * 4, rate, 12.0f);
    processInBlocks (*processor, loud, block);

    setParameter (*processor, "lookaheadLimiter1Slot1", 5.0f);
    auto quiet = makeSine (block, rate, 200.0, -30.0f);
    // The changed lookahead has to pass through a processed block before the pending work can
    // report the new latency.
    processInBlocks (*processor, quiet, block);
    processor->runPendingChainWork();   // the host now knows the new latency
    const auto latency = processor->getReportedLatencySamples();
    // The setting of 5 gives 5 ms x 48 samples per ms = 240 samples.
    ASSERT_EQ (latency, 240);

    processor->requestReset (resetFull);
    const auto input = makeSine (block * 2, rate, 200.0, 6.0f);
    // Rendering happens in place, so the untouched input is kept for the sample-by-sample
    // comparison with the delayed output.
    auto output = input;
    processInBlocks (*processor, output, block);
    // Both blocks of the buffer were processed with the preparation still outstanding, so
    // processing itself never carries it out.
    EXPECT_TRUE (processor->isFullPreparationPending());

    // The dry signal, latency-aligned: the first `latency` samples still come from the loud blocks.
    for (int i = latency; i < output.getNumSamples(); ++i)
        ASSERT_EQ (output.getSample (0, i), input.getSample (0, i - latency)) << "sample " << i;

    processor->runPendingChainWork();
    EXPECT_FALSE (processor->isFullPreparationPending());
    EXPECT_EQ (processor->getLimiterChain().ixen (0).followers[0].envelope, 0.0f);

    auto after = makeSine (block * 8, rate, 200.0, 6.0f);
    processInBlocks (*processor, after, block);
    EXPECT_LE (peakOf (after), 1.0f + 1.0e-6f);   // limiting again
    // The lower bound keeps a silent output from passing as a limited one.
    EXPECT_GT (peakOf (after), 0.5f);
}

TEST_F (ResetDepthTest, APreparationLeftByAResetWaitsWhileTheHostHasReleased)
{
    processor->requestReset (resetFull);
    auto quiet = makeSine (block, rate, 200.0, -30.0f);
    processInBlocks (*processor, quiet, block);
    ASSERT_TRUE (processor->isFullPreparationPending());

    processor->releaseResources();
    // After releaseResources this call must leave the pending flag set; the next prepareToPlay
    // does the work and clears it.
    processor->runPendingChainWork();
    EXPECT_TRUE (processor->isFullPreparationPending()) << "nothing is prepared behind the host's back";

    processor->prepareToPlay (rate, block);
    EXPECT_FALSE (processor->isFullPreparationPending());
    EXPECT_TRUE (processor->getLimiterChain().isReady());
}

TEST_F (ResetDepthTest, SeveralRequestsBetweenTwoBlocksCollapseIntoTheLastDepth)
{
    auto loud = makeNoiseBursts (block * 4, rate, 12.0f);
    auto loudCopy = loud;
    processInBlocks (*processor, loud, block);
    processInBlocks (*reference, loudCopy, block);

    processor->requestReset (resetMinimal);
    // The later request replaces the earlier one instead of the deeper one winning. Had
    // resetMinimal survived, the delayed tail would be gone and the comparison with the reference
    // would fail.
    processor->requestReset (resetNone);

    juce::AudioBuffer<float> silence (2, block), referenceSilence (2, block);
    silence.clear();
    referenceSilence.clear();
    processInBlocks (*processor, silence, block);
    processInBlocks (*reference, referenceSilence, block);

    EXPECT_GT (peakOf (referenceSilence), 0.0f);   // the delayed tail
    for (int i = 0; i < block; ++i)
        ASSERT_EQ (silence.getSample (0, i), referenceSilence.getSample (0, i));
}
