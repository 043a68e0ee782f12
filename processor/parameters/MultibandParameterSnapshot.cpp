/*
 * Ties parameter ids to the atomic members of the snapshot through one constant table, and uses
 * that table both to write single values and to copy a whole record. Each entry holds an id, a
 * conversion and a pointer to exactly one member, of type float, int or bool. A value travels from
 * a caller's float through store, which converts it as the entry says, into its atomic; copyTo
 * then walks the same table to carry the members into another snapshot. A member without an entry
 * is reached by neither.
 */
#include "processor/parameters/MultibandParameterSnapshot.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
using S = MultibandParameterSnapshot;
using Conversion = S::Conversion;

// The three overloads are chosen by the type of the member pointer, so a table line need not name
// its kind. The two unused pointers stay null, which is how copyTo recognises the kind. For a
// float member the conversion may only be plain or wholeFloat, because store uses floatMember for
// just those two.
constexpr S::Field field (std::string_view id, std::atomic<float> S::*member, Conversion conversion = Conversion::plain)
{
    return { id, conversion, member, nullptr, nullptr };
}

// Takes no conversion argument: an int member is always filled through truncateToInt, so the entry
// cannot ask for a conversion that would use a null pointer.
constexpr S::Field field (std::string_view id, std::atomic<int> S::*member)
{
    return { id, Conversion::truncated, nullptr, member, nullptr };
}

// A bool member accepts flag or flagAtHalf, which differ only at exactly 0.5. Any other conversion
// would make store go through a null member pointer.
constexpr S::Field field (std::string_view id, std::atomic<bool> S::*member, Conversion conversion = Conversion::flag)
{
    return { id, conversion, nullptr, nullptr, member };
}

