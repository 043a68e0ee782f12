/*
 * Turns what up to three limiter shadows measure into one applied input drive. beforeChainPass()
 * arms the analysis, picks the lanes and copies their input, endOfChainPass() opens an armed
 * session, and afterChainPass() runs the picked lanes and acts on their results. In the fast mode
 * lane A decides alone. In the slow mode the stage moves from lane A's pass through lane B's ramp
 * to lane C's pass, and a weighted mean of all three decides. The state is held in atomics because
 * the capture worker reads it and hands back re-derived drives.
 */
#include "processor/adaptive/AdaptiveInputLeveling.h"

#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/shadow/IxenLimiterShadowProcessor.h"
#include "processor/shadow/ShadowLifecycleCallbacks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Indexes into lanes, laneInputs, laneRuns and foldedSessionIds, and also the bit numbers in
// lanesRun.
constexpr int laneA = 0, laneB = 1, laneC = 2;

// The same 0 to 2 range as in the worker's replay, so that a decision and its re-derivation weigh
// the lanes alike.
float clampedWeight (const std::atomic<float>& weight) noexcept { return std::clamp (weight.load(), 0.0f, 2.0f); }

// RAMP 0, HOLD 1, anything else 3.
float timelinePhaseCode (int phase) noexcept
{
    return phase == AdaptiveGainState::ramp ? 0.0f : phase == AdaptiveGainState::hold ? 1.0f : 3.0f;
}
} // namespace

void AdaptiveInputLeveling::LaneReadout::clear() noexcept
{
    rmsDriveDb.store (0.0f);
    momentaryDriveDb.store (0.0f);
    rmsAcceleration.store (0.0f);
    momentaryAcceleration.store (0.0f);
    rmsEvaluations.store (0);
}

// Each value is an atomic of its own, so a reader on another thread can see values of two
// evaluations mixed.
void AdaptiveInputLeveling::LaneReadout::publish (const ShadowAnalysisResult& result) noexcept
{
    rmsDriveDb.store (result.rmsDriveDb);
    momentaryDriveDb.store (result.momentaryDriveDb);
    rmsAcceleration.store (result.rmsAcceleration);
    momentaryAcceleration.store (result.momentaryAcceleration);
    rmsEvaluations.store (result.rampEvaluations);
}

AdaptiveInputLeveling::AdaptiveInputLeveling (std::atomic<float>& appliedDriveDb, std::atomic<bool>& analysisArmed,
                                              std::atomic<bool>& reDeriveRequested,
                                              const ShadowLifecycleCallbacks& callbacksToUse,
                                              const std::atomic<bool>& callbacksSuppressedFlag)
    : adaptDriveDb (appliedDriveDb),
      adaptAnalysisArmed (analysisArmed),
      adaptReDeriveRequested (reDeriveRequested),
      callbacks (callbacksToUse),
      callbacksSuppressed (callbacksSuppressedFlag)
{
}

void AdaptiveInputLeveling::setLanes (IxenLimiterShadowProcessor* a, IxenLimiterShadowProcessor* b, IxenLimiterShadowProcessor* c) noexcept
{
    lanes = { a, b, c };
}

// The answer can change from block to block as a lane starts or stops working, so callers ask
// again before each use.
bool AdaptiveInputLeveling::hasLane (int index) const noexcept
{
    const auto* lane = lanes[(size_t) index];
    return lane != nullptr && lane->isOperational();
}

//==============================================================================
void AdaptiveInputLeveling::prepare (double newSampleRate, int numChannels, int maximumBlockSize)
{
    // Stored first because resetAnalysis() below reads it back for processorGainStateB.
    sampleRate.store (newSampleRate);

    // The buffers get their full size here, with at least two channels, so that the audio thread
    // later shrinks them within memory they already hold.
    preparedChannels = std::max (2, numChannels);
    preparedSamples = std::max (1, maximumBlockSize);
    for (auto& input : laneInputs)
    {
        input.setSize (preparedChannels, preparedSamples, false, true, true);
        input.clear();
    }

    processorGainStateA.prepare (newSampleRate);
    processorGainStateB.prepare (newSampleRate);
    adaptDriveDb.store (0.0f);
    resetAnalysis();
}

void AdaptiveInputLeveling::release (bool fullRelease) noexcept
{
    // A partial release keeps the decided drive and a running analysis.
    if (! fullRelease)
        return;

    processorGainStateA.reset();
    processorGainStateB.reset();
    adaptDriveDb.store (0.0f);
    resetAnalysis();
}

