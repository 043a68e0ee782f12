/*
 * Drives the shadow limiter block by block and watches what reaches its output, its meters, its
 * capture lanes and its published analysis. Parameters travel as records through a ring that the
 * shadow reads in its own block, so a changed record has no effect until it has been pushed and a
 * block has run. Resets requested by other threads likewise wait for the next block. Preparation
 * may allocate and stays outside the block, which is why several tests check what the shadow does
 * while it is unprepared.
 */
#include "ShadowTestSupport.h"
#include "processor/chain/AllocationCounter.h"
#include "support/ScopedVectorPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>

using shadowtest::Harness;

namespace
{
class IxenLimiterShadowProcessorTest : public ::testing::Test, protected Harness
{
protected:
    // A session that evaluates on every block and ramps slowly enough to stay active for a while.
    void startEvaluatingSession()
    {
        // The record has to be changed before the blocks run, because they are what delivers it.
        // An interval of 5 ms is 240 samples at 48 kHz, less than one block of 512, so an
        // evaluation falls due in each block.
        record->inputLevelingEnabled = true;
        record->adaptEvalIntervalMs = 5.0f;
        shadow->beginShadowAnalysisSession();
        processBlocks (3);
    }
};
} // namespace

TEST_F (IxenLimiterShadowProcessorTest, ProcessesNothingUntilTheOwnerHasDeliveredARecord)
{
    // The argument says whether a record is pushed before the block is processed.
    EXPECT_TRUE (leavesBlockUntouched (false));
    EXPECT_FALSE (leavesBlockUntouched (true)) << "a +6 dB sine is limited once a record arrived";
    EXPECT_FALSE (leavesBlockUntouched (false)) << "later blocks keep the record received before";

    // Having a record is not enough: without a preparation the block passes through unchanged.
    IxenLimiterShadowProcessor unprepared;
    auto buffer = makeBlock();
    const auto original = buffer;
    unprepared.getParameterRing().push (*record);
    juce::MidiBuffer midi;
    unprepared.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 100), original.getSample (0, 100));
}

TEST_F (IxenLimiterShadowProcessorTest, BypassReturnsTheInputAndNeverEvaluates)
{
    record->bypass = true;
    startEvaluatingSession();
    EXPECT_TRUE (leavesBlockUntouched());
    // Fifty blocks last about half a second, many times the evaluation interval, so an empty lane
    // afterwards can't be put down to too little time.
    processBlocks (50);

    const auto result = shadow->getShadowAnalysisResult();
    EXPECT_TRUE (result.active);
    EXPECT_EQ (shadow->getCaptureLanes().getFrameCount (shadow->getCaptureLanes().getHeldLane()), 0);
    EXPECT_TRUE (shadow->getRmsMeter().hasBeenFed());
}

TEST_F (IxenLimiterShadowProcessorTest, WithLevelingOffTheChainRunsButNothingIsMeasured)
{
    record->inputLevelingEnabled = false;
    shadow->beginShadowAnalysisSession();
    EXPECT_FALSE (leavesBlockUntouched());
    processBlocks (20);

    EXPECT_EQ (shadow->getCaptureLanes().getFrameCount (0), 0);
    // -100 dB is the level reported when nothing has been measured.
    EXPECT_EQ (shadow->getShadowAnalysisResult().inputLevelDb, -100.0f);
}

//==============================================================================
struct DeepResetCase
{
    const char* name;
    ResetLevel level;
    // The reset throws away records still waiting in the ring, so the shadow passes audio through
    // until another one is pushed.
    bool ringEmptied;
    // Preparing allocates, so the reset merely marks it as pending and runPendingPreparation does
    // it later.
    bool preparationLeftForMessageThread;
};

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class IxenLimiterShadowProcessorDeepReset : public IxenLimiterShadowProcessorTest,
                                            public ::testing::WithParamInterface<DeepResetCase> {};

