#pragma once

#include "processor/parameters/AdaptiveSlowAverageWeights.h"

#include <atomic>
#include <cstddef>
#include <span>
#include <string_view>

// The value of every parameter the signal path reads, plus the interface settings that travel with them.
// Each field is atomic by itself and is named after the parameter identifier that feeds it. One live record
// is written by ParameterUpdateManager; every reader takes its own copy with copyTo() before using it, so
// values that must agree with each other are read from that copy, never from the live record.
class MultibandParameterSnapshot
{
public:
    // How a parameter's plain value becomes a field value.
    enum class Conversion
    {
        plain,       // float: the value unchanged
        truncated,   // int: truncated toward zero (a choice index for choice parameters)
        flag,        // bool: on when the value is greater than 0.5
        flagAtHalf,  // bool: on when the value is 0.5 or more
        wholeFloat   // float: the fraction dropped toward zero
    };

    // One field: its parameter identifier, its conversion and the member it lives in (exactly one of the
    // three member pointers is set, matching the conversion).
    struct Field
    {
        std::string_view id;
        Conversion conversion = Conversion::plain;
        std::atomic<float> MultibandParameterSnapshot::*floatMember = nullptr;
        std::atomic<int> MultibandParameterSnapshot::*intMember = nullptr;
        std::atomic<bool> MultibandParameterSnapshot::*flagMember = nullptr;
    };

    MultibandParameterSnapshot() = default;

    // Copies every field into target, one atomic load and one atomic store per field. Not one transaction:
    // a change stored meanwhile may or may not show, field by field, but each field is always whole.
    void copyTo (MultibandParameterSnapshot& target) const noexcept;

    // Converts value by the field's conversion and stores it with one atomic store. field comes from getFields().
    void store (const Field& field, float value) noexcept;

    // Every field, in declaration order.
    static std::span<const Field> getFields() noexcept;
    static constexpr std::size_t numFields = 223;

    // Levels and bypass
    std::atomic<float> threshold { 0.0f };
    std::atomic<float> input { 0.0f };
    std::atomic<float> output { 0.0f };
    std::atomic<float> drive { 0.0f };
    std::atomic<float> htProfile0DriveDb { 0.0f };
    std::atomic<float> htProfile1DriveDb { 0.0f };
    std::atomic<float> ch_link { 0.0f };
    std::atomic<bool> bypass { false };
    std::atomic<bool> limiter_bypass { false };

    // Interface and display settings
    std::atomic<int> controlPanelWidthIncrement { 1 };
    std::atomic<float> waveform_y_range { 2.0f };
    std::atomic<bool> buff_defense { true };
    std::atomic<int> spectrogram_history { 10 };
    std::atomic<int> spectrogram_slices { 5 };
    std::atomic<int> spectrogram_fade { 15 };
    std::atomic<int> spectrogram_intensity { 6 };
    std::atomic<float> spectrogram_yaw { -60.0f };
    std::atomic<float> spectrogram_pitch { 25.0f };
    std::atomic<float> spectrogram_depth { 320.0f };
    std::atomic<int> factory_drive_mode { 1 };
    std::atomic<bool> waveformInputRaw { false };
    std::atomic<bool> waveformOutput { true };
    std::atomic<bool> waveformGainReduction { true };
    std::atomic<bool> waveformON { true };
    std::atomic<bool> tooltip_enabled { true };
    std::atomic<bool> arrow_meter { false };
    std::atomic<bool> loudnessMeterEnabled { false };

    // Limiter stages: family (0 IXEN pass 1, 1 simple, 2 standard, 3 enhanced) and common settings
    std::atomic<int> typeLimiter1Slot1 { 0 };
    std::atomic<int> typeLimiter2Slot1 { 1 };
    std::atomic<float> attackLimiter1Slot1 { 0.02f };
    std::atomic<float> releaseLimiter1Slot1 { 20.0f };
    std::atomic<float> lookaheadLimiter1Slot1 { 0.68f };
    std::atomic<bool> maxFilterEnableLimiter1Slot1 { false };
    std::atomic<float> maxFilterCutoffLimiter1Slot1 { 10000.0f };
    std::atomic<float> maxFilterSlopeLimiter1Slot1 { 18.0f };
    std::atomic<float> attackLimiter2Slot1 { 0.001f };
    std::atomic<float> releaseLimiter2Slot1 { 20.0f };
    std::atomic<float> lookaheadLimiter2Slot1 { 0.68f };
    std::atomic<bool> maxFilterEnableLimiter2Slot1 { false };
    std::atomic<float> maxFilterCutoffLimiter2Slot1 { 10000.0f };
    std::atomic<float> maxFilterSlopeLimiter2Slot1 { 18.0f };
    std::atomic<float> thresholdLimiter2Slot1 { 0.0f };

