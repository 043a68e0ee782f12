#pragma once

#include "processor/adaptive/AdaptiveEvalCaptureFrame.h"

#include <vector>

// The result of replaying one lane's recorded evaluations.
struct AdaptiveEvalDerivation
{
    bool valid = false;     // at least one frame of the role was replayed
    float driveDb = 0.0f;   // the drive the replayed evaluator reached
};

// Replays recorded evaluations through a fresh evaluator with other settings, so that a changed setting
// can re-derive the leveling drive without a new analysis. Pure functions; runs on the capture worker.
class AdaptiveEvalDerivationCalculator
{
public:
    static AdaptiveEvalDerivation derive (const std::vector<AdaptiveEvalCaptureFrame>& frames, AdaptiveEvalCaptureRole role,
                                          AdaptiveEvalReplayLane lane, const AdaptiveEvalCaptureConfig& config,
                                          double sampleRate) noexcept;
};
