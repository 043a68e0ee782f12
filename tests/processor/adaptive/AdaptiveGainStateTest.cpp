/*
 * Drives the evaluator one evaluation at a time with made-up levels, peaks and gain reduction,
 * then reads its public fields. An evaluator starts in baseline, moves to ramp after enough
 * evaluations with signal, and raises the drive step by step until a bend in the slope, the
 * velocity floor or the maximum drive puts it in hold. Settings are plain fields that a test
 * changes after makeEvaluator, and a ramp test first spends the one baseline evaluation. Other
 * tests cover silence, the peak gate and reset.
 */
#include "processor/adaptive/AdaptiveGainState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// An evaluator whose ramp steps are exact in binary: 100 ms at 2.5 dB/s gives 0.25 dB per evaluation.
AdaptiveGainState makeEvaluator()
{
    AdaptiveGainState e;
    e.evalIntervalMs = 100.0f;
    e.rampRateDbPerSec = 2.5f;
    e.baselineMs = 100.0f;   // one evaluation
    e.velocityFloor = 0.0f;
    // A single evaluation with 1 dB of reduction is enough to engage, which puts engagement at the
    // first ramp evaluation in the scripted ramps.
    e.grEngagementEvals = 1;
    e.grEngagementDb = 0.1f;
    e.prepare (48000.0);
    return e;
}

// The input of -20 dB lies above the -30 dB signal limit, so these evaluations count as signal.
// With the default arguments output equals input and nothing is reduced.
void evaluateLoud (AdaptiveGainState& e, float differenceDb = 0.0f, float peak = 0.5f, float reductionDb = 0.0f)
{
    e.evaluate (-20.0f, -20.0f + differenceDb, peak, reductionDb);
}
} // namespace

//==============================================================================
struct BaselineCase
{
    const char* name;
    float baselineMs, intervalMs;
    int evaluations;
};

class AdaptiveGainStateBaseline : public ::testing::TestWithParam<BaselineCase> {};

TEST_P (AdaptiveGainStateBaseline, EndsAfterTheWholeIntervalsOfTheBaseline)
{
    const auto& c = GetParam();
    auto e = makeEvaluator();
    e.baselineMs = c.baselineMs;
    e.evalIntervalMs = c.intervalMs;

    for (int i = 1; i < c.evaluations; ++i)
    {
        evaluateLoud (e);
        ASSERT_EQ (e.phase, AdaptiveGainState::baseline) << "evaluation " << i;
    }

    // The last baseline evaluation switches the phase but makes no ramp step, which is why the
    // drive is still 0 afterwards.
    evaluateLoud (e);
    EXPECT_EQ (e.phase, AdaptiveGainState::ramp);
    EXPECT_TRUE (e.baselineDone);
    EXPECT_EQ (e.baselineEvaluations, c.evaluations);
    EXPECT_EQ (e.driveDb, 0.0f);
}