// The array's length is deduced from the entries, and the check after it compares that length with
// numFields, so a new parameter needs its member, its line here and the count changed together.
// Most ids match their member's name, but nav4_button writes diagnosticsDrawerOpen, so look a
// field up by its id rather than by the member name. Three entries override the default
// conversion: the two ixenMaxFilter lengths drop their fraction but stay floats, and
// adaptPeakGateMode switches on at 0.5 itself. The ids view string literals, so they remain valid
// for the whole run.
constexpr std::array fieldTable {
    field ("threshold", &S::threshold),
    field ("input", &S::input),
    field ("output", &S::output),
    field ("drive", &S::drive),
    field ("htProfile0DriveDb", &S::htProfile0DriveDb),
    field ("htProfile1DriveDb", &S::htProfile1DriveDb),
    field ("ch_link", &S::ch_link),
    field ("bypass", &S::bypass),
    field ("limiter_bypass", &S::limiter_bypass),
    field ("controlPanelWidthIncrement", &S::controlPanelWidthIncrement),
    field ("waveform_y_range", &S::waveform_y_range),
    field ("buff_defense", &S::buff_defense),
    field ("spectrogram_history", &S::spectrogram_history),
    field ("spectrogram_slices", &S::spectrogram_slices),
    field ("spectrogram_fade", &S::spectrogram_fade),
    field ("spectrogram_intensity", &S::spectrogram_intensity),
    field ("spectrogram_yaw", &S::spectrogram_yaw),
    field ("spectrogram_pitch", &S::spectrogram_pitch),
    field ("spectrogram_depth", &S::spectrogram_depth),
    field ("factory_drive_mode", &S::factory_drive_mode),
    field ("waveformInputRaw", &S::waveformInputRaw),
    field ("waveformOutput", &S::waveformOutput),
    field ("waveformGainReduction", &S::waveformGainReduction),
    field ("waveformON", &S::waveformON),
    field ("tooltip_enabled", &S::tooltip_enabled),
    field ("arrow_meter", &S::arrow_meter),
    field ("loudnessMeterEnabled", &S::loudnessMeterEnabled),
    field ("typeLimiter1Slot1", &S::typeLimiter1Slot1),
    field ("typeLimiter2Slot1", &S::typeLimiter2Slot1),
    field ("attackLimiter1Slot1", &S::attackLimiter1Slot1),
    field ("releaseLimiter1Slot1", &S::releaseLimiter1Slot1),
    field ("lookaheadLimiter1Slot1", &S::lookaheadLimiter1Slot1),
    field ("maxFilterEnableLimiter1Slot1", &S::maxFilterEnableLimiter1Slot1),
    field ("maxFilterCutoffLimiter1Slot1", &S::maxFilterCutoffLimiter1Slot1),
    field ("maxFilterSlopeLimiter1Slot1", &S::maxFilterSlopeLimiter1Slot1),
    field ("attackLimiter2Slot1", &S::attackLimiter2Slot1),
    field ("releaseLimiter2Slot1", &S::releaseLimiter2Slot1),
    field ("lookaheadLimiter2Slot1", &S::lookaheadLimiter2Slot1),
    field ("maxFilterEnableLimiter2Slot1", &S::maxFilterEnableLimiter2Slot1),
    field ("maxFilterCutoffLimiter2Slot1", &S::maxFilterCutoffLimiter2Slot1),
    field ("maxFilterSlopeLimiter2Slot1", &S::maxFilterSlopeLimiter2Slot1),
    field ("thresholdLimiter2Slot1", &S::thresholdLimiter2Slot1),
    field ("ixenPass1Point0Drive", &S::ixenPass1Point0Drive),
    field ("ixenPass1Point0Reduction", &S::ixenPass1Point0Reduction),
    field ("ixenPass1Point1Drive", &S::ixenPass1Point1Drive),
    field ("ixenPass1Point1Reduction", &S::ixenPass1Point1Reduction),
    field ("ixenPass1Point2Drive", &S::ixenPass1Point2Drive),
    field ("ixenPass1Point2Reduction", &S::ixenPass1Point2Reduction),
    field ("ixenPass1Point3Drive", &S::ixenPass1Point3Drive),
    field ("ixenPass1Point3Reduction", &S::ixenPass1Point3Reduction),
    field ("ixenPass1Point4Drive", &S::ixenPass1Point4Drive),
    field ("ixenPass1Point4Reduction", &S::ixenPass1Point4Reduction),
    field ("ixenPass1Point5Drive", &S::ixenPass1Point5Drive),
    field ("ixenPass1Point5Reduction", &S::ixenPass1Point5Reduction),
    field ("simplePoint0Drive", &S::simplePoint0Drive),
    field ("simplePoint0Reduction", &S::simplePoint0Reduction),
    field ("simplePoint1Drive", &S::simplePoint1Drive),
    field ("simplePoint1Reduction", &S::simplePoint1Reduction),
    field ("simplePoint2Drive", &S::simplePoint2Drive),
    field ("simplePoint2Reduction", &S::simplePoint2Reduction),
    field ("simplePoint3Drive", &S::simplePoint3Drive),
    field ("simplePoint3Reduction", &S::simplePoint3Reduction),
    field ("simplePoint4Drive", &S::simplePoint4Drive),
    field ("simplePoint4Reduction", &S::simplePoint4Reduction),
    field ("simplePoint5Drive", &S::simplePoint5Drive),
    field ("simplePoint5Reduction", &S::simplePoint5Reduction),
    field ("standardPoint0Drive", &S::standardPoint0Drive),
    field ("standardPoint0Reduction", &S::standardPoint0Reduction),
    field ("standardPoint1Drive", &S::standardPoint1Drive),
    field ("standardPoint1Reduction", &S::standardPoint1Reduction),
    field ("standardPoint2Drive", &S::standardPoint2Drive),
    field ("standardPoint2Reduction", &S::standardPoint2Reduction),
    field ("standardPoint3Drive", &S::standardPoint3Drive),
    field ("standardPoint3Reduction", &S::standardPoint3Reduction),
    field ("standardPoint4Drive", &S::standardPoint4Drive),
    field ("standardPoint4Reduction", &S::standardPoint4Reduction),
    field ("standardPoint5Drive", &S::standardPoint5Drive),
    field ("standardPoint5Reduction", &S::standardPoint5Reduction),
    field ("enhancedPoint0Drive", &S::enhancedPoint0Drive),
    field ("enhancedPoint0Reduction", &S::enhancedPoint0Reduction),
    field ("enhancedPoint1Drive", &S::enhancedPoint1Drive),
    field ("enhancedPoint1Reduction", &S::enhancedPoint1Reduction),
    field ("enhancedPoint2Drive", &S::enhancedPoint2Drive),
    field ("enhancedPoint2Reduction", &S::enhancedPoint2Reduction),
    field ("enhancedPoint3Drive", &S::enhancedPoint3Drive),
    field ("enhancedPoint3Reduction", &S::enhancedPoint3Reduction),
    field ("enhancedPoint4Drive", &S::enhancedPoint4Drive),
    field ("enhancedPoint4Reduction", &S::enhancedPoint4Reduction),
    field ("enhancedPoint5Drive", &S::enhancedPoint5Drive),
    field ("enhancedPoint5Reduction", &S::enhancedPoint5Reduction),
    field ("enabledSimpleLimiter1Slot1", &S::enabledSimpleLimiter1Slot1),
    field ("kneeWidthSimpleLimiter1Slot1", &S::kneeWidthSimpleLimiter1Slot1),
    field ("attackSimpleLimiter1Slot1", &S::attackSimpleLimiter1Slot1),
    field ("releaseSimpleLimiter1Slot1", &S::releaseSimpleLimiter1Slot1),
    field ("lookaheadSimpleLimiter1Slot1", &S::lookaheadSimpleLimiter1Slot1),
    field ("enabledSimpleLimiter2Slot1", &S::enabledSimpleLimiter2Slot1),
    field ("thresholdSimpleLimiter2Slot1", &S::thresholdSimpleLimiter2Slot1),
    field ("kneeWidthSimpleLimiter2Slot1", &S::kneeWidthSimpleLimiter2Slot1),
    field ("attackSimpleLimiter2Slot1", &S::attackSimpleLimiter2Slot1),
    field ("releaseSimpleLimiter2Slot1", &S::releaseSimpleLimiter2Slot1),
    field ("lookaheadSimpleLimiter2Slot1", &S::lookaheadSimpleLimiter2Slot1),
    field ("standardLookaheadL1S1", &S::standardLookaheadL1S1),
    field ("standardAttackL1S1", &S::standardAttackL1S1),
    field ("standardReleaseL1S1", &S::standardReleaseL1S1),
    field ("standardSmoothAmountL1S1", &S::standardSmoothAmountL1S1),
    field ("standardAutoEnvTransL1S1", &S::standardAutoEnvTransL1S1),
    field ("standardAutoEnvEnabledL1S1", &S::standardAutoEnvEnabledL1S1),
    field ("standardAutoReleaseEnabledL1S1", &S::standardAutoReleaseEnabledL1S1),
    field ("standardAutoEnvModeL1S1", &S::standardAutoEnvModeL1S1),
    field ("standardThresholdL2S1", &S::standardThresholdL2S1),
    field ("standardLookaheadL2S1", &S::standardLookaheadL2S1),
    field ("standardAttackL2S1", &S::standardAttackL2S1),
    field ("standardReleaseL2S1", &S::standardReleaseL2S1),
    field ("standardSmoothAmountL2S1", &S::standardSmoothAmountL2S1),
    field ("standardAutoEnvTransL2S1", &S::standardAutoEnvTransL2S1),
    field ("standardAutoEnvEnabledL2S1", &S::standardAutoEnvEnabledL2S1),
    field ("standardAutoReleaseEnabledL2S1", &S::standardAutoReleaseEnabledL2S1),
    field ("standardAutoEnvModeL2S1", &S::standardAutoEnvModeL2S1),
    field ("enhancedLookaheadL1S1", &S::enhancedLookaheadL1S1),
    field ("enhancedAttackL1S1", &S::enhancedAttackL1S1),
    field ("enhancedReleaseL1S1", &S::enhancedReleaseL1S1),
    field ("enhancedRunningAvgSizeL1S1", &S::enhancedRunningAvgSizeL1S1),
    field ("enhancedRunningAvgWeightL1S1", &S::enhancedRunningAvgWeightL1S1),
    field ("enhancedMaxFilterLengthL1S1", &S::enhancedMaxFilterLengthL1S1),
    field ("enhancedMaxFilterHoldL1S1", &S::enhancedMaxFilterHoldL1S1),
    field ("enhancedThresholdL2S1", &S::enhancedThresholdL2S1),
    field ("enhancedLookaheadL2S1", &S::enhancedLookaheadL2S1),
    field ("enhancedAttackL2S1", &S::enhancedAttackL2S1),
    field ("enhancedReleaseL2S1", &S::enhancedReleaseL2S1),
    field ("enhancedRunningAvgSizeL2S1", &S::enhancedRunningAvgSizeL2S1),
    field ("enhancedRunningAvgWeightL2S1", &S::enhancedRunningAvgWeightL2S1),
    field ("enhancedMaxFilterLengthL2S1", &S::enhancedMaxFilterLengthL2S1),
    field ("enhancedMaxFilterHoldL2S1", &S::enhancedMaxFilterHoldL2S1),
    field ("isIxenMaxFilter", &S::isIxenMaxFilter),
    field ("ixenMaxFilterBufferLength", &S::ixenMaxFilterBufferLength, Conversion::wholeFloat),
    field ("ixenMaxFilterHoldSamples", &S::ixenMaxFilterHoldSamples, Conversion::wholeFloat),
    field ("safety_enabled", &S::safety_enabled),
    field ("safety_attack", &S::safety_attack),
    field ("safety_release", &S::safety_release),
    field ("safety_knee", &S::safety_knee),
    field ("inputLevelingEnabled", &S::inputLevelingEnabled),
    field ("inputBlockSize", &S::inputBlockSize),
    field ("inputOverlap", &S::inputOverlap),
    field ("inputPeakSmoother", &S::inputPeakSmoother),
    field ("inputRmsSmoother", &S::inputRmsSmoother),
    field ("inputLimiterRelease", &S::inputLimiterRelease),
    field ("inMaxGainDb", &S::inMaxGainDb),
    field ("inMinGainDb", &S::inMinGainDb),
    field ("inCrestComp", &S::inCrestComp),
    field ("adaptTargetPercent", &S::adaptTargetPercent),
    field ("adaptEvalIntervalMs", &S::adaptEvalIntervalMs),
    field ("adaptRampRateDbSec", &S::adaptRampRateDbSec),
    field ("adaptVelocityFloor", &S::adaptVelocityFloor),
    field ("adaptMaxDriveDb", &S::adaptMaxDriveDb),
    field ("peakAdaptThreshold", &S::peakAdaptThreshold),
    field ("adaptPeakGateMode", &S::adaptPeakGateMode, Conversion::flagAtHalf),
    field ("adaptBaselineMs", &S::adaptBaselineMs),
    field ("adaptShortWindowMs", &S::adaptShortWindowMs),
    field ("adaptIntegratedWindowMs", &S::adaptIntegratedWindowMs),
    field ("adaptLongWindowMs", &S::adaptLongWindowMs),
    field ("adaptAccelThreshold", &S::adaptAccelThreshold),
    field ("adaptGrEngagementEvals", &S::adaptGrEngagementEvals),
    field ("adaptGrEngagementDb", &S::adaptGrEngagementDb),
    field ("adaptWeightA1Momentary", &S::adaptWeightA1Momentary),
    field ("adaptWeightBRms", &S::adaptWeightBRms),
    field ("adaptWeightBMomentary", &S::adaptWeightBMomentary),
    field ("adaptWeightCRms", &S::adaptWeightCRms),
    field ("adaptWeightCMomentary", &S::adaptWeightCMomentary),
    field ("adaptShadowAnalysisMode", &S::adaptShadowAnalysisMode),
    field ("outputLevelingEnabled", &S::outputLevelingEnabled),
    field ("outputBlockSize", &S::outputBlockSize),
    field ("outputOverlap", &S::outputOverlap),
    field ("outputPeakSmoother", &S::outputPeakSmoother),
    field ("outputRmsSmoother", &S::outputRmsSmoother),
    field ("outputLimiterRelease", &S::outputLimiterRelease),
    field ("outMaxGainDb", &S::outMaxGainDb),
    field ("outMinGainDb", &S::outMinGainDb),
    field ("outCrestComp", &S::outCrestComp),
    field ("softSafetyAlgorithm", &S::softSafetyAlgorithm),
    field ("softSafetyPeakSmootherMVP2", &S::softSafetyPeakSmootherMVP2),
    field ("softSafetyRmsSmootherMVP2", &S::softSafetyRmsSmootherMVP2),
    field ("softSafetyLimiterReleaseMVP2", &S::softSafetyLimiterReleaseMVP2),
    field ("softSafetyReferenceMode", &S::softSafetyReferenceMode),
    field ("softSafetyDeadband", &S::softSafetyDeadband),
    field ("softSafetyHoldMs", &S::softSafetyHoldMs),
    field ("softSafetyLookaheadMs", &S::softSafetyLookaheadMs),
    field ("softSafetyCrestBias", &S::softSafetyCrestBias),
    field ("softSafetyExploitAmount", &S::softSafetyExploitAmount),
    field ("tone", &S::tone),
    field ("tone_balance", &S::tone_balance),
    field ("frequency_response", &S::frequency_response),
    field ("reconstruction_freq_power", &S::reconstruction_freq_power),
    field ("reconstruction_method", &S::reconstruction_method),
    field ("freq_attack_scale", &S::freq_attack_scale),
    field ("freq_release_scale", &S::freq_release_scale),
    field ("attackReleaseScaleNew", &S::attackReleaseScaleNew),
    field ("useMathFunctions", &S::useMathFunctions),
    field ("driveReductionScale", &S::driveReductionScale),
    field ("nav1_button", &S::nav1_button),
    field ("nav2_button", &S::nav2_button),
    field ("nav3_button", &S::nav3_button),
    field ("nav4_button", &S::diagnosticsDrawerOpen),
    field ("nav5_button", &S::nav5_button),
    field ("nav6_button", &S::nav6_button),
    field ("nav7_button", &S::nav7_button),
    field ("nav8_button", &S::nav8_button),
    field ("right_column_open", &S::right_column_open),
    field ("lissajousButton", &S::lissajousButton),
    field ("polarSampleButton", &S::polarSampleButton),
    field ("polarLevelButton", &S::polarLevelButton),
    field ("spectrumButton", &S::spectrumButton),
    field ("accountButton", &S::accountButton),
    field ("globalNavButton", &S::globalNavButton),
    field ("pass2NavButton", &S::pass2NavButton),
    field ("autoNavButton", &S::autoNavButton),
    field ("safetyNavButton", &S::safetyNavButton),
    field ("input_lock", &S::input_lock),
    field ("output_lock", &S::output_lock),
    field ("drive_lock", &S::drive_lock),
    field ("bgAnimationPaused", &S::bgAnimationPaused),
    field ("backgroundStyle", &S::backgroundStyle),
    field ("force_reset", &S::force_reset),
    field ("reset_level", &S::reset_level),
};
// Stops the build when an entry is added or dropped without numFields following. Only the totals
// are compared, so each member still has to be listed exactly once.
static_assert (fieldTable.size() == S::numFields);
// The standard lets an atomic fall back on a lock. Since the audio thread copies these fields in
// every block, a platform where that could happen is refused at compile time.
static_assert (std::atomic<float>::is_always_lock_free && std::atomic<int>::is_always_lock_free
               && std::atomic<bool>::is_always_lock_free);

