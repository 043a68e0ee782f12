/*
 * Turns the parameter record into the plain values one block runs on, so that the limiter stages
 * work from settled gains, sample counts and smoothing factors. make() derives the drive and the
 * compensated threshold first, fills settings for both stages of every limiter family whichever is
 * selected, then picks the stage-one look-ahead by family and hands the stage-one settings to the
 * multiband pass. The order matters, because later steps copy from earlier ones.
 */
#include "processor/chain/ChainBlockConstants.h"

#include "processor/chain/ChainMath.h"
#include "processor/parameters/MultibandParameterSnapshot.h"

#include <algorithm>
#include <cmath>

namespace
{
// The record's limiter types as the stage-1 families number them.
enum Family
{
    simpleFamily = 1,
    standardFamily = 2,
    enhancedFamily = 3
};

float recordLookaheadMs (const MultibandParameterSnapshot& r, int family) noexcept
{
    switch (family)
    {
        case simpleFamily:   return r.lookaheadSimpleLimiter1Slot1.load();
        case standardFamily: return r.standardLookaheadL1S1.load();
        case enhancedFamily: return r.enhancedLookaheadL1S1.load();
        // Any other family value reads the look-ahead of the ixen settings, matching the default
        // case in make().
        default:             return r.lookaheadLimiter1Slot1.load();
    }
}
} // namespace

int ChainBlockConstants::stageOneLatencyOf (const MultibandParameterSnapshot& record, double rate) noexcept
{
    const auto lookahead = ChainMath::lookaheadSamples (recordLookaheadMs (record, familyOf (record.typeLimiter1Slot1.load())), rate);
    // The cap is 15 ms rounded up, 720 samples at 48 kHz and 662 at 44.1 kHz, so a look-ahead of
    // 960 samples at 48 kHz is reported as 720. BypassLatencyRing::lengthFor() reserves the same
    // 15 ms; keep the two in step. Without a valid rate the cap is 1.
    const auto cap = rate > 0.0 ? std::max (1, (int) std::ceil (15.0 * rate / 1000.0)) : 1;
    return std::min (cap, lookahead);
}

