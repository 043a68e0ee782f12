#pragma once

class MultibandParameterSnapshot;
struct AdaptiveGainState;

// The evaluator settings an analysis session ran with, recorded in every capture frame so that the capture
// worker can replay the session later. Plain value.
struct AdaptiveEvalCaptureConfig
{
    float targetScale = 1.0f;
    float evalIntervalMs = 50.0f;
    float rampRateDbPerSec = 0.5f;
    float velocityFloor = 0.0f;
    float maxDriveDb = 12.0f;
    float peakThresholdDb = 1.0f;
    bool peakGateMode = true;
    float baselineMs = 5000.0f;
    float accelThreshold = 1.7f;
    int grEngagementEvals = 3;
    float grEngagementDb = 0.1f;
    float weightA1Momentary = 1.0f;
    float weightBRms = 0.7f;
    float weightBMomentary = 1.0f;
    float weightCRms = 1.5f;
    float weightCMomentary = 1.0f;
    int velocityFloorEvals = 3;
    float bendRecoveryRatio = 0.3f;
    int terminationMode = 0;

    // The session settings of a block's value record; the fields no session setting feeds keep their defaults.
    static AdaptiveEvalCaptureConfig fromRecord (const MultibandParameterSnapshot& record) noexcept;

    // Loads the settings into an evaluator, with the bounds a replay needs.
    void applyTo (AdaptiveGainState& evaluator) const noexcept;
};