void AdaptiveInputLeveling::restart() noexcept
{
    processorGainStateA.reset();
    processorGainStateB.reset();
    resetAnalysis();
    adaptDriveDb.store (0.0f);
}

void AdaptiveInputLeveling::emptyLaneRings() noexcept
{
    for (auto* lane : lanes)
        if (lane != nullptr)
            lane->getParameterRing().clear();
}

void AdaptiveInputLeveling::clearSlowState() noexcept
{
    // A countdown of 0 means that no warm-up is due, whereas -1 means that it has already been
    // started.
    laneBWarming.store (false);
    laneBRamping.store (false);
    laneBWarmupCountdown.store (0);
    laneCWarmupCountdown.store (0);
    laneBReadout.clear();
    laneCReadout.clear();
    adaptSlowStage.store (noStage);
    clearPasses();
}

void AdaptiveInputLeveling::clearPasses() noexcept
{
    for (auto* drive : { &passAMomentaryDriveDb, &passBRmsDriveDb, &passBMomentaryDriveDb, &passCRmsDriveDb, &passCMomentaryDriveDb })
        drive->store (0.0f);
    for (auto* id : { &passASessionId, &passBSessionId, &passCSessionId })
        id->store (0);
    // These flags, and not the drives, tell tryFinalDecision() that a pass is in, since 0 dB is a
    // possible result.
    for (auto* recorded : { &passARecorded, &passBRecorded, &passCRecorded })
        recorded->store (false);
}

// Withdraws a re-derived drive that is not applied yet and asks the worker to drop its frames, so
// that nothing from the old session can reach the next one.
void AdaptiveInputLeveling::clearDerivedState() noexcept
{
    adaptUnscaledDriveDb.store (0.0f);
    adaptReDeriveRequested.store (false);
    adaptReDerivedReady.store (false);
    adaptReDerivedDriveDb.store (0.0f);
    captureResetRequested.store (true);
}

// Leaves adaptDriveDb alone: a cancelled analysis keeps the drive it had reached, and callers that
// want 0 dB store it themselves. Clearing adaptSessionStarted is what lets beforeChainPass() arm
// again.
void AdaptiveInputLeveling::resetAnalysis() noexcept
{
    emptyLaneRings();
    processorGainStateB.sampleRate = sampleRate.load();
    processorGainStateB.reset();

    adaptAnalysisArmed.store (false);
    adaptAnalysisActive.store (false);
    adaptSessionStarted.store (false);
    adaptDecidedSessionId.store (0);
    laneADecidedSessionId.store (0);
    clearDerivedState();
    adaptTimelineSource.store (noSource);
    clearSlowState();
    reportedLane.clear();
    laneBRaisedDrive.store (false);
    adaptLaneDriveDb.store (0.0f);
    adaptLanePhase.store (0);
    adaptDecision.store (noDecision);
    adaptDecisionEvent.store (false);

    // Comes last so that the callback finds the state already cleared.
    if (! callbacksSuppressed.load() && callbacks.onAnalysisReset)
        callbacks.onAnalysisReset();
}

//==============================================================================
void AdaptiveInputLeveling::beforeChainPass (const MultibandParameterSnapshot& record, const juce::AudioBuffer<float>& input,
                                             bool realtime) noexcept
{
    const auto numSamples = input.getNumSamples();

    if (record.inputLevelingEnabled.load())
        for (auto* lane : lanes)
            if (lane != nullptr)
                lane->askForStorage();

    // A lane A that stopped working ends the analysis it ran; the arm step below starts a new one once it works.
    const auto stage = adaptSlowStage.load();
    if (adaptSessionStarted.load() && ! hasLane (laneA) && (adaptAnalysisActive.load() || (stage != noStage && stage != decided)))
        resetAnalysis();

    // adaptSessionStarted stays set after a decision, so a finished analysis is not repeated until
    // resetAnalysis() clears it.
    if (record.inputLevelingEnabled.load() && hasLane (laneA) && ! adaptAnalysisArmed.load() && ! adaptAnalysisActive.load()
        && ! adaptSessionStarted.load())
        adaptAnalysisArmed.store (true);

    if (record.adaptShadowAnalysisMode.load() >= 1 && adaptAnalysisActive.load())
    {
        countDownWarmup (laneBWarmupCountdown, laneB, numSamples);
        countDownWarmup (laneCWarmupCountdown, laneC, numSamples);
    }

    // Blocks longer than the prepared size never reach here (the processor splits them); the check keeps the
    // copies below from ever allocating.
    chooseLanes (record, numSamples, realtime && numSamples <= preparedSamples);

    // One bit per lane: lanes A and C together give 1 + 4 = 5.
    int mask = 0;
    for (size_t i = 0; i < laneInputs.size(); ++i)
    {
        if (! laneRuns[i])
            continue;

        // Each lane gets a copy of its own because processLane() hands the buffer to
        // processBlock(), which works in place. Capping the channels at the prepared number keeps
        // setSize() within the allocated memory.
        auto& copy = laneInputs[i];
        const auto channels = std::min (input.getNumChannels(), preparedChannels);
        copy.setSize (channels, numSamples, false, false, true);
        for (int c = 0; c < channels; ++c)
            copy.copyFrom (c, 0, input, c, 0, numSamples);
        mask |= 1 << i;
    }
    if (lanesRun.load (std::memory_order_relaxed) != mask)   // only this thread writes it
        lanesRun.store (mask);

    // Follows the arm and reset steps, so a reset in this block has already withdrawn a result
    // that belongs to the old session.
    applyReDerivedDrive (record);
}