    // Drive/reduction curve points: per family, per point the drive, then the reduction
    std::atomic<float> ixenPass1Point0Drive { 0.0f };
    std::atomic<float> ixenPass1Point0Reduction { 0.24f };
    std::atomic<float> ixenPass1Point1Drive { 4.0f };
    std::atomic<float> ixenPass1Point1Reduction { 0.05f };
    std::atomic<float> ixenPass1Point2Drive { 8.0f };
    std::atomic<float> ixenPass1Point2Reduction { 0.12f };
    std::atomic<float> ixenPass1Point3Drive { 12.0f };
    std::atomic<float> ixenPass1Point3Reduction { 0.19f };
    std::atomic<float> ixenPass1Point4Drive { 16.0f };
    std::atomic<float> ixenPass1Point4Reduction { 0.51f };
    std::atomic<float> ixenPass1Point5Drive { 20.0f };
    std::atomic<float> ixenPass1Point5Reduction { 0.68f };
    std::atomic<float> simplePoint0Drive { 0.0f };
    std::atomic<float> simplePoint0Reduction { 0.34f };
    std::atomic<float> simplePoint1Drive { 4.0f };
    std::atomic<float> simplePoint1Reduction { -0.21f };
    std::atomic<float> simplePoint2Drive { 6.0f };
    std::atomic<float> simplePoint2Reduction { -0.38f };
    std::atomic<float> simplePoint3Drive { 11.0f };
    std::atomic<float> simplePoint3Reduction { -0.41f };
    std::atomic<float> simplePoint4Drive { 16.0f };
    std::atomic<float> simplePoint4Reduction { 0.12f };
    std::atomic<float> simplePoint5Drive { 20.0f };
    std::atomic<float> simplePoint5Reduction { 0.23f };
    std::atomic<float> standardPoint0Drive { 0.0f };
    std::atomic<float> standardPoint0Reduction { 0.78f };
    std::atomic<float> standardPoint1Drive { 4.0f };
    std::atomic<float> standardPoint1Reduction { -0.05f };
    std::atomic<float> standardPoint2Drive { 8.0f };
    std::atomic<float> standardPoint2Reduction { -0.57f };
    std::atomic<float> standardPoint3Drive { 12.0f };
    std::atomic<float> standardPoint3Reduction { -0.74f };
    std::atomic<float> standardPoint4Drive { 16.0f };
    std::atomic<float> standardPoint4Reduction { -0.45f };
    std::atomic<float> standardPoint5Drive { 20.0f };
    std::atomic<float> standardPoint5Reduction { -0.3f };
    std::atomic<float> enhancedPoint0Drive { 0.0f };
    std::atomic<float> enhancedPoint0Reduction { 0.98f };
    std::atomic<float> enhancedPoint1Drive { 4.0f };
    std::atomic<float> enhancedPoint1Reduction { 0.24f };
    std::atomic<float> enhancedPoint2Drive { 8.0f };
    std::atomic<float> enhancedPoint2Reduction { -0.05f };
    std::atomic<float> enhancedPoint3Drive { 12.0f };
    std::atomic<float> enhancedPoint3Reduction { 0.02f };
    std::atomic<float> enhancedPoint4Drive { 15.0f };
    std::atomic<float> enhancedPoint4Reduction { 0.29f };
    std::atomic<float> enhancedPoint5Drive { 20.0f };
    std::atomic<float> enhancedPoint5Reduction { 0.43f };

    // Simple family
    std::atomic<bool> enabledSimpleLimiter1Slot1 { false };
    std::atomic<float> kneeWidthSimpleLimiter1Slot1 { 0.0f };
    std::atomic<float> attackSimpleLimiter1Slot1 { 0.02f };
    std::atomic<float> releaseSimpleLimiter1Slot1 { 40.0f };
    std::atomic<float> lookaheadSimpleLimiter1Slot1 { 0.3f };
    std::atomic<bool> enabledSimpleLimiter2Slot1 { false };
    std::atomic<float> thresholdSimpleLimiter2Slot1 { 0.0f };
    std::atomic<float> kneeWidthSimpleLimiter2Slot1 { 10.0f };
    std::atomic<float> attackSimpleLimiter2Slot1 { 0.02f };
    std::atomic<float> releaseSimpleLimiter2Slot1 { 20.0f };
    std::atomic<float> lookaheadSimpleLimiter2Slot1 { 0.68f };

