/*
 * Works out the drive a lane would have reached under other settings by feeding its recorded
 * levels, in the order of the vector, to a new evaluator until that holds or the frames run out.
 */
#include "processor/adaptive/AdaptiveEvalDerivationCalculator.h"

#include "processor/adaptive/AdaptiveGainState.h"

AdaptiveEvalDerivation AdaptiveEvalDerivationCalculator::derive (const std::vector<AdaptiveEvalCaptureFrame>& frames,
                                                                 AdaptiveEvalCaptureRole role, AdaptiveEvalReplayLane lane,
                                                                 const AdaptiveEvalCaptureConfig& config, double sampleRate) noexcept
{
    AdaptiveEvalDerivation result;

    AdaptiveGainState evaluator;
    config.applyTo (evaluator);
    evaluator.sampleRate = sampleRate;
    // The settings go in first because reset() computes the interval from them; startInRamp() must
    // follow, since reset() puts the phase back to baseline.
    evaluator.reset();
    evaluator.intervalSamples = sampleRate > 0.0 ? (int) (config.evalIntervalMs * sampleRate / 1000.0) : 4410;

    // Lane B ramps from an already warm chain, so its session had no baseline.
    if (role == AdaptiveEvalCaptureRole::laneB)
        evaluator.startInRamp();

    for (const auto& frame : frames)
    {
        if (frame.sessionKind != (uint8_t) role)
            continue;

        if (lane == AdaptiveEvalReplayLane::rms)
            evaluator.evaluate (frame.rmsInputDb, frame.rmsOutputDb, frame.peak, frame.gainReductionDb);
        else
            evaluator.evaluate (frame.momentaryInputLufs, frame.momentaryOutputLufs, frame.peak, frame.gainReductionDb);

        // Also set by a frame whose input is too quiet for evaluate() to use, so a valid result
        // can still be 0 dB.
        result.valid = true;

        // In HOLD further levels no longer move the drive.
        if (evaluator.phase == AdaptiveGainState::hold)
            break;
    }

    if (result.valid)
        result.driveDb = evaluator.driveDb;

    return result;
}