// Counts in samples and starts the warm-up in the block that reaches 0. With 12000 samples left
// and blocks of 512, 23 blocks leave 224, and the 24th starts it.
void AdaptiveInputLeveling::countDownWarmup (std::atomic<int>& countdown, int laneIndex, int numSamples) noexcept
{
    if (countdown.load() <= 0)
        return;

    const auto remaining = countdown.load() - numSamples;
    if (remaining > 0)
    {
        countdown.store (remaining);
        return;
    }

    if (hasLane (laneIndex))
        lanes[(size_t) laneIndex]->beginShadowWarmupSession();
    if (laneIndex == laneB)
        laneBWarming.store (true);
    // Ends the counting, as the check at the top returns for 0 and below, and tells chooseLanes()
    // that lane C may run.
    countdown.store (-1);
}

void AdaptiveInputLeveling::chooseLanes (const MultibandParameterSnapshot& record, int, bool realtime) noexcept
{
    const auto slowMode = record.adaptShadowAnalysisMode.load() >= 1;
    laneRuns = {};

    if (slowMode)
    {
        // Both fallbacks come before the choice below because they change the stage and the flags
        // that it reads.
        if (laneBRamping.load() && ! hasLane (laneB))
            leaveTheDecisionToLaneA();
        if (adaptSlowStage.load() == laneCPass && ! passCRecorded.load() && ! hasLane (laneC))
            leaveTheDecisionToLaneA();

        // Lane B runs while it only warms up as well, so that its ramp can start from a settled
        // chain.
        laneRuns[laneB] = hasLane (laneB) && (laneBWarming.load() || laneBRamping.load());
        const auto stage = adaptSlowStage.load();
        // Lane C runs from its warm-up on, well before its own pass, for the same reason.
        laneRuns[laneC] = hasLane (laneC) && stage != noStage && stage != decided && laneCWarmupCountdown.load() == -1;
    }
    else if (laneBWarming.load() || laneBRamping.load()
             || (adaptSlowStage.load() != noStage && adaptSlowStage.load() != decided))
    {
        // The mode went from slow to fast during an analysis. The unfinished passes are dropped
        // and lanes B and C reset, while the session of lane A is left as it is and can still
        // decide.
        clearSlowState();
        clearDerivedState();
        adaptTimelineSource.store (noSource);
        for (auto index : { laneB, laneC })
            if (hasLane (index))
                lanes[(size_t) index]->resetShadowAnalysisState ("fast mode");
    }

    // Lane A also runs while another lane does, because its result moves the slow analysis from
    // stage to stage.
    laneRuns[laneA] = hasLane (laneA) && record.inputLevelingEnabled.load() && realtime
                   && (adaptAnalysisArmed.load() || laneRuns[laneB] || laneRuns[laneC] || adaptAnalysisActive.load());

    // afterChainPass() returns at once without lane A, so copies for the other two lanes would be
    // made for nothing.
    if (! laneRuns[laneA])
        laneRuns[laneB] = laneRuns[laneC] = false;
}

// A lane whose pass is still due stopped working: the slow analysis goes back to lane A's pass, and lane A
// alone decides once it completes, as when lane B never began its ramp. Lane A runs on to get there.
void AdaptiveInputLeveling::leaveTheDecisionToLaneA() noexcept
{
    laneBWarming.store (false);
    laneBRamping.store (false);
    adaptSlowStage.store (laneAPass);
    adaptAnalysisActive.store (true);
    adaptDecision.store (analysing);
}