// Out-of-range and NaN values would make a plain cast undefined; parameters never send them, but the
// record must stay well defined whatever a caller hands in.
int truncateToInt (float value) noexcept
{
    // Floats of this size are 128 apart just below 2^31, so the next one up is 2147483648, one
    // more than the largest int.
    constexpr auto limit = 2147483520.0f; // the largest float below 2^31
    // The cast drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3. NaN fails this
    // comparison and moves on to the tests below, as do both infinities.
    if (std::abs (value) < limit)
        return static_cast<int> (value);
    // Large values saturate instead of wrapping: 3e9 gives 2147483647.
    if (value > 0.0f)
        return std::numeric_limits<int>::max();
    // Large negative values saturate at the smallest int. NaN is neither above nor below zero, so
    // it falls through both tests and gives 0.
    return value < 0.0f ? std::numeric_limits<int>::min() : 0;
}
} // namespace

// Copies field by field and takes no lock, so a parameter stored while the loop runs may or may
// not be included, and the target can mix values from before and after a change of several
// parameters. No single field can be torn, since each one is loaded and stored atomically. The
// values are copied as they stand, because store has already converted them.
void MultibandParameterSnapshot::copyTo (MultibandParameterSnapshot& target) const noexcept
{
    // Fields are independent: relaxed stores, published together by one fence, cost the audio thread's
    // per-block copy far less than a full barrier per field.
    constexpr auto relaxed = std::memory_order_relaxed;

    // Walking the table rather than naming members means that a parameter added to it is copied
    // without any change here.
    for (const auto& f : fieldTable)
    {
        // Exactly one of the three pointers is set in each entry, so two null checks settle the
        // kind and the last branch can use flagMember unchecked.
        if (f.floatMember != nullptr)
            (target.*f.floatMember).store ((this->*f.floatMember).load(), relaxed);
        else if (f.intMember != nullptr)
            (target.*f.intMember).store ((this->*f.intMember).load(), relaxed);
        else
            (target.*f.flagMember).store ((this->*f.flagMember).load(), relaxed);
    }

    // Orders the relaxed stores above before any atomic store this thread makes afterwards. A
    // reader that sees such a later store through an acquire load therefore also sees the copied
    // fields.
    std::atomic_thread_fence (std::memory_order_release);
}

