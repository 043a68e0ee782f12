/*
 * Searches for an input gain during a session: at set intervals two evaluators look at the input
 * and output levels of the processed audio, and their drives and phases are published through
 * atomics. beginSession clears the earlier results and arms the analysis; runTail then follows
 * each block, and only takes over settings while no session is active. The RMS evaluator's drive
 * becomes the trial offset, while the momentary evaluator's drive is only published and recorded.
 * The session completes once both evaluators hold.
 */
#include "processor/shadow/ShadowAnalysis.h"

#include "processor/adaptive/AdaptiveEvalCaptureConfig.h"
#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/shadow/LaneLocalRmsMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Progress counts ramp evaluations in sixteenths, capped until the session completes: 4 give 0.25,
// 15 give 0.9375, 16 or more 0.95.
constexpr float progressPerRampEvaluation = 1.0f / 16.0f;
constexpr float progressWhileRunning = 0.95f;
} // namespace

// Only the RMS evaluator gets the rate here; the momentary one takes it from the next session or
// warm-up that passes a rate above 0. reset() leaves the trial offset alone, so it is cleared
// separately.
void ShadowAnalysis::prepare (double sampleRate) noexcept
{
    rmsEvaluator.prepare (sampleRate);
    setTrialOffsetDb (0.0f);
    reset();
}

void ShadowAnalysis::reset() noexcept
{
    rmsEvaluator.reset();
    momentaryEvaluator.reset();
    clearPublished (AdaptiveGainState::baseline);
    sessionState.exchange (idle);
    active.exchange (false);
}

// Touches the RMS evaluator alone: the active flag, the published values and the histories stay,
// so this does not end a running session.
void ShadowAnalysis::resetKeepingRate() noexcept
{
    rmsEvaluator.reset();
}

void ShadowAnalysis::resetEvaluators (double sampleRate) noexcept
{
    for (auto* evaluator : { &rmsEvaluator, &momentaryEvaluator })
    {
        if (sampleRate > 0.0)
            evaluator->sampleRate = sampleRate;
        evaluator->reset();
    }
}

// The phase is passed in because a session that starts in its ramp must show that phase before its
// first evaluation. Nothing else lowers completed, completionLatch and peakGateEngaged once they
// are up.
void ShadowAnalysis::clearPublished (int32_t evaluatorPhase) noexcept
{
    rmsDriveDb.exchange (0.0f);
    momentaryDriveDb.exchange (0.0f);
    progress.exchange (0.0f);
    rampEvaluations.exchange (0);
    inputLevelDb.exchange (-100.0f);
    completed.exchange (false);
    completionLatch.exchange (false);
    peakGateEngaged.exchange (false);
    rmsPhase.exchange (evaluatorPhase);
    momentaryPhase.exchange (evaluatorPhase);
    rmsVelocity.exchange (0.0f);
    rmsAcceleration.exchange (0.0f);
    momentaryVelocity.exchange (0.0f);
    momentaryAcceleration.exchange (0.0f);
    rmsHistory.clear();
    momentaryHistory.clear();
}

void ShadowAnalysis::beginSession (SessionKind kind, double sampleRate) noexcept
{
    sessionId.fetch_add (1);
    sessionKind = kind;
    evaluationIndex = 0;
    samplePosition = 0;
    captureLanes.claim();

    resetEvaluators (sampleRate);
    auto evaluatorPhase = AdaptiveGainState::baseline;
    if (kind == rampFromWarm)
    {
        rmsEvaluator.startInRamp();
        momentaryEvaluator.startInRamp();
        evaluatorPhase = AdaptiveGainState::ramp;
    }

    setTrialOffsetDb (0.0f);
    clearPublished (evaluatorPhase);
    sessionState.exchange (analysing);
    // Raised last: getResult loads active first, so a copy that sees the new session active can't
    // still carry the completed flag of the one before.
    active.exchange (true);
}

// Claims no capture lane and leaves the session id and the sample position as they were. With
// active down, runTail returns before it evaluates, so it leaves the trial offset at 0.
void ShadowAnalysis::beginWarmup (double sampleRate) noexcept
{
    resetEvaluators (sampleRate);
    setTrialOffsetDb (0.0f);
    clearPublished (AdaptiveGainState::baseline);
    sessionState.exchange (idle);
    active.exchange (false);
}

// With blocks of 512 the first call after beginSession returns 0, the next 512.
uint64_t ShadowAnalysis::advanceSamplePosition (int numSamples) noexcept
{
    const auto blockStart = samplePosition;
    samplePosition += (uint64_t) std::max (0, numSamples);
    return blockStart;
}

