/*
 * Copies a session's evaluator settings out of the atomics of a parameter record into a plain
 * value, and from there into an evaluator.
 */
#include "processor/adaptive/AdaptiveEvalCaptureConfig.h"

#include "processor/adaptive/AdaptiveGainState.h"
#include "processor/parameters/MultibandParameterSnapshot.h"

#include <algorithm>

AdaptiveEvalCaptureConfig AdaptiveEvalCaptureConfig::fromRecord (const MultibandParameterSnapshot& r) noexcept
{
    AdaptiveEvalCaptureConfig config;
    config.targetScale = r.adaptTargetPercent.load();
    config.evalIntervalMs = r.adaptEvalIntervalMs.load();
    config.rampRateDbPerSec = r.adaptRampRateDbSec.load();
    config.velocityFloor = r.adaptVelocityFloor.load();
    config.maxDriveDb = r.adaptMaxDriveDb.load();
    config.peakThresholdDb = r.peakAdaptThreshold.load();
    config.peakGateMode = r.adaptPeakGateMode.load();
    config.baselineMs = r.adaptBaselineMs.load();
    config.accelThreshold = r.adaptAccelThreshold.load();
    config.grEngagementEvals = r.adaptGrEngagementEvals.load();
    config.grEngagementDb = r.adaptGrEngagementDb.load();
    return config;
}

// Writes settings and nothing else: phase, counters and drive stay as they were, and
// intervalSamples keeps its old value until reset() or recomputeInterval() runs.
void AdaptiveEvalCaptureConfig::applyTo (AdaptiveGainState& evaluator) const noexcept
{
    evaluator.evalIntervalMs = evalIntervalMs;
    evaluator.rampRateDbPerSec = rampRateDbPerSec;
    evaluator.velocityFloor = velocityFloor;
    evaluator.accelThreshold = accelThreshold;
    evaluator.maxDriveDb = maxDriveDb;
    evaluator.peakThresholdDb = peakThresholdDb;
    evaluator.peakGateMode = peakGateMode;
    evaluator.baselineMs = baselineMs;
    evaluator.grEngagementDb = grEngagementDb;
    evaluator.terminationMode = terminationMode;
    evaluator.grEngagementEvals = std::max (1, grEngagementEvals);
    // A count of 0 would meet the floor test in evaluateRamp() at once, because velocityFloorCount
    // starts at 0 and is compared with >=.
    evaluator.velocityFloorEvals = std::max (1, velocityFloorEvals);
    // Above 1 the recovery threshold would exceed the depth of the bend itself, so a bend would
    // pass as recovered at its deepest point.
    evaluator.bendRecoveryRatio = std::clamp (bendRecoveryRatio, 0.0f, 1.0f);
}