void AdaptiveInputLeveling::applyReDerivedDrive (const MultibandParameterSnapshot& record) noexcept
{
    // The relaxed load spares most blocks the exchange. The flag is taken before the session is
    // checked, so a result that arrives with no decided session is dropped and not kept for later.
    if (! adaptReDerivedReady.load (std::memory_order_relaxed) || ! adaptReDerivedReady.exchange (false)
        || adaptDecidedSessionId.load() == 0)
        return;

    const auto derived = adaptReDerivedDriveDb.load();
    // A result of 0 keeps the previous unscaled drive. Otherwise 4 dB at a target of 0.5 applies 2
    // dB.
    const auto value = derived > 0.0f ? derived : adaptUnscaledDriveDb.load();
    const auto scale = std::clamp (record.adaptTargetPercent.load(), 0.0f, 2.0f);
    adaptDriveDb.store (scale * value);
    adaptLaneDriveDb.store (scale * value);
    // Kept without the scale, so that the fallback above does not apply it twice.
    adaptUnscaledDriveDb.store (value);
}

// Runs on the capture worker. The ready flag is stored last, so an audio thread that sees it set
// also reads the new drive.
void AdaptiveInputLeveling::publishReDerivedDrive (float driveDb) noexcept
{
    adaptReDerivedDriveDb.store (driveDb);
    adaptTimelineSource.store (reDerived);
    adaptReDerivedReady.store (true);
}

//==============================================================================
void AdaptiveInputLeveling::endOfChainPass (const MultibandParameterSnapshot& record) noexcept
{
    // Refreshed for each block, whether or not the leveling is enabled.
    processorGainStateA.grEngagementEvals = std::max (1, record.adaptGrEngagementEvals.load());
    processorGainStateA.grEngagementDb = record.adaptGrEngagementDb.load();

    if (! record.inputLevelingEnabled.load())
    {
        // Switching the leveling off cancels an armed or active analysis. One that has ended keeps
        // its drive and its started flag, so switching on again does not start another.
        if (adaptAnalysisArmed.load() || adaptAnalysisActive.load())
            resetAnalysis();
        return;
    }

    // Without a working lane A nothing would ever end the session; the arm step arms again once it works.
    if (adaptAnalysisArmed.exchange (false) && hasLane (laneA))
        startSession (record);
}

void AdaptiveInputLeveling::startSession (const MultibandParameterSnapshot& record) noexcept
{
    const auto slowMode = record.adaptShadowAnalysisMode.load() >= 1;
    const auto rate = sampleRate.load();

    // What the rings still hold belongs to blocks before the session.
    emptyLaneRings();
    processorGainStateB.sampleRate = rate;
    processorGainStateB.reset();

    adaptSessionStarted.store (hasLane (laneA));
    adaptDecidedSessionId.store (0);
    laneADecidedSessionId.store (0);
    clearDerivedState();
    adaptTimelineSource.store (sessionStarted);

    // Warm-ups need both lanes; with one missing, lane B never begins its ramp and lane A decides
    // alone. At 48000 Hz lane B is due after 12000 samples and lane C after 60000, one second
    // later.
    const auto warmups = slowMode && hasLane (laneB) && hasLane (laneC) && rate > 0.0;
    laneBWarmupCountdown.store (warmups ? (int) std::nearbyint (0.25 * rate) : 0);
    laneCWarmupCountdown.store (warmups ? (int) std::nearbyint (1.25 * rate) : 0);
    laneBWarming.store (false);

    laneBRamping.store (false);
    reportedLane.clear();
    laneBReadout.clear();
    laneCReadout.clear();
    clearPasses();
    laneBRaisedDrive.store (false);
    adaptSlowStage.store (slowMode ? laneAPass : noStage);
    adaptLaneDriveDb.store (0.0f);
    adaptLanePhase.store (0);
    adaptDecision.store (analysing);
    adaptDecisionEvent.store (false);
    adaptAnalysisActive.store (true);

    if (! callbacksSuppressed.load() && callbacks.onBeginAnalysis)
        callbacks.onBeginAnalysis();
}

