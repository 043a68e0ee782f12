/*
 * Feeds the shadow analysis one block at a time and checks its progress, recorded frames, session
 * ids and resets, then checks the RMS meter on its own. The fixture passes invented levels
 * straight to runTail, so a test knows which call makes which evaluation; two tests use a whole
 * shadow processor instead. A session is begun first, each evaluation may move the trial gain, and
 * that gain goes back in with the next block's levels. Tests that read recorded frames release the
 * held capture lane and then drain the lanes.
 */
#include "ShadowTestSupport.h"
#include "processor/shadow/LaneLocalRmsMeter.h"
#include "processor/shadow/ShadowAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The analysis on its own, fed with made-up levels: at 1 kHz with 10 ms evaluations and blocks of 10 samples
// every block evaluates; 5 dB/s ramps 0.05 dB per evaluation, so a 1 dB ceiling takes 20 ramp evaluations.
class ShadowAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        record->adaptEvalIntervalMs = 10.0f;
        // A baseline as long as one evaluation interval ends with the first evaluation, so a cold
        // session begins to ramp with its second.
        record->adaptBaselineMs = 10.0f;
        record->adaptRampRateDbSec = 5.0f;
        record->adaptMaxDriveDb = 1.0f;
        analysis->prepare (1000.0);
    }

    // Makes exactly one evaluation, as 10 samples at 1 kHz fill the 10 ms interval. Input and
    // output loudness are equal, which leaves the peak as the one level a test varies.
    void evaluate (float peak = 0.5f)
    {
        ShadowAnalysis::BlockLevels levels;
        levels.numSamples = 10;
        levels.inputMomentaryLufs = levels.outputMomentaryLufs = -20.0f;
        levels.inputPeak = peak;
        // Read anew for every block, because a ramp evaluation changes it; a value kept from an
        // earlier block would give the recorded peak the wrong gain.
        levels.trialOffsetDb = analysis->getTrialOffsetDb();
        analysis->runTail (*record, levels);
    }

    std::unique_ptr<MultibandParameterSnapshot> record = std::make_unique<MultibandParameterSnapshot>();
    std::unique_ptr<ShadowAnalysis> analysis = std::make_unique<ShadowAnalysis>();
};
} // namespace

TEST_F (ShadowAnalysisTest, ProgressGrowsPerRampEvaluationHoldsAtNinetyFiveAndCompletesAtOne)
{
    analysis->beginSession (ShadowAnalysis::coldAnalysis, 1000.0);
    evaluate();   // baseline

    // Nineteen ramp evaluations reach 19 x 0.05 = 0.95 dB, one step short of the 1 dB ceiling, so
    // the session must still be running after each of them.
    for (int ramp = 1; ramp <= 19; ++ramp)
    {
        evaluate();
        const auto result = analysis->getResult();
        ASSERT_FALSE (result.completed) << ramp;
        // Progress counts in sixteenths although the ramp takes 20 evaluations: evaluation 15
        // gives 0.9375, 16 would give 1.0 and is held at 0.95, and so are 17 to 19. Only
        // completion reports 1.
        EXPECT_FLOAT_EQ (result.progress, std::min (0.95f, ramp / 16.0f)) << ramp;
        EXPECT_EQ (result.sessionState, ShadowAnalysis::analysing);
    }

    // The twentieth ramp step brings the drive to 1 dB and ends the session. With the baseline
    // evaluation that makes the 21 entries expected in the history and in the capture lane.
    evaluate();
    const auto result = analysis->getResult();
    EXPECT_TRUE (result.completed);
    EXPECT_FALSE (result.active);
    EXPECT_EQ (result.progress, 1.0f);
    EXPECT_EQ (result.sessionState, ShadowAnalysis::complete);
    EXPECT_FLOAT_EQ (analysis->getRmsHistory().finalDriveDb, 1.0f);
    EXPECT_EQ (analysis->getRmsHistory().count, 21);

    const auto& lanes = const_cast<ShadowAnalysis&> (*analysis).getCaptureLanes();
    EXPECT_EQ (lanes.getState (0), AdaptiveEvalCaptureLanes::published) << "the session's frames are released";
    EXPECT_EQ (lanes.getFrameCount (0), 21);

    evaluate();
    EXPECT_EQ (analysis->getRmsHistory().count, 21) << "a completed session evaluates no more";
}