void ShadowAnalysis::applySettings (const MultibandParameterSnapshot& r) noexcept
{
    for (auto* evaluator : { &rmsEvaluator, &momentaryEvaluator })
    {
        evaluator->evalIntervalMs = r.adaptEvalIntervalMs.load();
        evaluator->recomputeInterval();
        evaluator->rampRateDbPerSec = r.adaptRampRateDbSec.load();
        evaluator->velocityFloor = r.adaptVelocityFloor.load();
        evaluator->accelThreshold = r.adaptAccelThreshold.load();
        evaluator->maxDriveDb = r.adaptMaxDriveDb.load();
        evaluator->peakThresholdDb = r.peakAdaptThreshold.load();
        evaluator->peakGateMode = r.adaptPeakGateMode.load();
        evaluator->baselineMs = r.adaptBaselineMs.load();
        evaluator->grEngagementDb = r.adaptGrEngagementDb.load();
        evaluator->grEngagementEvals = std::max (1, r.adaptGrEngagementEvals.load());
        evaluator->terminationMode = AdaptiveGainState::terminateOnBend;
    }
}

// Evaluations run on the first block at or after each interval; the rest of an interval is not carried over.
bool ShadowAnalysis::evaluationDue (int numSamples) noexcept
{
    auto due = false;

    for (auto* evaluator : { &rmsEvaluator, &momentaryEvaluator })
    {
        evaluator->evaluationCounter += std::max (0, numSamples);
        // With an interval of 4800 samples and blocks of 512, the tenth block brings the counter
        // to 5120 and evaluates; the 320 extra samples are dropped, so evaluations come 5120
        // samples apart.
        if (evaluator->evaluationCounter >= evaluator->intervalSamples)
        {
            evaluator->evaluationCounter = 0;
            // Only the RMS evaluator's interval triggers; the momentary evaluator runs along with
            // it, whatever its own counter says.
            due = due || evaluator == &rmsEvaluator;
        }
    }

    return due;
}

float ShadowAnalysis::inputPeakOf (const BlockLevels& levels) noexcept
{
    const auto* input = levels.input;
    if (input == nullptr)
        return levels.inputPeak;

    const auto frames = std::min (levels.numSamples, input->getNumSamples());
    return input->getNumChannels() > 0 && frames > 0 ? input->getMagnitude (0, frames) : 0.0f;
}

void ShadowAnalysis::runTail (const MultibandParameterSnapshot& record, const BlockLevels& levels) noexcept
{
    applySettings (record);

    if (! active.load() || ! evaluationDue (levels.numSamples))
        return;

    auto rmsIn = levels.inputMomentaryLufs, rmsOut = levels.outputMomentaryLufs;
    if (levels.rmsMeter != nullptr && levels.rmsMeter->hasBeenFed())
    {
        rmsIn = levels.rmsMeter->getInputRmsDb();
        rmsOut = levels.rmsMeter->getOutputRmsDb();
    }

    // Finds the deepest reduction in the evaluating block alone, over at most two channels. A
    // smallest gain of 0.5 becomes about +6 dB, and the floor in the logarithm limits a gain of 0
    // to 120 dB.
    auto smallestGain = 1.0f;
    if (const auto* reduction = levels.gainReduction)
    {
        const auto frames = std::min (levels.numSamples, reduction->getNumSamples());
        for (int c = 0; c < std::min (2, reduction->getNumChannels()); ++c)
            for (int i = 0; i < frames; ++i)
                smallestGain = std::min (smallestGain, reduction->getSample (c, i));
    }

    const auto gainReductionDb = smallestGain < 1.0f ? -20.0f * std::log10 (std::max (0.000001f, smallestGain)) : 0.0f;
    // Scales the input peak by the offset the block ran with: 0.4 at +6 dB counts as about 0.8.
    const auto peak = inputPeakOf (levels) * std::pow (10.0f, levels.trialOffsetDb / 20.0f);

    // Written before the evaluators run, so the frame pairs these levels with the drives left by
    // the previous evaluation; frame 0 holds the starting drives.
    writeFrame (record, levels, rmsIn, rmsOut, peak, gainReductionDb);

    rmsEvaluator.evaluate (rmsIn, rmsOut, peak, gainReductionDb);
    momentaryEvaluator.evaluate (levels.inputMomentaryLufs, levels.outputMomentaryLufs, peak, gainReductionDb);

    // The evaluator's own flag is taken down once seen, while the published one stays up until the
    // values are cleared.
    if (rmsEvaluator.peakGateTripped)
    {
        rmsEvaluator.peakGateTripped = false;
        peakGateEngaged.exchange (true);
    }

    // Has to precede completeOrProgress, which computes the progress from the ramp count stored
    // here.
    publish (rmsIn);
    rmsHistory.append (rmsEvaluator.driveDb, rmsEvaluator.acceleration);
    momentaryHistory.append (momentaryEvaluator.driveDb, momentaryEvaluator.acceleration);
    completeOrProgress();
}