//==============================================================================
void AdaptiveInputLeveling::afterChainPass (const MultibandParameterSnapshot& record) noexcept
{
    // The choice was made in beforeChainPass(), and only the lanes picked there have a copy of
    // this block.
    if (! laneRuns[laneA])
        return;

    const auto slowMode = record.adaptShadowAnalysisMode.load() >= 1;
    // Lane A goes first because its result can start lane B's ramp or lane C's pass within this
    // same block.
    runLaneA (record, slowMode);

    // The flags are read again, since lane A may just have decided and ended lane B's part.
    if (slowMode && laneRuns[laneB] && (laneBWarming.load() || laneBRamping.load()))
        runLaneB (record);

    if (laneRuns[laneC])
        runLaneC (record);
}

void AdaptiveInputLeveling::processLane (int index) noexcept
{
    lanes[(size_t) index]->processBlock (laneInputs[(size_t) index], emptyMidi);
    foldCompletedPass (index);
}

// Before anything this block decides resets the lane: its histories stay complete until then.
void AdaptiveInputLeveling::foldCompletedPass (int index) noexcept
{
    const auto& lane = *lanes[(size_t) index];
    const auto result = lane.getShadowAnalysisResult();
    // A lane can report the same completed session for many blocks; the remembered id makes it
    // count once.
    if (! result.completed || result.sessionId == 0 || result.sessionId == foldedSessionIds[(size_t) index])
        return;

    foldedSessionIds[(size_t) index] = result.sessionId;
    // Lane A adds its momentary history alone, matching the weighted decision, which has no RMS
    // weight for lane A.
    if (index != laneA)
        analysisSummary.foldInPass (lane.getAnalysis().getRmsHistory());
    analysisSummary.foldInPass (lane.getAnalysis().getMomentaryHistory());
}

// While an analysis runs the drive moves upwards only. Decisions store their value directly and
// can therefore lower it.
void AdaptiveInputLeveling::raise (float laneDriveDb) noexcept
{
    if (laneDriveDb > adaptDriveDb.load())
        adaptDriveDb.store (laneDriveDb);
}

void AdaptiveInputLeveling::publishReportedLane (const ShadowAnalysisResult& lane) noexcept
{
    adaptLaneDriveDb.store (lane.rmsDriveDb);
    adaptLanePhase.store (lane.rmsPhase);
    reportedLane.publish (lane);
}

void AdaptiveInputLeveling::recordPassA (const ShadowAnalysisResult& a) noexcept
{
    // An id of 0 cannot tell two sessions apart, so such a result is recorded each time.
    if (a.sessionId != 0 && a.sessionId == passASessionId.load())
        return;

    passAMomentaryDriveDb.store (a.momentaryDriveDb);
    passASessionId.store (a.sessionId);
    passARecorded.store (true);
}