TEST_F (ShadowAnalysisTest, AFrameRecordsTheDrivesBeforeItsEvaluationAndTheSessionSettings)
{
    // Set before the first evaluation, so that the frames of this session can carry it; it shows
    // up in a frame's config as targetScale with the same value.
    record->adaptTargetPercent = 1.4f;
    analysis->beginSession (ShadowAnalysis::coldAnalysis, 1000.0);
    for (int i = 0; i < 4; ++i)
        evaluate (0.5f);

    std::vector<AdaptiveEvalCaptureFrame> frames;
    // Four evaluations do not complete the session, so its lane is still held. It is released here
    // by hand, before the drain, where a completed session would have released it itself.
    analysis->getCaptureLanes().releaseHeld();
    analysis->getCaptureLanes().drainInto (frames);
    ASSERT_EQ (frames.size(), 4u);

    const auto& last = frames.back();
    // Evaluations are numbered from 0, so the fourth one has index 3.
    EXPECT_EQ (last.evaluationIndex, 3);
    EXPECT_EQ (last.sessionKind, ShadowAnalysis::coldAnalysis);
    EXPECT_EQ (last.sessionId, 1u);
    // The first evaluation is the baseline, the second and third add 0.05 dB each, and the fourth
    // records 0.1 dB before adding its own step.
    EXPECT_FLOAT_EQ (last.rmsDriveDb, 0.1f) << "two ramp steps before the fourth evaluation";
    EXPECT_FLOAT_EQ (last.peak, 0.5f * std::pow (10.0f, 0.1f / 20.0f)) << "the peak carries the trial gain of its block";
    EXPECT_EQ (last.rmsInputDb, -20.0f) << "momentary loudness stands in while the RMS window is unfed";
    EXPECT_EQ (last.config.targetScale, 1.4f);
    EXPECT_EQ (last.config.maxDriveDb, 1.0f);
}

TEST_F (ShadowAnalysisTest, ARampFromWarmStartsInRampAndAWarmupKeepsTheSessionId)
{
    analysis->beginSession (ShadowAnalysis::coldAnalysis, 1000.0);
    // The warm-up starts while the session is running and ends it: the result turns inactive and
    // idle. The id stays at 1, since only beginSession counts it up, as the second session below
    // shows.
    analysis->beginWarmup (1000.0);
    auto result = analysis->getResult();
    EXPECT_EQ (result.sessionId, 1u);
    EXPECT_FALSE (result.active);
    EXPECT_EQ (result.sessionState, ShadowAnalysis::idle);

    analysis->beginSession (ShadowAnalysis::rampFromWarm, 1000.0);
    result = analysis->getResult();
    EXPECT_EQ (result.sessionId, 2u);
    EXPECT_EQ (result.rmsPhase, AdaptiveGainState::ramp);
    EXPECT_EQ (result.momentaryPhase, AdaptiveGainState::ramp);

    // After a cold start this first evaluation would be the baseline and leave the drive at 0;
    // from warm it already adds a ramp step.
    evaluate();
    EXPECT_FLOAT_EQ (analysis->getResult().rmsDriveDb, 0.05f) << "no baseline evaluation";
}

TEST_F (ShadowAnalysisTest, ThePeakGateIsPublishedOnceTheRmsEvaluatorTripsIt)
{
    analysis->beginSession (ShadowAnalysis::coldAnalysis, 1000.0);
    evaluate (0.5f);
    evaluate (0.5f);
    EXPECT_FALSE (analysis->getResult().peakGateEngaged);
    // By now the baseline and one ramp step have passed, so this full-scale peak also carries 0.05
    // dB of trial gain and comes to about 1.006.
    evaluate (1.0f);
    EXPECT_TRUE (analysis->getResult().peakGateEngaged);
    // The evaluator's own flag is cleared when the analysis takes it over, so the event has to be
    // read from the result.
    EXPECT_FALSE (analysis->getRmsEvaluator().peakGateTripped) << "the latch is taken";
}

TEST_F (ShadowAnalysisTest, AResetKeepsTheTrialGainAndTheSessionId)
{
    analysis->beginSession (ShadowAnalysis::coldAnalysis, 1000.0);
    for (int i = 0; i < 5; ++i)
        evaluate();
    const auto offset = analysis->getTrialOffsetDb();
    // Without a gain above zero the comparison after the reset would also hold for an analysis
    // that had cleared it. Here one baseline and four ramp steps have passed.
    ASSERT_GT (offset, 0.0f);

    analysis->reset();
    const auto result = analysis->getResult();
    EXPECT_EQ (analysis->getTrialOffsetDb(), offset);
    EXPECT_EQ (result.sessionId, 1u);
    EXPECT_FALSE (result.active);
    EXPECT_EQ (result.inputLevelDb, -100.0f);
    // The drive goes back to 0 while the trial gain stays, so the two must not be derived from
    // each other after a reset.
    EXPECT_EQ (result.rmsDriveDb, 0.0f);
}