// 5000 / 100 = 50 evaluations; 250 / 100 = 2.5 is cut to 2; 40 / 100 would be cut to 0 and is
// raised to 1, so a baseline takes at least one evaluation.
INSTANTIATE_TEST_SUITE_P (Lengths, AdaptiveGainStateBaseline, ::testing::Values (
    BaselineCase { "default_5s_at_100ms", 5000.0f, 100.0f, 50 },
    BaselineCase { "default_5s_at_50ms", 5000.0f, 50.0f, 100 },
    BaselineCase { "partial_interval_is_dropped", 250.0f, 100.0f, 2 },
    BaselineCase { "shorter_than_one_interval", 40.0f, 100.0f, 1 }),
    [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
// A chain whose output-minus-input difference rises with slope `before` per dB of drive until ramp evaluation
// `plungeAt`, then with slope `after`: the velocity plunges there and recovers geometrically afterwards.
struct RampScript
{
    const char* name;
    int plungeAt;
    int terminationMode;
    float velocityFloor;
    int holdAt;      // ramp evaluation that enters HOLD
    int reason;
};

class AdaptiveGainStateTermination : public ::testing::TestWithParam<RampScript> {};

TEST_P (AdaptiveGainStateTermination, HoldsWhereTheScriptSays)
{
    const auto& c = GetParam();
    auto e = makeEvaluator();
    e.rampRateDbPerSec = 0.5f;   // 0.05 dB per evaluation: slopes of 20 per dB need a difference step of 1 dB
    e.maxDriveDb = 3.99f;        // reached at the 80th evaluation, whatever 0.05 adds up to in floats
    e.terminationMode = c.terminationMode;
    e.velocityFloor = c.velocityFloor;
    evaluateLoud (e);
    ASSERT_EQ (e.phase, AdaptiveGainState::ramp);

    float difference = 0.0f;
    int rampEvaluation = 0;
    // The cap of 200 lies well above the 80 evaluations that reach the ceiling, so a ramp that
    // does not end fails the checks instead of hanging the test.
    while (e.phase == AdaptiveGainState::ramp && rampEvaluation < 200)
    {
        ++rampEvaluation;
        // Before the plunge the difference grows by 1 dB per 0.05 dB of drive, a slope of 20; from
        // plungeAt on it stands still, a slope of 0. The velocity follows gradually, keeping about
        // 0.7 of itself per evaluation: 20, 14, 9.8.
        difference += rampEvaluation < c.plungeAt ? 1.0f : 0.0f;
        evaluateLoud (e, difference, 0.5f, 1.0f);
    }

    EXPECT_EQ (rampEvaluation, c.holdAt);
    EXPECT_EQ (e.terminationReason, c.reason);
    EXPECT_EQ (e.rampEvaluations, c.holdAt);
    // A bend or the floor ends the ramp before that evaluation adds its step: a hold at 46 leaves
    // 45 x 0.05 = 2.25 dB. The maximum drive ends it through the step itself, clamped to 3.99.
    EXPECT_NEAR (e.driveDb, c.reason == AdaptiveGainState::endedOnMaximumDrive ? 3.99f : 0.05f * (float) (c.holdAt - 1), 1.0e-4f);
    EXPECT_EQ (e.velocity, 0.0f) << "the slope state is cleared on entering HOLD";
}

INSTANTIATE_TEST_SUITE_P (Scripts, AdaptiveGainStateTermination, ::testing::Values (
    // Accelerations after the plunge: -6, -4.2, -2.94, -2.06, -1.44, -1.01, -0.71 ...: all but the first
    // qualify; the sixth qualifying one declares the bend and, being within 0.3 of the depth, holds at once.
    RampScript { "bend_on_sixth_qualifying_evaluation", 40, 0, 0.0f, 46, AdaptiveGainState::endedOnBend },
    // The same plunge before 16 evaluations since engagement has decayed by the time the bend is looked for.
    RampScript { "no_bend_before_sixteen_evaluations_since_engagement", 8, 0, 0.0f, 80, AdaptiveGainState::endedOnMaximumDrive },
    // With the velocity-floor mode the detected bend does not end the ramp.
    RampScript { "floor_mode_ignores_the_bend", 40, 1, 0.0f, 80, AdaptiveGainState::endedOnMaximumDrive },
    // A difference that stops moving right after engagement: velocity below 0.5 from the first tested
    // evaluation (17 evaluations after engagement at ramp evaluation 1), three in a row.
    RampScript { "velocity_floor_after_three_evaluations", 1, 1, 0.5f, 19, AdaptiveGainState::endedOnVelocityFloor },
    // The bend mode never ends on the floor.
    RampScript { "bend_mode_ignores_the_floor", 1, 0, 0.5f, 80, AdaptiveGainState::endedOnMaximumDrive }),
    [] (const auto& instance) { return std::string (instance.param.name); });

// Same plunge as in the first script, stopped one evaluation earlier. Evaluation 40 does not
// qualify and 41 to 45 are the five that do, so the ramp must go on with no bend declared.
TEST (AdaptiveGainState, BendNeedsTheSixthQualifyingEvaluationNotTheFifth)
{
    auto e = makeEvaluator();
    e.rampRateDbPerSec = 0.5f;
    e.maxDriveDb = 4.0f;
    evaluateLoud (e);

    float difference = 0.0f;
    for (int rampEvaluation = 1; rampEvaluation <= 45; ++rampEvaluation)
    {
        difference += rampEvaluation < 40 ? 1.0f : 0.0f;
        evaluateLoud (e, difference, 0.5f, 1.0f);
    }

    EXPECT_EQ (e.phase, AdaptiveGainState::ramp);
    EXPECT_FALSE (e.bendDetected);
    EXPECT_EQ (e.bendCount, 5);
}

//==============================================================================
struct MaximumDriveCase
{
    const char* name;
    float maxDriveDb;
    int evaluations;
    float finalDriveDb;
};

class AdaptiveGainStateMaximumDrive : public ::testing::TestWithParam<MaximumDriveCase> {};

TEST_P (AdaptiveGainStateMaximumDrive, TheEvaluationThatReachesTheCeilingHolds)
{
    const auto& c = GetParam();
    auto e = makeEvaluator();
    e.maxDriveDb = c.maxDriveDb;
    evaluateLoud (e);

    int evaluations = 0;
    while (e.phase == AdaptiveGainState::ramp && evaluations < 1000)
    {
        evaluateLoud (e);   // no gain reduction: the limiter never engages
        ++evaluations;
        ASSERT_LE (e.driveDb, c.maxDriveDb);
    }

    EXPECT_EQ (evaluations, c.evaluations);
    // An exact comparison works because steps of 0.25 dB add up without rounding and clamping
    // yields the ceiling itself.
    EXPECT_EQ (e.driveDb, c.finalDriveDb);
    EXPECT_EQ (e.terminationReason, AdaptiveGainState::endedOnMaximumDrive);
}

// 12 / 0.25 = 48 steps. 3.1 / 0.25 = 12.4, so step 13 would reach 3.25 and is clamped to 3.1. A
// ceiling of 0 still needs one ramp evaluation to enter hold.
INSTANTIATE_TEST_SUITE_P (Ceilings, AdaptiveGainStateMaximumDrive, ::testing::Values (
    MaximumDriveCase { "lands_exactly_on_12_db", 12.0f, 48, 12.0f },
    MaximumDriveCase { "clamped_between_steps", 3.1f, 13, 3.1f },
    MaximumDriveCase { "zero_ceiling_holds_at_first_ramp_step", 0.0f, 1, 0.0f }),
    [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
struct NoSignalCase
{
    const char* name;
    float inputDb;
    bool used;
};

class AdaptiveGainStateNoSignal : public ::testing::TestWithParam<NoSignalCase> {};

TEST_P (AdaptiveGainStateNoSignal, LevelsBelowMinus30AndNonFiniteAreIgnored)
{
    const auto& c = GetParam();
    auto e = makeEvaluator();
    e.baselineMs = 1000.0f;

    e.evaluate (c.inputDb, c.inputDb, 0.5f, 0.0f);

    EXPECT_EQ (e.noSignal, ! c.used);
    EXPECT_EQ (e.hadSignal, c.used);
    // An ignored evaluation does not count towards the baseline, so silence at the start lengthens
    // it.
    EXPECT_EQ (e.baselineEvaluations, c.used ? 1 : 0);
}

// Not-a-number fails the comparison with -30 and plus infinity lies above it, so a plain test for
// lower levels would let both through.
INSTANTIATE_TEST_SUITE_P (Levels, AdaptiveGainStateNoSignal, ::testing::Values (
    NoSignalCase { "exactly_minus_30_is_used", -30.0f, true },
    NoSignalCase { "just_below_minus_30", -30.01f, false },
    NoSignalCase { "silence", -100.0f, false },
    NoSignalCase { "not_a_number", std::numeric_limits<float>::quiet_NaN(), false },
    NoSignalCase { "infinite", std::numeric_limits<float>::infinity(), false },
    NoSignalCase { "minus_infinite", -std::numeric_limits<float>::infinity(), false }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST (AdaptiveGainState, AHoldThatNeverSawSignalIsDiscarded)
{
    auto e = makeEvaluator();
    // Hold is set by hand here, because ramping there with loud evaluations would also set
    // hadSignal.
    e.phase = AdaptiveGainState::hold;
    e.terminationReason = AdaptiveGainState::endedOnMaximumDrive;
    e.rampEvaluations = 7;
    e.driveDb = 1.75f;
    e.engaged = true;

    e.evaluate (-60.0f, -60.0f, 0.0f, 0.0f);

    // The evaluator returns to ramp, not to baseline, and the ramp starts again from 0 dB.
    EXPECT_EQ (e.phase, AdaptiveGainState::ramp);
    EXPECT_EQ (e.terminationReason, AdaptiveGainState::notEnded);
    EXPECT_EQ (e.rampEvaluations, 0);
    EXPECT_EQ (e.driveDb, 0.0f);
    EXPECT_FALSE (e.engaged);

    // Once signal has been seen a hold stays a hold through silence.
    auto heard = makeEvaluator();
    heard.maxDriveDb = 0.0f;
    evaluateLoud (heard);
    evaluateLoud (heard);
    ASSERT_EQ (heard.phase, AdaptiveGainState::hold);
    heard.evaluate (-60.0f, -60.0f, 0.0f, 0.0f);
    EXPECT_EQ (heard.phase, AdaptiveGainState::hold);
}

TEST (AdaptiveGainState, TheSlopeIsNotUpdatedWhileTheStepIsTiny)
{
    auto e = makeEvaluator();
    // A change of 1 dB over 0.001 dB of drive would read as a slope of 1000; velocity and
    // acceleration stay at 0 instead. Engagement does not depend on the slope and still happens.
    e.rampRateDbPerSec = 0.01f;   // 0.001 dB per evaluation
    evaluateLoud (e);

    float difference = 0.0f;
    for (int i = 0; i < 30; ++i)
        evaluateLoud (e, difference += 1.0f, 0.5f, 1.0f);

    EXPECT_TRUE (e.engaged);
    EXPECT_EQ (e.velocity, 0.0f);
    EXPECT_EQ (e.acceleration, 0.0f);
}

//==============================================================================
struct PeakGateCase
{
    const char* name;
    bool gateMode;
    int loudPeaksOf10;
    bool trippedAfterBaseline;
};

class AdaptiveGainStatePeakGate : public ::testing::TestWithParam<PeakGateCase> {};

TEST_P (AdaptiveGainStatePeakGate, BaselineTripsAboveThirtyPercent)
{
    const auto& c = GetParam();
    auto e = makeEvaluator();
    e.baselineMs = 1000.0f;   // ten evaluations
    e.peakGateMode = c.gateMode;

    for (int i = 0; i < 10; ++i)
        evaluateLoud (e, 0.0f, i < c.loudPeaksOf10 ? 1.0f : 0.9f);

    ASSERT_EQ (e.phase, AdaptiveGainState::ramp);
    EXPECT_EQ (e.peakGateTripped, c.trippedAfterBaseline);
    // Peaks are counted even with the gate off: that case counts 10 and does not trip. The highest
    // peak is kept as passed in, here 1.0 or 0.9, with no conversion to dB.
    EXPECT_EQ (e.baselinePeakCount, c.loudPeaksOf10);
    EXPECT_EQ (e.baselineMaxPeakDb, c.loudPeaksOf10 > 0 ? 1.0f : 0.9f);
}

INSTANTIATE_TEST_SUITE_P (Shares, AdaptiveGainStatePeakGate, ::testing::Values (
    PeakGateCase { "four_of_ten_trip", true, 4, true },
    PeakGateCase { "three_of_ten_is_not_above_thirty_percent", true, 3, false },
    PeakGateCase { "none", true, 0, false },
    PeakGateCase { "gate_off_never_trips", false, 10, false }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST (AdaptiveGainState, InRampTheGateTripsOnEachOpeningAfterItClosed)
{
    auto e = makeEvaluator();
    evaluateLoud (e);
    ASSERT_EQ (e.phase, AdaptiveGainState::ramp);
    ASSERT_FALSE (e.peakGateTripped);

    // The open state follows the current peak, while a trip marks only the change from closed to
    // open: 1.2 right after 1.0 keeps the gate open without a trip, and 0.5 has to close it before
    // 1.1 trips again.
    const struct { float peak; bool open, trips; } steps[] = {
        { 0.9f, false, false }, { 1.0f, true, true }, { 1.2f, true, false }, { 0.5f, false, false }, { 1.1f, true, true },
    };

    for (const auto& step : steps)
    {
        e.peakGateTripped = false;   // the owner takes the latch after each evaluation
        evaluateLoud (e, 0.0f, step.peak);
        EXPECT_EQ (e.peakGateOpen, step.open) << step.peak;
        EXPECT_EQ (e.peakGateTripped, step.trips) << step.peak;
    }
}

TEST (AdaptiveGainState, ResetKeepsSettingsAndRecomputesTheInterval)
{
    auto e = makeEvaluator();
    e.maxDriveDb = 0.0f;
    evaluateLoud (e);
    evaluateLoud (e);
    ASSERT_EQ (e.phase, AdaptiveGainState::hold);

    e.evalIntervalMs = 50.0f;
    e.reset();

    EXPECT_EQ (e.phase, AdaptiveGainState::baseline);
    // The step goes back to 0.05 dB, not to the 0.125 dB that 2.5 dB/s over 50 ms would give. The
    // interval does follow the settings: 48000 x 0.05 s = 2400 samples.
    EXPECT_EQ (e.stepDb, 0.05f);
    EXPECT_EQ (e.intervalSamples, 2400);
    EXPECT_EQ (e.maxDriveDb, 0.0f);
    EXPECT_EQ (e.sampleRate, 48000.0);

    e.sampleRate = 0.0;
    // At 48 kHz 10 ms would be 480 samples, and a rate of 0 would give an interval of 0, so the
    // previous value is kept.
    e.evalIntervalMs = 10.0f;
    e.reset();
    EXPECT_EQ (e.intervalSamples, 2400) << "without a rate the interval stays";
}