void AdaptiveInputLeveling::runLaneA (const MultibandParameterSnapshot& record, bool slowMode) noexcept
{
    processLane (laneA);

    // An armed lane already processes audio, but its results mean nothing before the session has
    // started.
    if (! adaptSessionStarted.load())
        return;

    const auto a = lanes[laneA]->getShadowAnalysisResult();
    // Follows the lane by default; the branches below overrule it where another lane still has
    // work to do.
    adaptAnalysisActive.store (a.active);
    publishReportedLane (a);

    if (slowMode && adaptSlowStage.load() != noStage)
    {
        const auto stage = adaptSlowStage.load();
        // Lane A may complete during lane B's ramp or as late as lane C's pass. Its result could
        // be the last one missing, so the final decision is tried at once.
        if ((stage == laneBRamp || stage == laneCPass) && a.completed && ! passARecorded.load())
        {
            recordPassA (a);
            tryFinalDecision (record);
        }

        // The stage is read again because tryFinalDecision() may have moved it to decided.
        if (adaptSlowStage.load() == laneBRamp)
        {
            // Lane C starts when lane A holds, even if lane B is still ramping, so the last two
            // passes can overlap.
            if (a.rmsPhase == AdaptiveGainState::hold)
                startLaneC();
            else if (a.active)
                adaptDecision.store (analysing);
        }

        if (adaptSlowStage.load() == laneAPass)
        {
            // Lane B's ramp needs both the peak gate of lane A and a warm-up that has already
            // begun. Until then lane A goes on raising the drive by itself.
            if (a.peakGateEngaged && hasLane (laneB) && laneBWarming.load() && ! laneBRamping.load())
            {
                // The drive lane A has reached is secured before lane B takes over, and lane B
                // raises it further only once it gets above that.
                raise (a.rmsDriveDb);
                lanes[laneB]->beginShadowRampFromWarmState();
                laneBWarming.store (false);
                laneBRamping.store (true);
                laneBReadout.clear();
                adaptAnalysisActive.store (true);
                adaptDecision.store (analysing);
                adaptSlowStage.store (laneBRamp);
            }
            else if (a.active && a.rmsDriveDb > adaptDriveDb.load())
            {
                raise (a.rmsDriveDb);
                adaptDecision.store (analysing);
            }
            else if (a.completed)
            {
                // Lane A finished before lane B could ramp: lane A alone decides.
                recordPassA (a);
                adaptDriveDb.store (a.rmsDriveDb);
                adaptUnscaledDriveDb.store (a.rmsDriveDb);
                adaptDecidedSessionId.store (a.sessionId);
                laneADecidedSessionId.store (a.sessionId);
                adaptAnalysisActive.store (false);
                adaptDecision.store (driveDecided);
                adaptDecisionEvent.store (true);
                adaptSlowStage.store (decided);
                laneBWarming.store (false);
                // Lanes B and C may be in the middle of a warm-up that no longer has a use.
                for (auto index : { laneB, laneC })
                    if (hasLane (index))
                        lanes[(size_t) index]->resetShadowAnalysisState ("lane A decided");
            }
        }
        // What follows applies without a slow stage, where a completed lane A pass is the
        // decision.
        return;
    }

    auto raised = false;
    if (a.active && a.rmsDriveDb > adaptDriveDb.load())
    {
        raise (a.rmsDriveDb);
        adaptDecision.store (analysing);
        raised = true;
    }

    if (a.completed)
    {
        // Each shadow numbers its own sessions: the decided id of another lane may carry the same number.
        if (a.sessionId != 0 && a.sessionId != laneADecidedSessionId.load())
        {
            // Runs once per session: while lane A keeps reporting the completed pass, the id check
            // above holds back a second event.
            adaptDriveDb.store (a.rmsDriveDb);
            adaptUnscaledDriveDb.store (a.rmsDriveDb);
            adaptDecidedSessionId.store (a.sessionId);
            laneADecidedSessionId.store (a.sessionId);
            processorGainStateA.reset();
            adaptDecisionEvent.store (true);
        }

        adaptAnalysisActive.store (false);
        adaptDecision.store (driveDecided);

        if (! laneBRamping.load())
        {
            laneBWarming.store (false);
            for (auto index : { laneB, laneC })
                if (hasLane (index))
                    lanes[(size_t) index]->resetShadowAnalysisState ("lane A decided");
        }
    }
    else if (a.active && ! raised && ! adaptDecisionEvent.load())
    {
        // Reached only when no decision event is waiting, so the timeline sample that takes an
        // event still finds the decision that goes with it.
        adaptDecision.store (analysing);
    }
}

void AdaptiveInputLeveling::runLaneB (const MultibandParameterSnapshot& record) noexcept
{
    processLane (laneB);
    const auto b = lanes[laneB]->getShadowAnalysisResult();

    // During the warm-up lane B only has to process audio, and its levels are not used.
    if (! laneBRamping.load())
        return;

    laneBReadout.publish (b);

    if (adaptSlowStage.load() != noStage)
    {
        // A result that was already recorded is passed over by its id, so a lane that stays
        // completed decides once.
        if (b.completed && (b.sessionId == 0 || b.sessionId != passBSessionId.load()))
        {
            passBRmsDriveDb.store (b.rmsDriveDb);
            passBMomentaryDriveDb.store (b.momentaryDriveDb);
            passBSessionId.store (b.sessionId);
            passBRecorded.store (true);
            // The RMS drive of lane B applies at once and stands until all three passes are in;
            // the weighted mean then replaces it, in this same block if lane B was the last to
            // finish.
            adaptDriveDb.store (b.rmsDriveDb);
            adaptUnscaledDriveDb.store (b.rmsDriveDb);
            adaptDecidedSessionId.store (b.sessionId);
            laneBWarming.store (false);
            laneBRamping.store (false);
            adaptDecision.store (driveDecided);
            adaptDecisionEvent.store (true);
            tryFinalDecision (record);
        }
        else if (! b.completed && b.active && b.rmsPhase != AdaptiveGainState::hold && b.rmsDriveDb > adaptDriveDb.load())
        {
            raise (b.rmsDriveDb);
            // The flag holds this event to one per session, however many steps the ramp still
            // takes.
            if (! laneBRaisedDrive.exchange (true))
            {
                adaptDecision.store (driveDecided);
                adaptDecisionEvent.store (true);
            }
        }
        return;
    }

    if (b.completed)
    {
        adaptDriveDb.store (b.rmsDriveDb);
        adaptUnscaledDriveDb.store (b.rmsDriveDb);
        adaptDecidedSessionId.store (b.sessionId);
        for (auto* lane : lanes)
            if (lane != nullptr)
                lane->resetShadowAnalysisState ("lane B decided");
        adaptAnalysisArmed.store (false);
        adaptAnalysisActive.store (false);
        adaptSessionStarted.store (true);
        laneBWarming.store (false);
        laneBRamping.store (false);
        adaptLaneDriveDb.store (b.rmsDriveDb);
        adaptLanePhase.store (b.rmsPhase);
        adaptDecision.store (driveDecided);
        adaptDecisionEvent.store (true);
    }
    else if (b.active)
    {
        adaptDecision.store (analysing);
    }
}