// The conversion alone selects which member pointer is used, with no null check, so the field has
// to be one whose conversion and member agree, as the entries built by the field helpers above do.
// The id is not looked at; finding the right entry for a parameter is up to the caller. The stores
// use the default sequentially consistent order, unlike the relaxed ones in copyTo.
void MultibandParameterSnapshot::store (const Field& f, float value) noexcept
{
    switch (f.conversion)
    {
        // Kept exactly as given, with no clamping: a NaN or out-of-range value reaches the member
        // unchanged.
        case Conversion::plain:      (this->*f.floatMember).store (value); break;
        // The fraction is dropped towards zero but the result stays a float, so 64.9 is stored as
        // 64.0.
        case Conversion::wholeFloat: (this->*f.floatMember).store (std::trunc (value)); break;
        // Converted by truncation, not rounding: 1.99 selects 1, so a choice sent as a float
        // slightly below its whole number lands on the one before.
        case Conversion::truncated:  (this->*f.intMember).store (truncateToInt (value)); break;
        // Strictly above one half: 0.5 is off and 0.51 is on. NaN compares false and is stored as
        // off.
        case Conversion::flag:       (this->*f.flagMember).store (value > 0.5f); break;
        // One half itself counts as on here, the only difference from the case above; NaN is still
        // off.
        case Conversion::flagAtHalf: (this->*f.flagMember).store (value >= 0.5f); break;
    }
}

// Entries come in the order of the table, numFields of them, so an index into the span identifies
// the same field throughout the run.
std::span<const MultibandParameterSnapshot::Field> MultibandParameterSnapshot::getFields() noexcept
{
    // The span views the constant table itself and copies nothing. The table has static storage,
    // so the span and references to its entries stay valid, and being constexpr it is ready even
    // while other static objects are still being constructed.
    return fieldTable;
}
