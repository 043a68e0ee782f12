/*
 * Builds two lookup tables that translate limiter parameter ids between stage 1 and stage 2. The
 * constructor fills the forward table from a list of pairs, derives the reverse table from it,
 * then adds the stage-2 ids that have no stage-1 source. One instance, made on first use, serves
 * every caller and is read-only to them.
 */
#include "presets/library/PresetSyncMapper.h"

PresetSyncMapper::PresetSyncMapper()
{
    // Column 0 is the stage-1 id and column 1 its stage-2 twin. A new pair needs only one row
    // here, since both tables are filled from this list.
    const char* pairs[][2] = {
        { "typeLimiter1Slot1", "typeLimiter2Slot1" },
        { "attackLimiter1Slot1", "attackLimiter2Slot1" },
        { "releaseLimiter1Slot1", "releaseLimiter2Slot1" },
        { "lookaheadLimiter1Slot1", "lookaheadLimiter2Slot1" },
        { "maxFilterCutoffLimiter1Slot1", "maxFilterCutoffLimiter2Slot1" },
        { "maxFilterSlopeLimiter1Slot1", "maxFilterSlopeLimiter2Slot1" },
        { "maxFilterEnableLimiter1Slot1", "maxFilterEnableLimiter2Slot1" },
        { "attackSimpleLimiter1Slot1", "attackSimpleLimiter2Slot1" },
        { "releaseSimpleLimiter1Slot1", "releaseSimpleLimiter2Slot1" },
        { "lookaheadSimpleLimiter1Slot1", "lookaheadSimpleLimiter2Slot1" },
        { "kneeWidthSimpleLimiter1Slot1", "kneeWidthSimpleLimiter2Slot1" },
        { "makeupGainSimpleLimiter1Slot1", "makeupGainSimpleLimiter2Slot1" },
        { "standardLookaheadL1S1", "standardLookaheadL2S1" },
        { "standardAttackL1S1", "standardAttackL2S1" },
        { "standardReleaseL1S1", "standardReleaseL2S1" },
        { "standardSmoothAmountL1S1", "standardSmoothAmountL2S1" },
        { "standardAutoEnvTransL1S1", "standardAutoEnvTransL2S1" },
        { "standardAutoEnvEnabledL1S1", "standardAutoEnvEnabledL2S1" },
        { "standardAutoReleaseEnabledL1S1", "standardAutoReleaseEnabledL2S1" },
        { "standardAutoEnvModeL1S1", "standardAutoEnvModeL2S1" },
        { "enhancedLookaheadL1S1", "enhancedLookaheadL2S1" },
        { "enhancedAttackL1S1", "enhancedAttackL2S1" },
        { "enhancedReleaseL1S1", "enhancedReleaseL2S1" },
        { "enhancedBiquadCutoffL1S1", "enhancedBiquadCutoffL2S1" },
        { "enhancedRunningAvgSizeL1S1", "enhancedRunningAvgSizeL2S1" },
        { "enhancedRunningAvgWeightL1S1", "enhancedRunningAvgWeightL2S1" },
        { "enhancedMaxFilterLengthL1S1", "enhancedMaxFilterLengthL2S1" },
        { "enhancedMaxFilterHoldL1S1", "enhancedMaxFilterHoldL2S1" },
    };

    for (const auto& pair : pairs)
        stage1ToStage2[pair[0]] = pair[1];
    // Needs the forward table complete. Each stage-2 id must occur in one row only, or the reverse
    // table would keep just one of its sources.
    for (const auto& [stage1, stage2] : stage1ToStage2)
        stage2ToStage1[stage2] = stage1;
    // These ids get an entry with an empty twin, so a lookup can tell "known, but without a
    // source" from "not a stage-2 id of this table". The reverse table therefore holds 33 entries
    // against 28 in the forward one.
    for (const char* stage2Only : { "enabledSimpleLimiter2Slot1", "thresholdLimiter2Slot1", "thresholdSimpleLimiter2Slot1",
                                    "standardThresholdL2S1", "enhancedThresholdL2S1" })
        stage2ToStage1[stage2Only] = {};
}

const PresetSyncMapper& PresetSyncMapper::getInstance()
{
    // A function-local static is built once, even when several threads make the first call
    // together.
    static const PresetSyncMapper mapper;
    return mapper;
}