TEST (ShadowAnalysis, ANewShadowPublishesNothing)
{
    IxenLimiterShadowProcessor shadow;
    const auto result = shadow.getShadowAnalysisResult();
    EXPECT_EQ (result.inputLevelDb, -100.0f);
    EXPECT_FALSE (result.active || result.completed || result.peakGateEngaged);
    EXPECT_EQ (result.sessionId, 0u);
    EXPECT_EQ (result.progress, 0.0f);
}

// 100 ms at 48 kHz is 4,800 samples: with blocks of 512 the evaluation falls on every tenth block
// (5,120 samples), the rest of an interval not being carried over.
TEST (ShadowAnalysis, EvaluatesOnTheFirstBlockAtOrAfterEachInterval)
{
    shadowtest::Harness harness;
    harness.record->inputLevelingEnabled = true;
    harness.record->adaptEvalIntervalMs = 100.0f;
    harness.shadow->beginShadowAnalysisSession();

    const auto& lanes = harness.shadow->getCaptureLanes();
    int evaluations = 0;
    for (int block = 1; block <= 40; ++block)
    {
        harness.processBlocks (1);
        // The held lane gains one frame per evaluation, so a changed count after a block means
        // that this block evaluated.
        const auto now = lanes.getFrameCount (lanes.getHeldLane());
        if (now != evaluations)
        {
            // If the 320 samples beyond an interval were carried over, the second evaluation would
            // fall due at 9,600 samples, in block 19 instead of block 20.
            EXPECT_EQ (block % 10, 0) << "evaluation in block " << block;
            evaluations = now;
        }
    }
    EXPECT_EQ (evaluations, 4);
}

TEST (LaneLocalRmsMeter, ReportsTheLouderChannelOverTheFullWindow)
{
    LaneLocalRmsMeter meter;
    // A meter that has not been prepared yet already answers, with the floor of -100 dB.
    EXPECT_EQ (meter.getInputRmsDb(), -100.0f);

    meter.prepare (100);
    for (int i = 0; i < 50; ++i)
        meter.feed (0.5f, 0.1f, 0.0f, 0.0f);
    // The left channel is the louder one. Its 50 frames of 0.5 spread over 100 give a mean square
    // of 0.125, which is about -9.03 dB.
    EXPECT_NEAR (meter.getInputRmsDb(), 20.0f * std::log10 (0.5f * std::sqrt (0.5f)), 1.0e-4f) << "half a window counts over the whole";
    EXPECT_EQ (meter.getOutputRmsDb(), -100.0f);

    // 150 frames replace the whole window of 100 and run on past its end. Now the right input
    // channel is the louder one, at 0.25 or about -12.04 dB.
    for (int i = 0; i < 150; ++i)
        meter.feed (0.1f, 0.25f, 0.2f, 0.2f);
    EXPECT_NEAR (meter.getInputRmsDb(), 20.0f * std::log10 (0.25f), 1.0e-3f) << "old frames have left the window";
    EXPECT_NEAR (meter.getOutputRmsDb(), 20.0f * std::log10 (0.2f), 1.0e-3f);
}