void AdaptiveInputLeveling::runLaneC (const MultibandParameterSnapshot& record) noexcept
{
    processLane (laneC);

    // Before its own stage lane C runs just to warm up.
    if (adaptSlowStage.load() != laneCPass)
        return;

    const auto c = lanes[laneC]->getShadowAnalysisResult();
    laneCReadout.publish (c);
    // Lane A published its values earlier in this block; lane C overwrites them, so that the
    // reported lane is the one whose pass is running.
    publishReportedLane (c);

    if (c.completed && (c.sessionId == 0 || c.sessionId != passCSessionId.load()))
    {
        passCRmsDriveDb.store (c.rmsDriveDb);
        passCMomentaryDriveDb.store (c.momentaryDriveDb);
        passCSessionId.store (c.sessionId);
        passCRecorded.store (true);
        // Lane C can finish before lane A or B. The decision then waits, and whichever pass is
        // recorded last makes it.
        adaptAnalysisActive.store (false);
        tryFinalDecision (record);
    }
    else if (c.active && ! adaptDecisionEvent.load())
    {
        adaptDecision.store (analysing);
    }
}

void AdaptiveInputLeveling::startLaneC() noexcept
{
    if (hasLane (laneC))
    {
        // Lane A can reach HOLD before lane C's warm-up was due; the warm-up starting later would wipe this
        // session and leave the leveling waiting for ever, so it starts now and the session's baseline warms.
        if (laneCWarmupCountdown.load() > 0)
        {
            lanes[laneC]->beginShadowWarmupSession();
            laneCWarmupCountdown.store (-1);
        }

        // Starts from the warmed chain, so the pass does not begin with the limiter still
        // settling.
        lanes[laneC]->beginShadowAnalysisFromWarmState();
    }

    adaptAnalysisActive.store (true);
    adaptLaneDriveDb.store (0.0f);
    adaptLanePhase.store (0);
    reportedLane.clear();
    laneCReadout.clear();
    adaptDecision.store (analysing);
    // Set even when lane C is not working: chooseLanes() then finds its pass unrecorded and gives
    // the decision back to lane A in the next block.
    adaptSlowStage.store (laneCPass);
}

void AdaptiveInputLeveling::tryFinalDecision (const MultibandParameterSnapshot& record) noexcept
{
    // Called after each recorded pass, in whatever order they finish; the stage check keeps the
    // decision from being made twice.
    if (adaptSlowStage.load() == decided || ! passARecorded.load() || ! passBRecorded.load() || ! passCRecorded.load())
        return;

    const auto wA = clampedWeight (record.adaptWeightA1Momentary), wBr = clampedWeight (record.adaptWeightBRms),
               wBm = clampedWeight (record.adaptWeightBMomentary), wCr = clampedWeight (record.adaptWeightCRms),
               wCm = clampedWeight (record.adaptWeightCMomentary);

    // With weights 1, 0.7, 1, 1.5, 1 and drives 4, 5, 4, 6, 4 the sum is 24.5, which over 5.2
    // gives about 4.71 dB; a target of 0.5 applies about 2.36 dB.
    const auto weighted = wA * passAMomentaryDriveDb.load() + wBr * passBRmsDriveDb.load() + wBm * passBMomentaryDriveDb.load()
                        + wCr * passCRmsDriveDb.load() + wCm * passCMomentaryDriveDb.load();
    // The small lower bound turns five weights of 0 into 0 dB instead of a division by zero.
    const auto average = weighted / std::max (wA + wBr + wBm + wCr + wCm, 0.0001f);
    const auto drive = std::clamp (record.adaptTargetPercent.load(), 0.0f, 2.0f) * average;

    adaptDriveDb.store (drive);
    adaptLaneDriveDb.store (drive);
    adaptUnscaledDriveDb.store (average);
    adaptAnalysisActive.store (false);
    adaptLanePhase.store (AdaptiveGainState::hold);
    adaptDecision.store (driveDecided);
    adaptDecisionEvent.store (true);
    adaptDecidedSessionId.store (passCSessionId.load());
    adaptSlowStage.store (decided);
    adaptTimelineSource.store (weightedDecision);

    // The drives have been read and the histories folded in by processLane(), so the lanes can let
    // go of their sessions. adaptSessionStarted stays set, which keeps the next block from arming
    // again.
    for (auto* lane : lanes)
        if (lane != nullptr)
            lane->resetShadowAnalysisState ("decided");

    adaptAnalysisArmed.store (false);
    laneBWarming.store (false);
    laneBRamping.store (false);
}

