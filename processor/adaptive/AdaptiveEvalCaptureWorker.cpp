/*
 * Polls the capture lanes on a thread of its own, collects their frames, and replays them when a
 * new drive is requested. A pass serves a reset request first, then reads the state of the
 * analysis, drains the lanes, and decides last whether a replay may run. Requests and the result
 * cross to the leveling through atomics, while the collected frames and the latest config belong
 * to the thread and need no lock. The mutex and condition variable serve just the sleep between
 * passes.
 */
#include "processor/adaptive/AdaptiveEvalCaptureWorker.h"

#include "processor/adaptive/AdaptiveEvalDerivationCalculator.h"
#include "processor/adaptive/AdaptiveInputLeveling.h"
#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/shadow/AdaptiveEvalCaptureLanes.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <tuple>

AdaptiveEvalCaptureWorker::AdaptiveEvalCaptureWorker (AdaptiveInputLeveling& levelingToServe, const MultibandParameterSnapshot& record)
    : leveling (levelingToServe), liveRecord (record)
{
}

AdaptiveEvalCaptureWorker::~AdaptiveEvalCaptureWorker()
{
    stop();
}

void AdaptiveEvalCaptureWorker::start()
{
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (thread.joinable())
        return;

    stopRequested.store (false);
    thread = std::thread ([this] { run(); });
}

void AdaptiveEvalCaptureWorker::stop()
{
    {
        // The flag is set under the lock although it is atomic: otherwise the store and the notify
        // could both fall between the worker's check of the flag and its sleep, and stop() would
        // wait out the whole period.
        const std::lock_guard<std::mutex> lock (sleepLock);
        stopRequested.store (true);
    }
    wakeUp.notify_all();

    if (thread.joinable())
        thread.join();
}

void AdaptiveEvalCaptureWorker::run()
{
    while (! stopRequested.load())
    {
        try
        {
            runOnePass();
        }
        catch (const std::bad_alloc&)
        {
            // The frames collected so far could not grow; what was taken stays, the rest waits for the next pass.
        }
        // Counted after a failed pass too, so that a caller waiting for the count to move is not
        // left hanging.
        completedPasses.fetch_add (1);

        const auto busy = leveling.adaptAnalysisArmed.load() || leveling.adaptAnalysisActive.load();
        std::unique_lock<std::mutex> lock (sleepLock);
        wait (lock, wakeUp, std::chrono::milliseconds (busy ? busyPeriodMs : idlePeriodMs), [this] { return stopRequested.load(); });
    }
}

void AdaptiveEvalCaptureWorker::runOnePass()
{
    // The exchange serves one request once. Frames still lying in the lanes go together with the
    // collected ones, and a pending replay is dropped because nothing is left to replay.
    if (leveling.captureResetRequested.exchange (false))
    {
        capturedFrames.clear();
        discardAll();
        leveling.adaptReDeriveRequested.store (false);
    }

    // Read before draining: the frames a decision rests on were published before the decision, so the
    // drain below takes all of them.
    const auto decidedSessionId = leveling.adaptDecidedSessionId.load();
    const auto slowStage = leveling.adaptSlowStage.load();
    const auto analysisRunning = leveling.adaptAnalysisActive.load()
                              || (slowStage != AdaptiveInputLeveling::noStage && slowStage != AdaptiveInputLeveling::decided);

    drainAll();

    if (decidedSessionId == 0)
    {
        leveling.adaptReDeriveRequested.store (false);
        return;
    }

    // Lane B decides before lanes A and C have finished their passes; a replay now would count the missing
    // passes as 0 dB. The request waits for the end of the analysis.
    if (analysisRunning)
        return;

    // The request is taken only here, after the check for a running analysis, so it survives until
    // the analysis ends. With no frames collected it is consumed without a replay.
    if (leveling.adaptReDeriveRequested.exchange (false) && ! capturedFrames.empty())
        reDerive();
}

void AdaptiveEvalCaptureWorker::discardAll() noexcept
{
    for (auto* lanes : captureLanes)
        if (lanes != nullptr)
            lanes->discardPublished();
}