// Blocks of any size, across many turns of a window whose length no block size divides, give the levels of
// the last window's frames, each channel in its own place, and the same sums as frame-by-frame feeding.
TEST (LaneLocalRmsMeter, BlocksAcrossTheWindowsEndKeepEveryChannelsLevel)
{
    constexpr int window = 100, frames = 1000;
    std::vector<float> channels[4];
    // Each channel has its own amplitude and frequency, so mixing up two channels changes a level.
    // The offset of 0.5 near the end makes the first output channel louder than the second, while
    // on the input side the second is the louder one.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < frames; ++i)
            channels[c].push_back ((float) ((c + 1) * 0.1 * std::sin (0.05 * (i + 1) * (c + 1))) + (i > 900 && c == 2 ? 0.5f : 0.0f));

    // Sums the last 100 frames from scratch, as a reference that owes nothing to the meter's own
    // bookkeeping.
    const auto directDb = [&] (int c)
    {
        auto sum = 0.0;
        for (int i = frames - window; i < frames; ++i)
            sum += (double) channels[c][(size_t) i] * channels[c][(size_t) i];
        return 20.0 * std::log10 (std::sqrt (sum / window));
    };
    const auto expectedIn = (float) std::max (directDb (0), directDb (1));
    const auto expectedOut = (float) std::max (directDb (2), directDb (3));

    LaneLocalRmsMeter frameByFrame;
    frameByFrame.prepare (window);
    for (int i = 0; i < frames; ++i)
        frameByFrame.feed (channels[0][(size_t) i], channels[1][(size_t) i], channels[2][(size_t) i], channels[3][(size_t) i]);
    EXPECT_NEAR (frameByFrame.getInputRmsDb(), expectedIn, 1.0e-3f);
    EXPECT_NEAR (frameByFrame.getOutputRmsDb(), expectedOut, 1.0e-3f);

    // A block of 7 meets the window's end in its middle: the fifteenth covers frames 98 to 104. A
    // block of 333 or 1000 is longer than the window and passes its end several times in one call.
    for (int block : { 1, 7, 100, 333, 1000 })
    {
        LaneLocalRmsMeter meter;
        meter.prepare (window);
        for (int start = 0; start < frames; start += block)
        {
            // The last block may be shorter: three blocks of 333 leave a single frame.
            const auto n = std::min (block, frames - start);
            meter.feedBlock (channels[0].data() + start, channels[1].data() + start, channels[2].data() + start,
                             channels[3].data() + start, n);
        }
        // Compared exactly, so feedBlock has to round as feed does; adding the squares in another
        // order or grouping could change the last bits and fail here.
        EXPECT_EQ (meter.getInputRmsDb(), frameByFrame.getInputRmsDb()) << block;
        EXPECT_EQ (meter.getOutputRmsDb(), frameByFrame.getOutputRmsDb()) << block;
    }

    // A reset forgets the window: a quiet window afterwards reads quiet.
    frameByFrame.reset();
    for (int i = 0; i < window; ++i)
        frameByFrame.feed (0.01f, 0.0f, 0.01f, 0.0f);
    EXPECT_NEAR (frameByFrame.getInputRmsDb(), -40.0f, 1.0e-3f);
    EXPECT_NEAR (frameByFrame.getOutputRmsDb(), -40.0f, 1.0e-3f);
}

// Given the block's input buffer in place of a peak, an evaluation records the same peak as the block's largest
// magnitude over its frames and channels, never a sample past the block's length.
TEST_F (ShadowAnalysisTest, APeakTakenFromTheInputBufferEqualsTheBlocksLargestMagnitude)
{
    struct Case
    {
        const char* name;
        int channels, bufferFrames, blockFrames;
        std::vector<std::pair<int, float>> samples;   // (channel * 1000 + frame, value)
    };
    // The sample at 1012 is on channel 1, frame 12: inside the 16-frame buffer but past the
    // 10-frame block, so the peak of that case is 0.3 and not 0.99.
    const Case cases[] = {
        { "negative peak on the right", 2, 10, 10, { { 3, 0.4f }, { 1007, -0.9f } } },
        { "mono", 1, 10, 10, { { 9, 0.25f } } },
        { "larger sample past the block", 2, 16, 10, { { 2, 0.3f }, { 1012, 0.99f } } },
        { "silence", 2, 10, 10, {} },
        { "no channels", 0, 10, 10, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<float> input (c.channels, c.bufferFrames);
        // JUCE leaves the samples of a new buffer uninitialised, and the cases set just a few of
        // them.
        input.clear();
        for (const auto& [at, value] : c.samples)
            input.setSample (at / 1000, at % 1000, value);

        auto plainPeak = 0.0f;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < c.blockFrames; ++i)
                plainPeak = std::max (plainPeak, std::abs (input.getSample (ch, i)));

        std::vector<float> recorded[2];
        for (const auto fromBuffer : { false, true })
        {
            // Each run has its own analysis, so both start from the same trial gain and the first
            // run cannot influence the second.
            auto analysisOwner = std::make_unique<ShadowAnalysis>();
            auto& fresh = *analysisOwner;
            fresh.prepare (1000.0);
            fresh.beginSession (ShadowAnalysis::coldAnalysis, 1000.0);
            for (int block = 0; block < 3; ++block)
            {
                ShadowAnalysis::BlockLevels levels;
                levels.numSamples = c.blockFrames;
                levels.inputMomentaryLufs = levels.outputMomentaryLufs = -20.0f;
                levels.trialOffsetDb = fresh.getTrialOffsetDb();
                if (fromBuffer)
                    levels.input = &input;
                else
                    levels.inputPeak = plainPeak;
                fresh.runTail (*record, levels);
            }

            std::vector<AdaptiveEvalCaptureFrame> frames;
            fresh.getCaptureLanes().releaseHeld();
            fresh.getCaptureLanes().drainInto (frames);
            for (const auto& frame : frames)
                recorded[fromBuffer ? 1 : 0].push_back (frame.peak);
        }

        // Three blocks give three evaluations in each run. The size is checked first because two
        // empty lists would also compare equal.
        ASSERT_EQ (recorded[0].size(), 3u);
        EXPECT_EQ (recorded[1], recorded[0]);
    }
}