    // Standard family
    std::atomic<float> standardLookaheadL1S1 { 1.2f };
    std::atomic<float> standardAttackL1S1 { 0.16f };
    std::atomic<float> standardReleaseL1S1 { 9.0f };
    std::atomic<float> standardSmoothAmountL1S1 { 0.1f };
    std::atomic<float> standardAutoEnvTransL1S1 { 18.0f };
    std::atomic<bool> standardAutoEnvEnabledL1S1 { false };
    std::atomic<bool> standardAutoReleaseEnabledL1S1 { false };
    std::atomic<int> standardAutoEnvModeL1S1 { 1 };
    std::atomic<float> standardThresholdL2S1 { 0.0f };
    std::atomic<float> standardLookaheadL2S1 { 1.2f };
    std::atomic<float> standardAttackL2S1 { 0.16f };
    std::atomic<float> standardReleaseL2S1 { 9.0f };
    std::atomic<float> standardSmoothAmountL2S1 { 0.5f };
    std::atomic<float> standardAutoEnvTransL2S1 { 10.0f };
    std::atomic<bool> standardAutoEnvEnabledL2S1 { false };
    std::atomic<bool> standardAutoReleaseEnabledL2S1 { false };
    std::atomic<int> standardAutoEnvModeL2S1 { 0 };

    // Enhanced family
    std::atomic<float> enhancedLookaheadL1S1 { 0.62f };
    std::atomic<float> enhancedAttackL1S1 { 0.3f };
    std::atomic<float> enhancedReleaseL1S1 { 18.0f };
    std::atomic<float> enhancedRunningAvgSizeL1S1 { 30.0f };
    std::atomic<float> enhancedRunningAvgWeightL1S1 { 0.45f };
    std::atomic<float> enhancedMaxFilterLengthL1S1 { 40.0f };
    std::atomic<float> enhancedMaxFilterHoldL1S1 { 0.3f };
    std::atomic<float> enhancedThresholdL2S1 { 0.0f };
    std::atomic<float> enhancedLookaheadL2S1 { 0.62f };
    std::atomic<float> enhancedAttackL2S1 { 0.3f };
    std::atomic<float> enhancedReleaseL2S1 { 18.0f };
    std::atomic<float> enhancedRunningAvgSizeL2S1 { 30.0f };
    std::atomic<float> enhancedRunningAvgWeightL2S1 { 0.45f };
    std::atomic<float> enhancedMaxFilterLengthL2S1 { 40.0f };
    std::atomic<float> enhancedMaxFilterHoldL2S1 { 0.3f };

    // IXEN pass 1 maximum filter
    std::atomic<bool> isIxenMaxFilter { false };
    std::atomic<float> ixenMaxFilterBufferLength { 30.0f };
    std::atomic<float> ixenMaxFilterHoldSamples { 1.0f };

    // Hard output safety
    std::atomic<bool> safety_enabled { false };
    std::atomic<float> safety_attack { 0.0001f };
    std::atomic<float> safety_release { 20.0f };
    std::atomic<float> safety_knee { 0.0f };

