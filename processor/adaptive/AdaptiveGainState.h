#pragma once

// One adaptive-drive evaluator. Fed one evaluation at a time with the input and output level of a limiter
// chain whose drive it raises step by step: it first watches the material at drive 0 (BASELINE), then ramps
// the drive (RAMP) while it tracks how fast the output-minus-input level difference still changes per dB of
// drive (velocity) and how that slope bends (acceleration), and stops (HOLD) on a bend after the limiter has
// engaged, on a velocity floor or at the maximum drive. The drive it holds is the result.
//
// A plain value owned by one object and used by one thread at a time; it never allocates.
struct AdaptiveGainState
{
    static constexpr int baseline = 0, ramp = 1, hold = 2;
    static constexpr int notEnded = 0, endedOnVelocityFloor = 1, endedOnBend = 2, endedOnMaximumDrive = 3;
    static constexpr int terminateOnBend = 0, terminateOnVelocityFloor = 1;

    // Back to BASELINE; keeps the settings and the rate, and recomputes the interval from the rate.
    void reset() noexcept;

    // The rate the interval is counted in, then reset().
    void prepare (double newSampleRate) noexcept;

    // Skips BASELINE: for an evaluator that starts ramping from an already warm chain.
    void startInRamp() noexcept;

    // Levels in dB (or LUFS), the peak as given by the owner and the gain reduction in dB (0 or positive).
    void evaluate (float inputDb, float outputDb, float peak, float gainReductionDb) noexcept;

    void recomputeInterval() noexcept;

    int phase = baseline;
    int terminationReason = notEnded;
    float driveDb = 0.0f;
    float previousDifferenceDb = 0.0f;
    float velocity = 0.0f;
    float acceleration = 0.0f;
    float stepDb = 0.05f;
    float minAcceleration = 0.0f;
    bool bendDetected = false, bendArmed = false;
    int bendCount = 0;
    float bendDepth = 0.0f, bendRecoveryThreshold = 0.0f;
    int evaluationsSinceBend = 0;
    bool noSignal = false, hadSignal = false;
    float finalMinAcceleration = 0.0f;
    bool finalBendDetected = false;
    float finalBendDepth = 0.0f, finalVelocity = 0.0f, finalAcceleration = 0.0f;
    double sampleRate = 44100.0;
    int evaluationCounter = 0;
    int intervalSamples = 4410;
    int rampEvaluations = 0;
    int baselineEvaluations = 0, baselinePeakCount = 0;
    float baselineMaxPeakDb = 0.0f;
    bool baselineDone = false;
    bool peakGateOpen = false;
    bool peakGateTripped = false;   // latched; the owner takes it
    bool engaged = false;
    int engagementCount = 0, evaluationsSinceEngaged = 0, velocityFloorCount = 0;
    float driveAtEngagement = 0.0f, lastGainReductionDb = 0.0f;

    // Settings: set by the owner before an evaluation; reset() keeps them.
    float evalIntervalMs = 100.0f;
    float rampRateDbPerSec = 0.5f;
    float velocityFloor = 0.05f;
    float accelThreshold = 1.7f;
    float maxDriveDb = 12.0f;
    float peakThresholdDb = 1.0f;
    bool peakGateMode = true;
    float baselineMs = 5000.0f;
    float grEngagementDb = 0.1f;
    int grEngagementEvals = 3;
    int velocityFloorEvals = 3;
    float bendRecoveryRatio = 0.3f;
    int terminationMode = terminateOnBend;

private:
    void discardHoldWithoutSignal() noexcept;
    void trackSlope (float difference) noexcept;
    void evaluateBaseline (float peak) noexcept;
    void evaluateRamp (float difference, float peak, float gainReductionDb) noexcept;
    void enterHold (int reason) noexcept;
    void clearBend() noexcept;
};