//==============================================================================
// Every field is given, in the order of the record, so that the record needs no fill before its stores.
SharedVisualization::AdaptSample AdaptiveInputLeveling::takeTimelineSample (const MultibandParameterSnapshot& record) noexcept
{
    const auto& evaluator = processorGainStateA;
    const auto driveDb = adaptDriveDb.load();
    const auto lanePhase = adaptLanePhase.load();
    // The phase comes from the reported lane once a session has started, and before that from the
    // processor's own evaluator. BASELINE is neither ramp nor hold and so comes out as 3.
    const auto phase = timelinePhaseCode (adaptSessionStarted.load() && lanePhase < 3 ? lanePhase : evaluator.phase);

    // The reported lane's words only once lane C runs in the slow mode.
    const auto slowStage = adaptSlowStage.load();
    const auto reportedShown = record.adaptShadowAnalysisMode.load() > 0 && slowStage >= laneCPass;
    const auto shown = [reportedShown] (float value) { return reportedShown ? value : 0.0f; };

    const std::array<float, 12> laneReadouts { shown (adaptLaneDriveDb.load()), shown (reportedLane.momentaryDriveDb.load()),
                                               laneBReadout.rmsDriveDb.load(), laneBReadout.momentaryDriveDb.load(),
                                               laneCReadout.rmsDriveDb.load(), laneCReadout.momentaryDriveDb.load(),
                                               shown (reportedLane.rmsAcceleration.load()), shown (reportedLane.momentaryAcceleration.load()),
                                               laneBReadout.rmsAcceleration.load(), laneBReadout.momentaryAcceleration.load(),
                                               laneCReadout.rmsAcceleration.load(), laneCReadout.momentaryAcceleration.load() };

    // Reading clears the latch, and the decision event below as well, so an event shows in one
    // sample only and a second reader would miss it.
    const auto peakGate = std::exchange (processorGainStateA.peakGateTripped, false);
    // The codes add up: 1 for the peak gate, 2 for a decision, 3 for both in the same sample.
    const auto eventCode = (peakGate ? 1 : 0) + (adaptDecisionEvent.load (std::memory_order_relaxed) && adaptDecisionEvent.exchange (false) ? 2 : 0);
    const auto decision = adaptDecision.load();

    const auto source = adaptTimelineSource.load();
    const auto timelineSource = source == sessionStarted ? 2 : (source == weightedDecision || source == reDerived) ? 4 : 0;

    const auto active = adaptAnalysisActive.load();
    const uint8_t laneBWarmingFlag = laneBWarming.load() ? 1 : 0;
    const uint8_t laneBRampingFlag = laneBRamping.load() ? 1 : 0;
    // A negative count would turn into a huge number in the unsigned field.
    const auto evaluationCount = (uint32_t) std::max (0, laneBReadout.rmsEvaluations.load());

    // The last field is 1 while an analysis is active or a slow stage is still open; otherwise it
    // depends on whether lane B is ramping.
    return { .value1 = driveDb,
             .value2 = evaluator.velocity,
             .value3 = evaluator.driveDb,
             .phase = phase,
             .frameIndex = 0,
             .laneReadouts = laneReadouts,
             .eventCode = eventCode,
             .decision = decision,
             .terminationReason = evaluator.terminationReason,
             .timelineSource = timelineSource,
             .analysisActive = (uint8_t) (active ? 1 : 0),
             .laneBWarming = laneBWarmingFlag,
             .laneBRamping = laneBRampingFlag,
             .evaluationCount = evaluationCount,
             .active = ((slowStage == noStage || slowStage == decided) && ! active) ? laneBRampingFlag : (uint8_t) 1 };
}