    // Adaptive input leveling
    std::atomic<bool> inputLevelingEnabled { false };
    std::atomic<int> inputBlockSize { 64 };
    std::atomic<int> inputOverlap { 16 };
    std::atomic<float> inputPeakSmoother { 0.1f };
    std::atomic<float> inputRmsSmoother { 0.1f };
    std::atomic<float> inputLimiterRelease { 0.01f };
    std::atomic<float> inMaxGainDb { 12.0f };
    std::atomic<float> inMinGainDb { -12.0f };
    std::atomic<float> inCrestComp { 0.35f };
    std::atomic<float> adaptTargetPercent { 1.0f };
    std::atomic<float> adaptEvalIntervalMs { 50.0f };
    std::atomic<float> adaptRampRateDbSec { 0.5f };
    std::atomic<float> adaptVelocityFloor { 0.0f };
    std::atomic<float> adaptMaxDriveDb { 12.0f };
    std::atomic<float> peakAdaptThreshold { 1.0f };
    std::atomic<bool> adaptPeakGateMode { true };
    std::atomic<float> adaptBaselineMs { 5000.0f };
    std::atomic<float> adaptShortWindowMs { 3000.0f };
    std::atomic<float> adaptIntegratedWindowMs { 30000.0f };
    std::atomic<float> adaptLongWindowMs { 120000.0f };
    std::atomic<float> adaptAccelThreshold { 1.7f };
    std::atomic<int> adaptGrEngagementEvals { 2 };
    std::atomic<float> adaptGrEngagementDb { 0.07f };
    std::atomic<float> adaptWeightA1Momentary { 1.0f };
    std::atomic<float> adaptWeightBRms { AdaptiveSlowAverageWeights::laneBRms };
    std::atomic<float> adaptWeightBMomentary { AdaptiveSlowAverageWeights::laneBMomentary };
    std::atomic<float> adaptWeightCRms { AdaptiveSlowAverageWeights::laneCRms };
    std::atomic<float> adaptWeightCMomentary { AdaptiveSlowAverageWeights::laneCMomentary };
    std::atomic<int> adaptShadowAnalysisMode { 1 };

    // Output leveling
    std::atomic<bool> outputLevelingEnabled { false };
    std::atomic<int> outputBlockSize { 32 };
    std::atomic<int> outputOverlap { 16 };
    std::atomic<float> outputPeakSmoother { 0.73f };
    std::atomic<float> outputRmsSmoother { 0.37f };
    std::atomic<float> outputLimiterRelease { 0.1f };
    std::atomic<float> outMaxGainDb { 12.0f };
    std::atomic<float> outMinGainDb { -12.0f };
    std::atomic<float> outCrestComp { 0.8f };

    // Soft output safety
    std::atomic<int> softSafetyAlgorithm { 0 };
    std::atomic<float> softSafetyPeakSmootherMVP2 { 0.1f };
    std::atomic<float> softSafetyRmsSmootherMVP2 { 0.1f };
    std::atomic<float> softSafetyLimiterReleaseMVP2 { 0.01f };
    std::atomic<int> softSafetyReferenceMode { 2 };
    std::atomic<float> softSafetyDeadband { 0.0f };
    std::atomic<float> softSafetyHoldMs { 0.0f };
    std::atomic<float> softSafetyLookaheadMs { 0.0f };
    std::atomic<float> softSafetyCrestBias { 1.0f };
    std::atomic<float> softSafetyExploitAmount { 0.0f };

    // Tone (multiband) and curve scaling
    std::atomic<bool> tone { false };
    std::atomic<float> tone_balance { 0.48f };
    std::atomic<float> frequency_response { 0.3f };
    std::atomic<float> reconstruction_freq_power { 1.0f };
    std::atomic<int> reconstruction_method { 1 };
    std::atomic<float> freq_attack_scale { 0.05f };
    std::atomic<float> freq_release_scale { 0.05f };
    std::atomic<bool> attackReleaseScaleNew { false };
    std::atomic<bool> useMathFunctions { false };
    std::atomic<float> driveReductionScale { 0.0f };

    // Window state, locks, background and reset controls
    std::atomic<bool> nav1_button { true };
    std::atomic<bool> nav2_button { true };
    std::atomic<bool> nav3_button { false };
    std::atomic<bool> diagnosticsDrawerOpen { false };   // "nav4_button": the blocks measure their load while it is open
    std::atomic<bool> nav5_button { false };
    std::atomic<bool> nav6_button { false };
    std::atomic<bool> nav7_button { false };
    std::atomic<bool> nav8_button { true };
    std::atomic<bool> right_column_open { false };
    std::atomic<bool> lissajousButton { false };
    std::atomic<bool> polarSampleButton { false };
    std::atomic<bool> polarLevelButton { false };
    std::atomic<bool> spectrumButton { false };
    std::atomic<bool> accountButton { false };
    std::atomic<bool> globalNavButton { true };
    std::atomic<bool> pass2NavButton { false };
    std::atomic<bool> autoNavButton { false };
    std::atomic<bool> safetyNavButton { false };
    std::atomic<bool> input_lock { false };
    std::atomic<bool> output_lock { false };
    std::atomic<bool> drive_lock { false };
    std::atomic<bool> bgAnimationPaused { true };
    std::atomic<int> backgroundStyle { 0 };
    std::atomic<bool> force_reset { false };
    std::atomic<int> reset_level { 1 };
};
