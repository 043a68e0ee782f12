/*
 * Searches for a drive with a state machine that moves one step per evaluate() call. Input without
 * signal is skipped, so phases, counters and drive advance with signal only. The slope is updated
 * before the phase logic, so the stop tests of the ramp see the current value; the drive then
 * rises by stepDb, which divides the level change at the next call. The ramp ends through
 * enterHold(), which saves the final slope values before it clears the working ones. The owner
 * loads the settings and calls reset() or prepare() before the first evaluation.
 */
#include "processor/adaptive/AdaptiveGainState.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float noSignalBelowDb = -30.0f;
constexpr int evaluationsBeforeSlopeTests = 16;
constexpr int qualifyingEvaluationsBeforeBend = 5;
constexpr float velocitySmoothing = 0.3f;
} // namespace

void AdaptiveGainState::reset() noexcept
{
    const auto keptRate = sampleRate;
    const auto keptInterval = intervalSamples;

    phase = baseline;
    terminationReason = notEnded;
    driveDb = previousDifferenceDb = velocity = acceleration = 0.0f;
    stepDb = 0.05f;
    minAcceleration = 0.0f;
    clearBend();
    noSignal = hadSignal = false;
    finalMinAcceleration = finalBendDepth = finalVelocity = finalAcceleration = 0.0f;
    finalBendDetected = false;
    evaluationCounter = 0;
    rampEvaluations = 0;
    baselineEvaluations = baselinePeakCount = 0;
    baselineMaxPeakDb = 0.0f;
    baselineDone = peakGateOpen = peakGateTripped = false;
    engaged = false;
    engagementCount = evaluationsSinceEngaged = velocityFloorCount = 0;
    driveAtEngagement = lastGainReductionDb = 0.0f;

    sampleRate = keptRate;
    intervalSamples = keptInterval;
    // Replaces the kept interval with one computed from the settings, unless the rate is 0 or
    // less.
    recomputeInterval();
}

void AdaptiveGainState::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
}

void AdaptiveGainState::recomputeInterval() noexcept
{
    // At 44100 Hz and 100 ms this gives 4410 samples.
    if (sampleRate > 0.0)
        intervalSamples = (int) (sampleRate * (double) evalIntervalMs / 1000.0);
}

void AdaptiveGainState::startInRamp() noexcept
{
    phase = ramp;
    baselineDone = true;
}

void AdaptiveGainState::clearBend() noexcept
{
    bendDetected = bendArmed = false;
    bendCount = 0;
    bendDepth = bendRecoveryThreshold = 0.0f;
    evaluationsSinceBend = 0;
}

void AdaptiveGainState::evaluate (float inputDb, float outputDb, float peak, float gainReductionDb) noexcept
{
    lastGainReductionDb = gainReductionDb;

    // Digital silence can arrive as minus infinity, and a NaN would stay in the smoothed velocity
    // for good, so both are turned away here.
    if (! std::isfinite (inputDb) || inputDb < noSignalBelowDb)
    {
        noSignal = true;
        if (phase == hold && rampEvaluations > 0 && ! hadSignal)
            discardHoldWithoutSignal();
        return;
    }

    noSignal = false;
    hadSignal = true;
    const auto difference = outputDb - inputDb;

    // evaluateRamp() raises the count later in the same call, so the first two calls after
    // engagement just store the difference, and the third has a previous value to form a slope
    // from.
    if (engaged && evaluationsSinceEngaged > 1)
        trackSlope (difference);
    else
        previousDifferenceDb = difference;

    if (phase == baseline)
        evaluateBaseline (peak);
    else if (phase == ramp)
        evaluateRamp (difference, peak, gainReductionDb);
}

void AdaptiveGainState::discardHoldWithoutSignal() noexcept
{
    phase = ramp;
    terminationReason = notEnded;
    rampEvaluations = 0;
    engaged = false;
    engagementCount = evaluationsSinceEngaged = velocityFloorCount = 0;
    driveAtEngagement = 0.0f;
    driveDb = previousDifferenceDb = velocity = acceleration = minAcceleration = 0.0f;
    stepDb = 0.05f;
    clearBend();
}