TEST_P (IxenLimiterShadowProcessorDeepReset, NeverAllocatesAndWaitsForTheNextRecord)
{
    const auto& c = GetParam();
    processBlocks (4);
    shadow->getParameterRing().push (*record);   // pending when the reset comes

    allocationcounter::Scope scope;
    shadow->performDeepReset (true, c.level);
    // Read straight after the reset, before the checks below can allocate anything themselves.
    EXPECT_EQ (scope.take(), 0u);

    EXPECT_EQ (shadow->isPreparationPending(), c.preparationLeftForMessageThread);
    // No record is pushed here. At level 0 the pending one is still in the ring and the block is
    // limited; at the other levels the block comes back untouched.
    EXPECT_EQ (leavesBlockUntouched (false), c.ringEmptied || c.preparationLeftForMessageThread);

    if (c.preparationLeftForMessageThread)
    {
        EXPECT_TRUE (leavesBlockUntouched (true)) << "inactive until the message thread has prepared it again";
        shadow->runPendingPreparation();
        EXPECT_FALSE (shadow->isPreparationPending());
    }

    EXPECT_FALSE (leavesBlockUntouched (true)) << "a new record brings it back";
}

INSTANTIATE_TEST_SUITE_P (Levels, IxenLimiterShadowProcessorDeepReset, ::testing::Values (
    DeepResetCase { "level_0_touches_nothing", resetNone, false, false },
    DeepResetCase { "level_1_buffers", resetMinimal, true, false },
    DeepResetCase { "level_2_release", resetMedium, true, false },
    DeepResetCase { "level_3_prepare_again", resetFull, true, true }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST_F (IxenLimiterShadowProcessorTest, ALevelThreeResetOfAnUnpreparedShadowPreparesNothing)
{
    IxenLimiterShadowProcessor unprepared;
    // There is no earlier preparation to repeat, so even the full level must leave nothing
    // pending.
    unprepared.performDeepReset (true, resetFull);
    EXPECT_FALSE (unprepared.isPreparationPending());
}

//==============================================================================
TEST_F (IxenLimiterShadowProcessorTest, AResetRequestedFromAnotherThreadIsTakenAtTheNextBlock)
{
    startEvaluatingSession();
    ASSERT_TRUE (shadow->getShadowAnalysisResult().active);

    std::thread other ([this] { shadow->requestAnalysisReset(); });
    // Joining first guarantees that the request has been made, so the unchanged state below shows
    // that it is waiting and not merely late.
    other.join();
    EXPECT_TRUE (shadow->getShadowAnalysisResult().active) << "nothing changes before the shadow's next block";

    processBlocks (1);
    const auto result = shadow->getShadowAnalysisResult();
    EXPECT_FALSE (result.active);
    EXPECT_EQ (result.sessionState, 0);
}

TEST_F (IxenLimiterShadowProcessorTest, ASessionStartedAfterARequestIsNotResetByIt)
{
    startEvaluatingSession();
    shadow->requestLevelingRestart();
    // Starting a session has to cancel the request still pending; otherwise the next block would
    // end the new session. The helper began session 1, so this is session 2.
    shadow->beginShadowAnalysisSession();
    processBlocks (2);

    EXPECT_TRUE (shadow->getShadowAnalysisResult().active);
    EXPECT_EQ (shadow->getShadowAnalysisResult().sessionId, 2u);
}

TEST_F (IxenLimiterShadowProcessorTest, ALevelingRestartReturnsTheTrialGainToUnityAndSettles)
{
    // With no baseline time and a ramp of 50 dB per second, the gain has moved off zero within the
    // eight blocks (about 85 ms) processed before the restart.
    record->adaptBaselineMs = 0.0f;
    record->adaptRampRateDbSec = 50.0f;
    startEvaluatingSession();
    processBlocks (5);
    ASSERT_GT (shadow->getTrialInputGainOffsetDb(), 0.0f);

    shadow->requestLevelingRestart();
    processBlocks (1);

    EXPECT_EQ (shadow->getTrialInputGainOffsetDb(), 0.0f);
    EXPECT_FALSE (shadow->getShadowAnalysisResult().active);
    EXPECT_EQ (shadow->getSettleState(), 2);
}

// 0.75 s at 48 kHz is 36,000 samples: the 71st block of 512 completes it (blocks without a record count too).
TEST_F (IxenLimiterShadowProcessorTest, ASettleEndsInTheSeventyFirstBlock)
{
    processBlocks (1);
    shadow->resetLocalDspRuntimeState();
    // The settle state is 1 once a settle has been asked for, 2 from the first block that counts
    // towards it, and 0 when it is over.
    ASSERT_EQ (shadow->getSettleState(), 1);

    // Seventy blocks are 35,840 samples, 160 short of the 36,000 needed, so the settle must still
    // be running after the last of them.
    for (int block = 1; block <= 70; ++block)
    {
        auto buffer = makeBlock();
        // Every third block comes without a new record, to show that the count follows the audio
        // and not the records.
        run (buffer, block % 3 != 0);
        ASSERT_EQ (shadow->getSettleState(), 2) << "block " << block;
    }

    processBlocks (1);
    EXPECT_EQ (shadow->getSettleState(), 0);
}

//==============================================================================
struct BandFieldCase
{
    const char* name;
    std::function<void (MultibandParameterSnapshot&)> change;
    // Whether the changed field must leave a lane reset pending after the next block.
    bool clearsLanes;
};

class ShadowBandFingerprint : public ::testing::TestWithParam<BandFieldCase>, protected shadowtest::Harness {};

// With "tone" off the lane reset waits for the path to come back, so whether a change asked for it stays visible.
TEST_P (ShadowBandFingerprint, OnlyTheStageOneFamilyOrToneAsksForTheLanesToBeCleared)
{
    auto& multiband = shadow->getLimiterChain().getMultibandStage();
    processBlocks (1);
    ASSERT_TRUE (multiband.isLaneResetPending()) << "the first record after construction asks for it";
    // Clears the request left by the first record; without this the final check would see the old
    // request whatever the field did.
    multiband.applyToneRequests (true);   // as the next application with "tone" on would
    ASSERT_FALSE (multiband.isLaneResetPending());

    GetParam().change (*record);
    processBlocks (1);
    EXPECT_EQ (multiband.isLaneResetPending(), GetParam().clearsLanes);
}

// Just the first field changes the limiter type of stage one. The same change in stage two, a
// look-ahead or an attack time must leave the lanes alone, since clearing them discards audio
// state.
INSTANTIATE_TEST_SUITE_P (Fields, ShadowBandFingerprint, ::testing::Values (
    BandFieldCase { "stage_one_family", [] (auto& r) { r.typeLimiter1Slot1 = 2; }, true },
    BandFieldCase { "stage_two_family", [] (auto& r) { r.typeLimiter2Slot1 = 2; }, false },
    BandFieldCase { "stage_one_lookahead", [] (auto& r) { r.lookaheadLimiter1Slot1 = 2.0f; }, false },
    BandFieldCase { "attack", [] (auto& r) { r.attackLimiter1Slot1 = 1.5f; }, false }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST_F (IxenLimiterShadowProcessorTest, OnlyAChangedChainFieldReappliesTheWholeRecord)
{
    processBlocks (2);
    const auto applied = shadow->getParameterApplications();
    EXPECT_EQ (applied, 1) << "the first record after construction is applied";

    // None of these three fields may trigger a full application. The threshold must still arrive
    // in the received snapshot, since the blocks read it from there.
    record->attackLimiter1Slot1 = 1.5f;
    record->ixenPass1Point2Drive = 9.0f;
    record->threshold = -3.0f;
    processBlocks (2);
    EXPECT_EQ (shadow->getParameterApplications(), applied);
    EXPECT_EQ (shadow->getReceivedSnapshot().threshold.load(), -3.0f) << "read per block all the same";

    // Two blocks but one more application: the second block brings an identical record, which is
    // not applied again.
    record->lookaheadLimiter1Slot1 = 2.0f;
    processBlocks (2);
    EXPECT_EQ (shadow->getParameterApplications(), applied + 1);

    record->isIxenMaxFilter = true;
    processBlocks (1);
    EXPECT_EQ (shadow->getParameterApplications(), applied + 1);
}

TEST_F (IxenLimiterShadowProcessorTest, EightPushesWithoutADrainKeepTheNewestOfSeven)
{
    for (int i = 1; i <= 8; ++i)
    {
        // Each record carries its own number as a negative output, so the value received tells
        // which push survived. The ring takes seven, the eighth push is lost, and the drain ends
        // on -7.
        record->output = -(float) i;
        shadow->getParameterRing().push (*record);
    }

    auto buffer = makeBlock();
    // Runs without pushing, since the helper's own record would be a ninth.
    run (buffer, false);
    EXPECT_EQ (shadow->getReceivedSnapshot().output.load(), -7.0f);
}

//==============================================================================
TEST_F (IxenLimiterShadowProcessorTest, AFailedPreparationLeavesTheShadowOutButNeverThrowsFromItsBlock)
{
    if (! allocationcounter::countsMalloc())
        GTEST_SKIP() << "the sanitizer build cannot make the framework's buffers fail";

    IxenLimiterShadowProcessor fresh;
    {
        // The failure is confined to this scope, so that the test's own buffers below can still be
        // allocated.
        allocationcounter::FailScope outOfMemory;
        EXPECT_NO_THROW (fresh.prepareToPlay (rate, blockSize));
    }
    EXPECT_FALSE (fresh.isOperational());

    auto buffer = makeBlock();
    const auto original = buffer;
    fresh.getParameterRing().push (*record);
    juce::MidiBuffer midi;
    // The record is delivered, so the untouched block is due to the failed preparation and not to
    // missing parameters.
    EXPECT_NO_THROW (fresh.processBlock (buffer, midi));
    EXPECT_EQ (buffer.getSample (0, 200), original.getSample (0, 200));

    // A failed preparation is not final: the same object can be prepared again and then limits the
    // block it left alone before.
    fresh.prepareToPlay (rate, blockSize);
    EXPECT_TRUE (fresh.isOperational());
    fresh.getParameterRing().push (*record);
    fresh.processBlock (buffer, midi);
    EXPECT_NE (buffer.getSample (0, 200), original.getSample (0, 200));
}

TEST_F (IxenLimiterShadowProcessorTest, AFullReleaseFreesTheRmsWindowUntilTheNextPreparation)
{
    startEvaluatingSession();
    shadow->releaseResources();
    // A release frees the window and ends the session. Blocks processed afterwards must cope
    // without the window, since only a preparation allocates it again.
    EXPECT_FALSE (shadow->getRmsMeter().isAllocated());
    EXPECT_FALSE (shadow->getShadowAnalysisResult().active);
    EXPECT_EQ (shadow->getTrialInputGainOffsetDb(), 0.0f);

    // Without the window the RMS evaluator takes momentary loudness, the same as the momentary one.
    shadow->beginShadowAnalysisSession();
    processBlocks (40);
    const auto& lanes = shadow->getCaptureLanes();
    // Evaluations go on without the window: frames are captured although the RMS meter has not
    // been fed.
    ASSERT_GT (lanes.getFrameCount (lanes.getHeldLane()), 0);
    EXPECT_FALSE (shadow->getRmsMeter().hasBeenFed());

    shadow->prepareToPlay (rate, blockSize);
    // The window covers 0.3 s, which is 14,400 samples at 48 kHz.
    EXPECT_EQ (shadow->getRmsMeter().getWindowLength(), 14400);
}

// With its RMS window fed in the momentary meters' pass, a shadow measures and decides exactly as with the
// window fed on its own: the same output, RMS levels and published analysis after every block, whatever the
// block lengths, a mono block among stereo ones, a NaN sample or a restart.
TEST (IxenLimiterShadowProcessorMeters, TheRmsWindowFedWithTheMetersReadsAsWhenFedAlone)
{
    struct Case
    {
        const char* name;
        // Block lengths, used in turn and repeated: with { 333, 17, 512 } block 4 has 17 samples.
        std::vector<int> blocks;
        bool monoNowAndThen, nan;
    };
    const Case cases[] = {
        { "512-frame blocks", { 512 }, false, false },
        { "odd blocks", { 333, 17, 512 }, false, false },
        { "mono blocks and a NaN", { 512, 100 }, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Two separate shadows get the same settings and input, so any difference must come from
        // the way the window is fed.
        Harness runs[2];   // 0: window fed in the meters' pass where the processor allows it; 1: fed alone, on the plain forms
        for (auto& h : runs)
        {
            h.record->inputLevelingEnabled = true;
            h.record->adaptEvalIntervalMs = 5.0f;
            h.record->drive = 4.0f;
            h.shadow->beginShadowAnalysisSession();
        }

        for (int block = 0; block < 400; ++block)
        {
            const auto n = c.blocks[(size_t) block % c.blocks.size()];
            // In the mono case every seventh block has one channel, beginning with block 2.
            const auto channels = c.monoNowAndThen && block % 7 == 2 ? 1 : 2;
            juce::AudioBuffer<float> buffers[2];
            for (int r = 0; r < 2; ++r)
            {
                // Twenty-five loud blocks alternate with twenty-five quiet ones, so the levels
                // keep rising and falling and the comparison isn't made on a steady state.
                auto stereo = runs[r].makeBlock (block % 50 < 25 ? 3.0f : -20.0f, n);
                buffers[r].setSize (channels, n);
                for (int ch = 0; ch < channels; ++ch)
                    buffers[r].copyFrom (ch, 0, stereo, ch, 0, n);
                // With lengths of 512 and 100, block 123 is a stereo block of 100 samples, so the
                // NaN lands at sample 50 of the left channel.
                if (c.nan && block == 123)
                    buffers[r].setSample (0, n / 2, std::numeric_limits<float>::quiet_NaN());

                // Set around the run and undone at the end of each pass, so that the choice made
                // for one shadow doesn't carry over to the other.
                const brisolan::test::ScopedVectorPaths paths (r == 0);
                runs[r].run (buffers[r]);
            }

            for (int ch = 0; ch < channels; ++ch)
                ASSERT_EQ (std::memcmp (buffers[0].getReadPointer (ch), buffers[1].getReadPointer (ch), sizeof (float) * (size_t) n), 0)
                    << "block " << block;

            const auto& rms0 = runs[0].shadow->getRmsMeter();
            const auto& rms1 = runs[1].shadow->getRmsMeter();
            // Exact equality on purpose: a tolerance would hide a different order of summation. It
            // also fails if either level has become NaN.
            ASSERT_EQ (rms0.getInputRmsDb(), rms1.getInputRmsDb()) << "block " << block;
            ASSERT_EQ (rms0.getOutputRmsDb(), rms1.getOutputRmsDb()) << "block " << block;

            const auto a = runs[0].shadow->getShadowAnalysisResult(), b = runs[1].shadow->getShadowAnalysisResult();
            ASSERT_EQ (a.rmsDriveDb, b.rmsDriveDb) << "block " << block;
            ASSERT_EQ (a.momentaryDriveDb, b.momentaryDriveDb) << "block " << block;
            ASSERT_EQ (a.inputLevelDb, b.inputLevelDb) << "block " << block;
            ASSERT_EQ (a.rmsVelocity, b.rmsVelocity) << "block " << block;
            ASSERT_EQ (a.momentaryVelocity, b.momentaryVelocity) << "block " << block;
            ASSERT_EQ (a.rmsPhase, b.rmsPhase) << "block " << block;

            // Block 201 runs between the restart and the new session, so the comparison also
            // covers a block without an active session.
            if (block == 200)
                for (auto& h : runs)
                    h.shadow->restartLeveling();
            if (block == 201)
                for (auto& h : runs)
                    h.shadow->beginShadowAnalysisSession();
        }
        // Two meters that were never fed would agree as well, so this makes sure the comparison
        // had something to compare.
        EXPECT_TRUE (runs[0].shadow->getRmsMeter().hasBeenFed());
    }
}