ChainBlockConstants ChainBlockConstants::make (const MultibandParameterSnapshot& r, float adaptDriveDb, bool maxFiltersForced,
                                              double sampleRate, bool bufferDefenseEnabled) noexcept
{
    using ChainMath::decibelsToGain;
    ChainBlockConstants k;

    auto effectiveDrive = r.drive.load();
    // The adaptive drive is added only while input leveling is on and bypass is off. Everything
    // below uses this sum, so the drive gain and the threshold compensation always see the same
    // drive.
    if (r.inputLevelingEnabled.load() && ! r.bypass.load())
        effectiveDrive += adaptDriveDb;

    k.inputGain = decibelsToGain (r.input.load());
    k.driveGain = decibelsToGain (effectiveDrive);
    k.outputGain = decibelsToGain (r.output.load());
    // Lowers the threshold by the drive: a threshold of -6 dB with 6 dB of drive becomes about
    // 0.25, or -12 dB. From 100 dB of drive upwards the factor is 0, and so is the threshold.
    k.thresholdComp = decibelsToGain (r.threshold.load()) * (effectiveDrive < 100.0f ? std::pow (10.0f, -effectiveDrive / 20.0f) : 0.0f);

    k.stageOneFamily = familyOf (r.typeLimiter1Slot1.load());
    k.stageTwoFamily = familyOf (r.typeLimiter2Slot1.load());
    k.stageTwoEnabled = r.enabledSimpleLimiter2Slot1.load();
    k.softSafetyOn = r.outputLevelingEnabled.load();
    k.softSafetyAlgorithm = r.softSafetyAlgorithm.load();
    k.softSafetyReferenceMode = r.softSafetyReferenceMode.load();
    k.hardSafetyOn = r.safety_enabled.load();

    // Uses the same conversion as stageOneLatencyOf(), so look-ahead and reported latency agree up
    // to the cap there.
    const auto samplesOf = [sampleRate] (float ms) { return ChainMath::lookaheadSamples (ms, sampleRate); };
    // The forced flag can only switch the max filter on; the result applies to both stages of the
    // ixen, standard and enhanced settings.
    const auto useMaxFilter = r.isIxenMaxFilter.load() || maxFiltersForced;
    const auto link = r.ch_link.load();
    const auto fs = (float) sampleRate;

    k.ixen[0] = { k.thresholdComp, link, r.attackLimiter1Slot1.load(), r.releaseLimiter1Slot1.load(),
                  samplesOf (r.lookaheadLimiter1Slot1.load()), r.maxFilterEnableLimiter1Slot1.load(), useMaxFilter,
                  bufferDefenseEnabled };
    // Stage two takes its own threshold without drive compensation, here and in the other
    // families.
    k.ixen[1] = { decibelsToGain (r.thresholdLimiter2Slot1.load()), link, r.attackLimiter2Slot1.load(),
                  r.releaseLimiter2Slot1.load(), samplesOf (r.lookaheadLimiter2Slot1.load()),
                  r.maxFilterEnableLimiter2Slot1.load(), useMaxFilter, bufferDefenseEnabled };

    // One-pole factor for a transition time: 10 ms at 48 kHz gives exp(-1/480), about 0.9979.
    // Longer times move it closer to 1, and 0 ms gives 0, which means no smoothing.
    const auto crestSmoothing = [sampleRate] (float transitionMs) { return (float) std::exp (-1000.0 / ((double) transitionMs * sampleRate)); };
    // Only 0 selects the signal before the input; every other value selects the one after it.
    const auto crestSource = [] (int value)
    { return value == 0 ? StandardLimiterFamily::CrestSource::preInput : StandardLimiterFamily::CrestSource::postInput; };

    k.standard[0] = { k.thresholdComp, link, crestSmoothing (r.standardAutoEnvTransL1S1.load()), r.standardAttackL1S1.load(),
                      r.standardReleaseL1S1.load(), samplesOf (r.standardLookaheadL1S1.load()),
                      crestSource (r.standardAutoEnvModeL1S1.load()), useMaxFilter, r.standardAutoEnvEnabledL1S1.load(),
                      r.standardAutoReleaseEnabledL1S1.load(), bufferDefenseEnabled };
    k.standard[1] = { decibelsToGain (r.standardThresholdL2S1.load()), link, crestSmoothing (r.standardAutoEnvTransL2S1.load()),
                      r.standardAttackL2S1.load(), r.standardReleaseL2S1.load(), samplesOf (r.standardLookaheadL2S1.load()),
                      crestSource (r.standardAutoEnvModeL2S1.load()), useMaxFilter, r.standardAutoEnvEnabledL2S1.load(),
                      r.standardAutoReleaseEnabledL2S1.load(), bufferDefenseEnabled };

    // Adding one half rounds to the nearest sample: 0.7 ms at 44.1 kHz is 30.87 samples and
    // becomes 31, where plain truncation would give 30.
    const auto holdOf = [fs] (float ms) { return (int) (ms * fs / 1000.0f + 0.5f); };
    k.enhanced[0] = { k.thresholdComp, link, k.driveGain, r.enhancedRunningAvgWeightL1S1.load(), r.enhancedAttackL1S1.load(),
                      r.enhancedReleaseL1S1.load(), samplesOf (r.enhancedLookaheadL1S1.load()), useMaxFilter,
                      (int) r.enhancedMaxFilterLengthL1S1.load(), holdOf (r.enhancedMaxFilterHoldL1S1.load()),
                      (int) r.enhancedRunningAvgSizeL1S1.load(), bufferDefenseEnabled };
    // The drive gain slot is 1 here, since the drive is passed to stage one only.
    k.enhanced[1] = { decibelsToGain (r.enhancedThresholdL2S1.load()), link, 1.0f, r.enhancedRunningAvgWeightL2S1.load(),
                      r.enhancedAttackL2S1.load(), r.enhancedReleaseL2S1.load(), samplesOf (r.enhancedLookaheadL2S1.load()),
                      useMaxFilter, (int) r.enhancedMaxFilterLengthL2S1.load(), holdOf (r.enhancedMaxFilterHoldL2S1.load()),
                      (int) r.enhancedRunningAvgSizeL2S1.load(), bufferDefenseEnabled };

    // Attack and release go from milliseconds to seconds for the simple limiters and the safety
    // limiter, while the other families receive the record's values unchanged.
    k.simple[0] = { k.thresholdComp, r.kneeWidthSimpleLimiter1Slot1.load(), r.attackSimpleLimiter1Slot1.load() / 1000.0f,
                    r.releaseSimpleLimiter1Slot1.load() / 1000.0f, link };
    k.simple[1] = { std::pow (10.0f, r.thresholdSimpleLimiter2Slot1.load() / 20.0f), r.kneeWidthSimpleLimiter2Slot1.load(),
                    r.attackSimpleLimiter2Slot1.load() / 1000.0f, r.releaseSimpleLimiter2Slot1.load() / 1000.0f, link };
    // The safety limiter's threshold is fixed at full scale, 1.0, and is not affected by the
    // drive.
    k.safety = { 1.0f, r.safety_knee.load(), r.safety_attack.load() / 1000.0f, r.safety_release.load() / 1000.0f, link };
    k.simpleLookahead = samplesOf (r.lookaheadSimpleLimiter1Slot1.load());

    k.stageOneLatency = stageOneLatencyOf (r, sampleRate);

    // Must follow the family settings above, whose look-aheads it copies. Unlike stageOneLatency,
    // this value does not go through the 15 ms cap.
    switch (k.stageOneFamily)
    {
        case simpleFamily:   k.stageOneLookahead = k.simpleLookahead; break;
        case standardFamily: k.stageOneLookahead = k.standard[0].lookahead; break;
        case enhancedFamily: k.stageOneLookahead = k.enhanced[0].lookahead; break;
        default:             k.stageOneLookahead = k.ixen[0].lookahead; break;
    }

    auto& m = k.multiband;
    // This assigns the whole struct, so the four family settings have to be filled in afterwards
    // or they would be overwritten.
    m = MultibandStageOne::makeBlockSettings (r, k.stageOneFamily, k.thresholdComp, k.driveGain, sampleRate);
    m.ixen = k.ixen[0];
    // The last field is true from a look-ahead of 2 samples upwards; 0 and 1 leave it false.
    m.simple = { k.simple[0], k.simpleLookahead, k.simpleLookahead >= 2 };
    m.standard = k.standard[0];
    m.enhanced = k.enhanced[0];

    return k;
}