void AdaptiveGainState::trackSlope (float difference) noexcept
{
    if (stepDb > 0.001f)
    {
        // With a step of 0.05 dB and a difference rising from 3.00 to 3.04 the slope is 0.8; from
        // a previous velocity of 1.0 the new one is 0.3 * 0.8 + 0.7 * 1.0 = 0.94, and the
        // acceleration -0.06.
        const auto previousVelocity = velocity;
        const auto slope = (difference - previousDifferenceDb) / stepDb;
        velocity = velocitySmoothing * slope + (1.0f - velocitySmoothing) * previousVelocity;
        acceleration = velocity - previousVelocity;
    }

    previousDifferenceDb = difference;

    // Velocity starts from 0 at engagement and is first updated at count 2, so 15 updates have run
    // when the count reaches 16, and the zero start weighs about 0.5 percent.
    if (evaluationsSinceEngaged < evaluationsBeforeSlopeTests)
        return;

    // A new minimum restarts the count. Otherwise an evaluation qualifies once the minimum lies
    // below -accelThreshold and the acceleration has climbed back by more than accelThreshold: at
    // 1.7 and a minimum of -2.0 it must exceed -0.3.
    if (acceleration < minAcceleration)
    {
        minAcceleration = acceleration;
        bendCount = 0;
    }
    else if (! bendDetected && minAcceleration < -accelThreshold && acceleration > accelThreshold + minAcceleration)
    {
        // The test sees the count before the increment, so the sixth qualifying evaluation sets
        // the bend. They need not be consecutive.
        if (bendCount++ >= qualifyingEvaluationsBeforeBend)
        {
            bendDetected = bendArmed = true;
            bendDepth = std::abs (minAcceleration);
            bendRecoveryThreshold = bendDepth * bendRecoveryRatio;
            evaluationsSinceBend = 0;
        }
    }
}

void AdaptiveGainState::evaluateBaseline (float peak) noexcept
{
    ++baselineEvaluations;
    baselineMaxPeakDb = std::max (baselineMaxPeakDb, peak);
    if (peak >= peakThresholdDb)
        ++baselinePeakCount;

    // 5000 ms at 100 ms make 50 evaluations, counted with signal only. An interval of 0 gives a
    // length of 0, and the first evaluation ends the baseline.
    const auto baselineLength = evalIntervalMs > 0.0f ? (int) (baselineMs / evalIntervalMs) : 0;
    if (baselineEvaluations < baselineLength)
        return;

    baselineDone = true;
    // Of 50 evaluations, 16 at or above the threshold open the gate and 15 do not.
    if (peakGateMode && (float) baselinePeakCount / (float) baselineEvaluations > 0.3f)
        peakGateOpen = peakGateTripped = true;
    phase = ramp;
}

void AdaptiveGainState::evaluateRamp (float difference, float peak, float gainReductionDb) noexcept
{
    ++rampEvaluations;

    if (engaged)
    {
        ++evaluationsSinceEngaged;
    }
    else if (gainReductionDb > 0.0f && gainReductionDb >= grEngagementDb)
    {
        if (++engagementCount >= grEngagementEvals)
        {
            engaged = true;
            driveAtEngagement = driveDb;
            evaluationsSinceEngaged = velocityFloorCount = 0;
            // Slope values from before engagement are dropped so that the bend search starts with
            // the limiter at work.
            minAcceleration = velocity = acceleration = 0.0f;
            clearBend();
            previousDifferenceDb = difference;
        }
    }
    else
    {
        engagementCount = 0;
    }

    if (peakGateMode)
    {
        // peakGateOpen follows the peak both ways, while peakGateTripped stays set until the owner
        // clears it or reset() runs.
        if (peak >= peakThresholdDb)
        {
            if (! peakGateOpen)
                peakGateOpen = peakGateTripped = true;
        }
        else
        {
            peakGateOpen = false;
        }
    }

    auto bendHold = false, floorHold = false;
    if (engaged && evaluationsSinceEngaged >= evaluationsBeforeSlopeTests)
    {
        if (bendArmed)
        {
            ++evaluationsSinceBend;
            bendHold = bendDepth > 0.0f && bendRecoveryThreshold >= std::abs (acceleration);
        }

        // The velocity must stay under the floor for evaluations in a row. A floor of 0 never
        // counts, because no absolute value is below it.
        velocityFloorCount = velocityFloor > std::abs (velocity) ? velocityFloorCount + 1 : 0;
        floorHold = velocityFloorCount >= velocityFloorEvals;
    }

    if (bendHold && terminationMode == terminateOnBend)
    {
        enterHold (endedOnBend);
        return;
    }

    if (floorHold && terminationMode == terminateOnVelocityFloor)
    {
        enterHold (endedOnVelocityFloor);
        return;
    }

    // 100 ms at 0.5 dB per second gives 0.05 dB per evaluation, so 12 dB takes about 240
    // evaluations or 24 seconds.
    stepDb = evalIntervalMs / 1000.0f * rampRateDbPerSec;
    driveDb = std::min (maxDriveDb, driveDb + stepDb);
    if (driveDb >= maxDriveDb)
        enterHold (endedOnMaximumDrive);
}

void AdaptiveGainState::enterHold (int reason) noexcept
{
    phase = hold;
    terminationReason = reason;

    finalMinAcceleration = minAcceleration;
    finalBendDetected = bendDetected;
    finalBendDepth = bendDepth;
    finalVelocity = velocity;
    finalAcceleration = acceleration;

    minAcceleration = 0.0f;
    clearBend();
    velocityFloorCount = 0;
    velocity = acceleration = 0.0f;
}