void ShadowAnalysis::writeFrame (const MultibandParameterSnapshot& record, const BlockLevels& levels, float rmsIn, float rmsOut,
                                 float peak, float gainReductionDb) noexcept
{
    AdaptiveEvalCaptureFrame frame;
    frame.sessionId = sessionId.load();
    frame.blockStart = levels.blockStart;
    frame.evaluationIndex = evaluationIndex++;
    frame.sessionKind = sessionKind;
    frame.rmsInputDb = rmsIn;
    frame.rmsOutputDb = rmsOut;
    frame.momentaryInputLufs = levels.inputMomentaryLufs;
    frame.momentaryOutputLufs = levels.outputMomentaryLufs;
    frame.peak = peak;
    frame.gainReductionDb = gainReductionDb;
    frame.rmsDriveDb = rmsEvaluator.driveDb;
    frame.momentaryDriveDb = momentaryEvaluator.driveDb;
    frame.config = AdaptiveEvalCaptureConfig::fromRecord (record);
    captureLanes.write (frame);
}

void ShadowAnalysis::publish (float rmsInputDb) noexcept
{
    momentaryDriveDb.exchange (momentaryEvaluator.driveDb);
    setTrialOffsetDb (rmsEvaluator.driveDb);
    rmsDriveDb.exchange (rmsEvaluator.driveDb);
    rampEvaluations.exchange (rmsEvaluator.rampEvaluations);
    inputLevelDb.exchange (rmsInputDb);
    rmsPhase.exchange (rmsEvaluator.phase);
    momentaryPhase.exchange (momentaryEvaluator.phase);
    rmsVelocity.exchange (rmsEvaluator.velocity);
    rmsAcceleration.exchange (rmsEvaluator.acceleration);
    momentaryVelocity.exchange (momentaryEvaluator.velocity);
    momentaryAcceleration.exchange (momentaryEvaluator.acceleration);
}

void ShadowAnalysis::completeOrProgress() noexcept
{
    // While only one evaluator holds, both go on being evaluated. The final drives are stored
    // nowhere else, so a session cut short by a reset leaves them at 0.
    if (rmsEvaluator.phase == AdaptiveGainState::hold && momentaryEvaluator.phase == AdaptiveGainState::hold)
    {
        rmsHistory.finalDriveDb = rmsEvaluator.driveDb;
        momentaryHistory.finalDriveDb = momentaryEvaluator.driveDb;
        captureLanes.releaseHeld();
        completed.exchange (true);
        progress.exchange (1.0f);
        // Lowered after completed is raised, so a reader who loads active first and finds it down
        // because of this line also finds the session completed, unless it was cleared meanwhile.
        active.exchange (false);
        completionLatch.exchange (true);
        sessionState.exchange (complete);
        return;
    }

    progress.exchange (std::clamp ((float) rampEvaluations.load() * progressPerRampEvaluation, 0.0f, progressWhileRunning));
    if (! completionLatch.load())
        sessionState.exchange (analysing);
}

ShadowAnalysisResult ShadowAnalysis::getResult() const noexcept
{
    ShadowAnalysisResult result;
    result.active = active.load();
    result.completed = completed.load();
    result.rmsDriveDb = rmsDriveDb.load();
    result.progress = progress.load();
    result.rampEvaluations = rampEvaluations.load();
    result.inputLevelDb = inputLevelDb.load();
    result.rmsPhase = rmsPhase.load();
    result.sessionState = sessionState.load();
    result.sessionId = sessionId.load();
    result.peakGateEngaged = peakGateEngaged.load();
    result.momentaryDriveDb = momentaryDriveDb.load();
    result.momentaryPhase = momentaryPhase.load();
    result.rmsVelocity = rmsVelocity.load();
    result.rmsAcceleration = rmsAcceleration.load();
    result.momentaryVelocity = momentaryVelocity.load();
    result.momentaryAcceleration = momentaryAcceleration.load();
    return result;
}