void AdaptiveEvalCaptureWorker::drainAll()
{
    const auto collectedBefore = capturedFrames.size();

    for (auto* lanes : captureLanes)
        if (lanes != nullptr)
            lanes->drainInto (capturedFrames);

    if (capturedFrames.size() == collectedBefore)
        return;

    // Taken before the sort: afterwards back() would be the last frame of the highest role and not
    // the last one drained.
    latestConfig = capturedFrames.back().config;

    // Lanes are taken in index order, so two lanes published between two passes can arrive the wrong way
    // round; a replay needs each session's evaluations in the order they were made.
    std::stable_sort (capturedFrames.begin(), capturedFrames.end(), [] (const auto& a, const auto& b)
                      { return std::tie (a.sessionKind, a.sessionId, a.evaluationIndex) < std::tie (b.sessionKind, b.sessionId, b.evaluationIndex); });
}

void AdaptiveEvalCaptureWorker::reDerive()
{
    auto record = std::make_unique<MultibandParameterSnapshot>();
    liveRecord.copyTo (*record);

    // Starts from the recorded settings so that interval, ramp rate, baseline and maximum drive
    // match the frames; only the derivation settings are replaced below.
    auto config = latestConfig;
    const auto weight = [] (const std::atomic<float>& w) { return std::clamp (w.load(), 0.0f, 2.0f); };
    config.targetScale = weight (record->adaptTargetPercent);
    config.accelThreshold = std::clamp (record->adaptAccelThreshold.load(), 0.0f, 5.0f);
    config.grEngagementDb = std::clamp (record->adaptGrEngagementDb.load(), 0.0f, 3.0f);
    config.grEngagementEvals = std::max (1, record->adaptGrEngagementEvals.load());
    config.velocityFloor = record->adaptVelocityFloor.load();
    config.terminationMode = AdaptiveGainState::terminateOnBend;
    config.weightA1Momentary = weight (record->adaptWeightA1Momentary);
    config.weightBRms = weight (record->adaptWeightBRms);
    config.weightBMomentary = weight (record->adaptWeightBMomentary);
    config.weightCRms = weight (record->adaptWeightCRms);
    config.weightCMomentary = weight (record->adaptWeightCMomentary);

    const auto rate = leveling.getSampleRate() > 0.0 ? leveling.getSampleRate() : 44100.0;
    using Role = AdaptiveEvalCaptureRole;
    using Lane = AdaptiveEvalReplayLane;
    const auto derive = [&] (Role role, Lane lane)
    { return AdaptiveEvalDerivationCalculator::derive (capturedFrames, role, lane, config, rate); };

    const auto aMomentary = derive (Role::laneA, Lane::momentary);
    const auto bRms = derive (Role::laneB, Lane::rms), bMomentary = derive (Role::laneB, Lane::momentary);
    const auto cRms = derive (Role::laneC, Lane::rms), cMomentary = derive (Role::laneC, Lane::momentary);

    float value = 0.0f;
    if (bRms.valid || bMomentary.valid || cRms.valid || cMomentary.valid)
    {
        // All five weights count in the divisor, even for a replay without frames, which adds 0
        // dB. With weights 1, 0.7, 1, 1.5, 1 and drives 4, 5, 4 from lanes A and B alone, the
        // result is 11.5 / 5.2, about 2.2 dB.
        const auto weights = config.weightA1Momentary + config.weightBRms + config.weightBMomentary + config.weightCRms
                           + config.weightCMomentary;
        value = (config.weightA1Momentary * aMomentary.driveDb + config.weightBRms * bRms.driveDb
                 + config.weightBMomentary * bMomentary.driveDb + config.weightCRms * cRms.driveDb
                 + config.weightCMomentary * cMomentary.driveDb)
              / std::max (weights, 0.0001f);
    }
    else
    {
        // With no frames from lanes B and C the RMS drive of lane A stands unweighted, as when
        // lane A alone decides in the leveling.
        value = derive (Role::laneA, Lane::rms).driveDb;
    }

    // Handed over without the target scale, which applyReDerivedDrive() applies on the audio
    // thread.
    leveling.publishReDerivedDrive (value);
}
