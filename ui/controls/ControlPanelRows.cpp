/*
 * Holds the data that says which knobs, toggles and type headings the control panel's columns
 * have, and works out which of their rows may be used. The tables are reached from outside through
 * spans, and a row is identified by its column together with its id, since some parameters appear
 * in several columns. The enable rules feed two paths: enableSwitchParameter leads from a rule to
 * the parameter to watch, and usableRows merges the rules under given switch states into one
 * verdict per row. Ids link the tables, order lists and rules, so a changed id must change in all
 * of them.
 */
#include "ui/controls/ControlPanelRows.h"

#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"

#include <algorithm>
#include <cstring>

namespace ControlPanelRows
{
using Column = ColumnId;
using Switch = EnableSwitch;

namespace
{
// Units differ between limiter types even where titles match: attack and release are in seconds
// for the first two types and in milliseconds for the standard and enhanced ones. A suffix that
// needs a space before its unit carries that space itself. The threshold knobs exist in the pass 2
// columns and the global column but in no pass 1 column, and the simple type has a lookahead knob
// in pass 1 only.
const KnobRow knobTable[] = {
    { Column::global, "threshold", "GLOBAL THRESHOLD", LocaleStrings::global_threshold, TooltipStrings::global_threshold, "", 2 },
    { Column::global, "ch_link", "CHANNEL LINK", LocaleStrings::channel_link, TooltipStrings::global_channel_link, "x", 2 },
    { Column::global, "ixenMaxFilterBufferLength", "BUFFER LENGTH", LocaleStrings::buffer_length, TooltipStrings::global_buffer_length, "", 0 },
    { Column::global, "ixenMaxFilterHoldSamples", "HOLD", LocaleStrings::hold_samples, TooltipStrings::global_hold_samples, "", 0 },

    { Column::pass1IxenPass1, "attackLimiter1Slot1", "ATTACK", LocaleStrings::attack, TooltipStrings::ixen_attack, " s", 3 },
    { Column::pass1IxenPass1, "releaseLimiter1Slot1", "RELEASE", LocaleStrings::release, TooltipStrings::ixen_release, " s", 2 },
    { Column::pass1IxenPass1, "lookaheadLimiter1Slot1", "LOOKAHEAD", LocaleStrings::lookahead, TooltipStrings::ixen_lookahead, " ms", 3 },
    { Column::pass1IxenPass1, "maxFilterCutoffLimiter1Slot1", "CUTOFF", LocaleStrings::cutoff, TooltipStrings::ixen_low_pass_cutoff, " Hz", 0 },
    { Column::pass1IxenPass1, "maxFilterSlopeLimiter1Slot1", "SLOPE", LocaleStrings::slope, TooltipStrings::ixen_low_pass_slope, " dB/oct", 0 },

    { Column::pass2IxenPass1, "attackLimiter2Slot1", "ATTACK", LocaleStrings::attack, TooltipStrings::ixen_attack, " s", 3 },
    { Column::pass2IxenPass1, "releaseLimiter2Slot1", "RELEASE", LocaleStrings::release, TooltipStrings::ixen_release, " s", 2 },
    { Column::pass2IxenPass1, "lookaheadLimiter2Slot1", "LOOKAHEAD", LocaleStrings::lookahead, TooltipStrings::ixen_lookahead, " ms", 3 },
    { Column::pass2IxenPass1, "maxFilterCutoffLimiter2Slot1", "CUTOFF", LocaleStrings::cutoff, TooltipStrings::ixen_low_pass_cutoff, " Hz", 0 },
    { Column::pass2IxenPass1, "maxFilterSlopeLimiter2Slot1", "SLOPE", LocaleStrings::slope, TooltipStrings::ixen_low_pass_slope, " dB/oct", 0 },
    { Column::pass2IxenPass1, "thresholdLimiter2Slot1", "THRESHOLD", LocaleStrings::threshold, TooltipStrings::pass2_threshold, " dB", 2 },

    { Column::pass1Simple, "attackSimpleLimiter1Slot1", "ATTACK", LocaleStrings::attack, TooltipStrings::simple_attack, " s", 3 },
    { Column::pass1Simple, "releaseSimpleLimiter1Slot1", "RELEASE", LocaleStrings::release, TooltipStrings::simple_release, " s", 2 },
    { Column::pass1Simple, "kneeWidthSimpleLimiter1Slot1", "KNEE", LocaleStrings::knee, TooltipStrings::simple_knee, " dB", 2 },
    { Column::pass1Simple, "lookaheadSimpleLimiter1Slot1", "LOOKAHEAD", LocaleStrings::lookahead, TooltipStrings::simple_lookahead, " ms", 3 },

    { Column::pass2Simple, "attackSimpleLimiter2Slot1", "ATTACK", LocaleStrings::attack, TooltipStrings::simple_attack, " s", 3 },
    { Column::pass2Simple, "releaseSimpleLimiter2Slot1", "RELEASE", LocaleStrings::release, TooltipStrings::simple_release, " s", 2 },
    { Column::pass2Simple, "kneeWidthSimpleLimiter2Slot1", "KNEE", LocaleStrings::knee, TooltipStrings::simple_knee, " dB", 2 },
    { Column::pass2Simple, "thresholdSimpleLimiter2Slot1", "THRESHOLD", LocaleStrings::threshold, TooltipStrings::pass2_threshold, " dB", 2 },

    { Column::pass1Standard, "standardLookaheadL1S1", "LOOKAHEAD", LocaleStrings::lookahead, TooltipStrings::standard_lookahead, " ms", 3 },
    { Column::pass1Standard, "standardAttackL1S1", "ATTACK", LocaleStrings::attack, TooltipStrings::standard_attack, " ms", 3 },
    { Column::pass1Standard, "standardReleaseL1S1", "RELEASE", LocaleStrings::release, TooltipStrings::standard_release, " ms", 2 },
    { Column::pass1Standard, "standardSmoothAmountL1S1", "SMOOTH", LocaleStrings::smooth, TooltipStrings::standard_smooth, "", 2 },
    { Column::pass1Standard, "standardAutoEnvTransL1S1", "AUTO TRANS", LocaleStrings::auto_trans, TooltipStrings::standard_auto_trans, " ms", 2 },

    { Column::pass2Standard, "standardLookaheadL2S1", "LOOKAHEAD", LocaleStrings::lookahead, TooltipStrings::standard_lookahead, " ms", 3 },
    { Column::pass2Standard, "standardAttackL2S1", "ATTACK", LocaleStrings::attack, TooltipStrings::standard_attack, " ms", 3 },
    { Column::pass2Standard, "standardReleaseL2S1", "RELEASE", LocaleStrings::release, TooltipStrings::standard_release, " ms", 2 },
    { Column::pass2Standard, "standardSmoothAmountL2S1", "SMOOTH", LocaleStrings::smooth, TooltipStrings::standard_smooth, "", 2 },
    { Column::pass2Standard, "standardAutoEnvTransL2S1", "AUTO TRANS", LocaleStrings::auto_trans, TooltipStrings::standard_auto_trans, " ms", 1 },
    { Column::pass2Standard, "standardThresholdL2S1", "THRESHOLD", LocaleStrings::threshold, TooltipStrings::pass2_threshold, " dB", 2 },

    { Column::pass1Enhanced, "enhancedLookaheadL1S1", "LOOKAHEAD", LocaleStrings::lookahead, TooltipStrings::enhanced_lookahead, " ms", 3 },
    { Column::pass1Enhanced, "enhancedAttackL1S1", "ATTACK", LocaleStrings::attack, TooltipStrings::enhanced_attack, " ms", 3 },
    { Column::pass1Enhanced, "enhancedReleaseL1S1", "RELEASE", LocaleStrings::release, TooltipStrings::enhanced_release, " ms", 2 },
    { Column::pass1Enhanced, "enhancedRunningAvgSizeL1S1", "AVG SIZE", LocaleStrings::avg_size, TooltipStrings::enhanced_avg_size, " smp", 0 },
    { Column::pass1Enhanced, "enhancedRunningAvgWeightL1S1", "AVG WEIGHT", LocaleStrings::avg_weight, TooltipStrings::enhanced_avg_weight, "", 2 },
    { Column::pass1Enhanced, "enhancedMaxFilterLengthL1S1", "MAX LENGTH", LocaleStrings::max_length, TooltipStrings::enhanced_max_length, " smp", 0 },
    { Column::pass1Enhanced, "enhancedMaxFilterHoldL1S1", "MAX HOLD", LocaleStrings::max_hold, TooltipStrings::enhanced_max_hold, " ms", 1 },

    { Column::pass2Enhanced, "enhancedLookaheadL2S1", "LOOKAHEAD", LocaleStrings::lookahead, TooltipStrings::enhanced_lookahead, " ms", 3 },
    { Column::pass2Enhanced, "enhancedAttackL2S1", "ATTACK", LocaleStrings::attack, TooltipStrings::enhanced_attack, " ms", 3 },
    { Column::pass2Enhanced, "enhancedReleaseL2S1", "RELEASE", LocaleStrings::release, TooltipStrings::enhanced_release, " ms", 2 },
    { Column::pass2Enhanced, "enhancedRunningAvgSizeL2S1", "AVG SIZE", LocaleStrings::avg_size, TooltipStrings::enhanced_avg_size, " smp", 0 },
    { Column::pass2Enhanced, "enhancedRunningAvgWeightL2S1", "AVG WEIGHT", LocaleStrings::avg_weight, TooltipStrings::enhanced_avg_weight, "", 2 },
    { Column::pass2Enhanced, "enhancedMaxFilterLengthL2S1", "MAX LENGTH", LocaleStrings::max_length, TooltipStrings::enhanced_max_length, " smp", 0 },
    { Column::pass2Enhanced, "enhancedMaxFilterHoldL2S1", "MAX HOLD", LocaleStrings::max_hold, TooltipStrings::enhanced_max_hold, " ms", 1 },
    { Column::pass2Enhanced, "enhancedThresholdL2S1", "THRESHOLD", LocaleStrings::threshold, TooltipStrings::pass2_threshold, " dB", 2 },

    { Column::multiband, "tone_balance", "TONE BALANCE", LocaleStrings::tone_balance, TooltipStrings::multiband_tone_balance, " %", 2 },
    { Column::multiband, "frequency_response", "FREQ RESPONSE", LocaleStrings::freq_response, TooltipStrings::multiband_freq_response, " %", 2 },
    { Column::multiband, "reconstruction_freq_power", "K POWER", LocaleStrings::k_power, TooltipStrings::multiband_k_power, "", 2 },
    { Column::multiband, "driveReductionScale", "INTENSITY", LocaleStrings::intensity, TooltipStrings::multiband_intensity, "", 2 },
    { Column::multiband, "freq_attack_scale", "FREQ ATTACK", LocaleStrings::freq_attack, TooltipStrings::multiband_freq_attack, " ms", 3 },
    { Column::multiband, "freq_release_scale", "FREQ RELEASE", LocaleStrings::freq_release, TooltipStrings::multiband_freq_release, " s", 3 },

    { Column::softLegacy, "outputLimiterRelease", "LIMITER RELEASE", LocaleStrings::limiter_release, TooltipStrings::soft_out_release, "", 3 },
    { Column::softLegacy, "outputRmsSmoother", "RMS SMOOTHER", LocaleStrings::rms_smoother, TooltipStrings::soft_out_rms_smoother, "", 2 },
    { Column::softLegacy, "outputPeakSmoother", "PEAK SMOOTHER", LocaleStrings::peak_smoother, TooltipStrings::soft_out_peak_smoother, "", 2 },
    { Column::softLegacy, "outCrestComp", "CREST COMP", LocaleStrings::crest_comp, TooltipStrings::soft_out_crest_comp, "", 2 },
    { Column::softLegacy, "outMinGainDb", "MIN GAIN", LocaleStrings::min_gain, TooltipStrings::soft_out_min_gain, " dB", 1 },
    { Column::softLegacy, "outMaxGainDb", "MAX GAIN", LocaleStrings::max_gain, TooltipStrings::soft_out_max_gain, " dB", 1 },

    { Column::softMvp2, "outputBlockSize", "BLOCK SIZE", LocaleStrings::block_size, TooltipStrings::soft_out_block_size, "", 0 },
    { Column::softMvp2, "outputOverlap", "OVERLAP", LocaleStrings::overlap, TooltipStrings::soft_out_overlap, "x", 0 },
    { Column::softMvp2, "softSafetyPeakSmootherMVP2", "PEAK SMOOTHER", LocaleStrings::peak_smoother, TooltipStrings::soft_out_peak_smoother, "", 2 },
    { Column::softMvp2, "softSafetyRmsSmootherMVP2", "RMS SMOOTHER", LocaleStrings::rms_smoother, TooltipStrings::soft_out_rms_smoother, "", 2 },
    { Column::softMvp2, "softSafetyLimiterReleaseMVP2", "LIMITER RELEASE", LocaleStrings::limiter_release, TooltipStrings::soft_out_release, "", 3 },
    { Column::softMvp2, "softSafetyDeadband", "DEADBAND", LocaleStrings::deadband, TooltipStrings::soft_out_deadband, " dB", 1 },
    { Column::softMvp2, "softSafetyHoldMs", "HOLD", LocaleStrings::hold_ms, TooltipStrings::soft_out_hold_ms, " ms", 0 },
    { Column::softMvp2, "softSafetyCrestBias", "CREST BIAS", LocaleStrings::crest_bias, TooltipStrings::soft_out_crest_bias, "", 2 },
    { Column::softMvp2, "softSafetyExploitAmount", "EXPLOIT", LocaleStrings::exploit, TooltipStrings::soft_out_exploit_amount, "", 2 },

    { Column::hardSafety, "safety_attack", "ATTACK", LocaleStrings::attack, TooltipStrings::safety_attack, " ms", 3 },
    { Column::hardSafety, "safety_release", "RELEASE", LocaleStrings::release, TooltipStrings::safety_release, " ms", 1 },
    { Column::hardSafety, "safety_knee", "KNEE", LocaleStrings::knee, TooltipStrings::safety_knee, " dB", 1 },
};

// The AUTO ATK and AUTO REL toggles keep the centred default placement.
const ToggleRow toggleTable[] = {
    { Column::pass1IxenPass1, "maxFilterEnableLimiter1Slot1", "LOW PASS", LocaleStrings::low_pass, TooltipStrings::ixen_low_pass_enable, 8 },
    { Column::pass2IxenPass1, "maxFilterEnableLimiter2Slot1", "LOW PASS", LocaleStrings::low_pass, TooltipStrings::ixen_low_pass_enable, 8 },
    { Column::pass2IxenPass1, "enabledSimpleLimiter2Slot1", "PASS 2", LocaleStrings::pass_2, TooltipStrings::pass2_enable, 8 },
    { Column::pass1Standard, "standardAutoEnvEnabledL1S1", "AUTO ATK", LocaleStrings::auto_atk, TooltipStrings::standard_auto_attack, 1 },
    { Column::pass1Standard, "standardAutoReleaseEnabledL1S1", "AUTO REL", LocaleStrings::auto_rel, TooltipStrings::standard_auto_release, 1 },
    { Column::pass2Standard, "standardAutoEnvEnabledL2S1", "AUTO ATK", LocaleStrings::auto_atk, TooltipStrings::standard_auto_attack, 1 },
    { Column::pass2Standard, "standardAutoReleaseEnabledL2S1", "AUTO REL", LocaleStrings::auto_rel, TooltipStrings::standard_auto_release, 1 },
    { Column::pass2Standard, "enabledSimpleLimiter2Slot1", "PASS 2", LocaleStrings::pass_2, TooltipStrings::pass2_enable, 8 },
    { Column::pass2Enhanced, "enabledSimpleLimiter2Slot1", "PASS 2", LocaleStrings::pass_2, TooltipStrings::pass2_enable, 8 },
    { Column::multiband, "outputLevelingEnabled", "SOFT OUT", LocaleStrings::soft_out, TooltipStrings::soft_out_enable, 8 },
    { Column::multiband, "safety_enabled", "SAFETY", LocaleStrings::safety, TooltipStrings::safety_enable, 8 },
    { Column::multiband, "tone", "MULTI", LocaleStrings::multi, TooltipStrings::multiband_tone_enable, 8 },
    { Column::pass2Simple, "enabledSimpleLimiter2Slot1", "PASS 2", LocaleStrings::pass_2, TooltipStrings::pass2_enable, 8 },
    { Column::softLegacy, "outputLevelingEnabled", "SOFT OUT", LocaleStrings::soft_out, TooltipStrings::soft_out_enable, 8 },
    { Column::softMvp2, "outputLevelingEnabled", "SOFT OUT", LocaleStrings::soft_out, TooltipStrings::soft_out_enable, 8 },
    { Column::hardSafety, "safety_enabled", "SAFETY", LocaleStrings::safety, TooltipStrings::safety_enable, 8 },
};

} // namespace

// Indexed by limiter type: 0 ixen, 1 simple, 2 standard, 3 enhanced. The heading ids and both
// order arrays below use the same index, so a reordering has to be made in all four arrays at
// once.
const std::array<Entry, 4> typeNameEntries { LocaleStrings::ixen_pass1, LocaleStrings::simple, LocaleStrings::standard, LocaleStrings::enhanced };
// Row ids of the type headings, which belong to no parameter. Pass 1 and pass 2 use the same four
// ids, so a heading is told apart by its column. Each id must equal the last entry of the order
// lists at the same index; otherwise a list names a row that does not exist under that id.
const std::array<const char*, 4> typeHeadingIds { "ixen_pass1_label", "simple_label", "standard_label", "enhanced_label" };

// Row order per limiter type for pass 1. Each list names every knob and toggle that the tables
// give its column, with the type heading last, so a row added to a table needs an entry here too.
// The standard list also holds standardAutoEnvModeL1S1, which is in neither table and so has to be
// created as a row by other means.
const std::array<std::vector<juce::String>, 4> pass1Orders {
    std::vector<juce::String> { "maxFilterCutoffLimiter1Slot1", "maxFilterSlopeLimiter1Slot1", "maxFilterEnableLimiter1Slot1",
                                "lookaheadLimiter1Slot1", "releaseLimiter1Slot1", "attackLimiter1Slot1", "ixen_pass1_label" },
    std::vector<juce::String> { "kneeWidthSimpleLimiter1Slot1", "lookaheadSimpleLimiter1Slot1", "releaseSimpleLimiter1Slot1",
                                "attackSimpleLimiter1Slot1", "simple_label" },
    std::vector<juce::String> { "standardAutoEnvModeL1S1", "standardAutoEnvEnabledL1S1", "standardAutoReleaseEnabledL1S1",
                                "standardSmoothAmountL1S1", "standardAutoEnvTransL1S1", "standardLookaheadL1S1", "standardReleaseL1S1",
                                "standardAttackL1S1", "standard_label" },
    std::vector<juce::String> { "enhancedRunningAvgSizeL1S1", "enhancedRunningAvgWeightL1S1", "enhancedMaxFilterLengthL1S1",
                                "enhancedMaxFilterHoldL1S1", "enhancedLookaheadL1S1", "enhancedReleaseL1S1", "enhancedAttackL1S1",
                                "enhanced_label" },
};

// The pass 2 lists follow the pass 1 lists with the Limiter2 or L2S1 ids, and put the threshold
// knob and the PASS 2 toggle between attack and the heading. The simple list has no lookahead
// because that column has no such knob. The same enabledSimpleLimiter2Slot1 id stands in all four
// lists, since each pass 2 column has its own toggle for that one parameter.
const std::array<std::vector<juce::String>, 4> pass2Orders {
    std::vector<juce::String> { "maxFilterCutoffLimiter2Slot1", "maxFilterSlopeLimiter2Slot1", "maxFilterEnableLimiter2Slot1",
                                "lookaheadLimiter2Slot1", "releaseLimiter2Slot1", "attackLimiter2Slot1", "thresholdLimiter2Slot1",
                                "enabledSimpleLimiter2Slot1", "ixen_pass1_label" },
    std::vector<juce::String> { "kneeWidthSimpleLimiter2Slot1", "releaseSimpleLimiter2Slot1", "attackSimpleLimiter2Slot1",
                                "thresholdSimpleLimiter2Slot1", "enabledSimpleLimiter2Slot1", "simple_label" },
    std::vector<juce::String> { "standardAutoEnvModeL2S1", "standardAutoEnvEnabledL2S1", "standardAutoReleaseEnabledL2S1",
                                "standardSmoothAmountL2S1", "standardAutoEnvTransL2S1", "standardLookaheadL2S1", "standardReleaseL2S1",
                                "standardAttackL2S1", "standardThresholdL2S1", "enabledSimpleLimiter2Slot1", "standard_label" },
    std::vector<juce::String> { "enhancedRunningAvgSizeL2S1", "enhancedRunningAvgWeightL2S1", "enhancedMaxFilterLengthL2S1",
                                "enhancedMaxFilterHoldL2S1", "enhancedLookaheadL2S1", "enhancedReleaseL2S1", "enhancedAttackL2S1",
                                "enhancedThresholdL2S1", "enabledSimpleLimiter2Slot1", "enhanced_label" },
};

namespace
{
// The enable rules: every row one switch enables and dims, in update order.
const EnableRow enableTable[] = {
    { Switch::peakWindow, Column::global, "ixenMaxFilterBufferLength" },
    { Switch::peakWindow, Column::global, "ixenMaxFilterHoldSamples" },
    { Switch::peakWindow, Column::pass1Enhanced, "enhancedMaxFilterLengthL1S1" },
    { Switch::peakWindow, Column::pass1Enhanced, "enhancedMaxFilterHoldL1S1" },
    { Switch::peakWindow, Column::pass2Enhanced, "enhancedMaxFilterLengthL2S1", true },
    { Switch::peakWindow, Column::pass2Enhanced, "enhancedMaxFilterHoldL2S1", true },

    { Switch::pass1Filter, Column::pass1IxenPass1, "maxFilterCutoffLimiter1Slot1" },
    { Switch::pass1Filter, Column::pass1IxenPass1, "maxFilterSlopeLimiter1Slot1" },

    { Switch::pass2Filter, Column::pass2IxenPass1, "maxFilterCutoffLimiter2Slot1", true },
    { Switch::pass2Filter, Column::pass2IxenPass1, "maxFilterSlopeLimiter2Slot1", true },

    { Switch::pass2, Column::pass2Simple, "attackSimpleLimiter2Slot1" },
    { Switch::pass2, Column::pass2Simple, "releaseSimpleLimiter2Slot1" },
    { Switch::pass2, Column::pass2Simple, "kneeWidthSimpleLimiter2Slot1" },
    { Switch::pass2, Column::pass2Simple, "thresholdSimpleLimiter2Slot1" },
    { Switch::pass2, Column::pass2IxenPass1, "thresholdLimiter2Slot1" },
    { Switch::pass2, Column::pass2IxenPass1, "attackLimiter2Slot1" },
    { Switch::pass2, Column::pass2IxenPass1, "releaseLimiter2Slot1" },
    { Switch::pass2, Column::pass2IxenPass1, "lookaheadLimiter2Slot1" },
    { Switch::pass2, Column::pass2IxenPass1, "maxFilterCutoffLimiter2Slot1" },
    { Switch::pass2, Column::pass2IxenPass1, "maxFilterSlopeLimiter2Slot1" },
    { Switch::pass2, Column::pass2IxenPass1, "maxFilterEnableLimiter2Slot1" },
    { Switch::pass2, Column::pass2Standard, "standardThresholdL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardLookaheadL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardAttackL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardReleaseL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardSmoothAmountL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardAutoEnvTransL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardAutoEnvEnabledL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardAutoReleaseEnabledL2S1" },
    { Switch::pass2, Column::pass2Standard, "standardAutoEnvModeL2S1" },
    { Switch::pass2, Column::pass2Enhanced, "enhancedThresholdL2S1" },
    { Switch::pass2, Column::pass2Enhanced, "enhancedLookaheadL2S1" },
    { Switch::pass2, Column::pass2Enhanced, "enhancedAttackL2S1" },
    { Switch::pass2, Column::pass2Enhanced, "enhancedReleaseL2S1" },
    { Switch::pass2, Column::pass2Enhanced, "enhancedRunningAvgSizeL2S1" },
    { Switch::pass2, Column::pass2Enhanced, "enhancedRunningAvgWeightL2S1" },

    { Switch::tone, Column::multiband, "tone_balance" },
    { Switch::tone, Column::multiband, "frequency_response" },
    { Switch::tone, Column::multiband, "reconstruction_freq_power" },
    { Switch::tone, Column::multiband, "freq_attack_scale" },
    { Switch::tone, Column::multiband, "freq_release_scale" },
    { Switch::tone, Column::multiband, "driveReductionScale" },
    { Switch::tone, Column::multiband, "reconstruction_method" },

    { Switch::safety, Column::hardSafety, "safety_attack" },
    { Switch::safety, Column::hardSafety, "safety_release" },
    { Switch::safety, Column::hardSafety, "safety_knee" },

    { Switch::softOutput, Column::softLegacy, "outputPeakSmoother" },
    { Switch::softOutput, Column::softLegacy, "outputRmsSmoother" },
    { Switch::softOutput, Column::softLegacy, "outputLimiterRelease" },
    { Switch::softOutput, Column::softLegacy, "outMaxGainDb" },
    { Switch::softOutput, Column::softLegacy, "outMinGainDb" },
    { Switch::softOutput, Column::softLegacy, "outCrestComp" },
    { Switch::softOutput, Column::softMvp2, "outputBlockSize" },
    { Switch::softOutput, Column::softMvp2, "outputOverlap" },
    { Switch::softOutput, Column::softMvp2, "softSafetyPeakSmootherMVP2" },
    { Switch::softOutput, Column::softMvp2, "softSafetyRmsSmootherMVP2" },
    { Switch::softOutput, Column::softMvp2, "softSafetyLimiterReleaseMVP2" },
    { Switch::softOutput, Column::softMvp2, "softSafetyDeadband" },
    { Switch::softOutput, Column::softMvp2, "softSafetyHoldMs" },

    { Switch::biasedCrest, Column::softMvp2, "softSafetyCrestBias" },
    { Switch::biasedCrest, Column::softMvp2, "softSafetyExploitAmount" },
};

} // namespace

// Each span takes its length from the array, so adding a row to a table needs no count to be
// updated. The spans own nothing; they view arrays that live as long as the program.
const std::span<const KnobRow> knobRows { knobTable };
// Several toggle rows share a parameter: enabledSimpleLimiter2Slot1 has four,
// outputLevelingEnabled three and safety_enabled two. Code that looks for a toggle by id alone
// would find just one of them.
const std::span<const ToggleRow> toggleRows { toggleTable };
// A row may occur here under more than one switch, and all its rules then have to allow it. The
// order of this table is also the order of first appearance in the result of usableRows.
const std::span<const EnableRow> enableRows { enableTable };

// Kept as a named constant because it is needed twice: in the relayout list and in
// isEnableRuleParameter. It is defined ahead of relayoutParameters, which reads it during its own
// construction.
const char* const referenceModeParameter = "softSafetyReferenceMode";

// Names the parameter behind a switch, so that rules can be written in terms of switches while
// listeners work with parameter ids. The mapping is not one to one, so a parameter id can't be
// turned back into a single switch. A new EnableSwitch value needs a case here, or its rules are
// tied to no parameter.
const char* enableSwitchParameter (Switch rule)
{
    switch (rule)
    {
        case Switch::peakWindow: return "isIxenMaxFilter";
        case Switch::pass1Filter: return "maxFilterEnableLimiter1Slot1";
        // This switch is itself a row that Switch::pass2 governs. The cutoff and slope knobs of
        // pass 2 therefore depend on two parameters, this one and enabledSimpleLimiter2Slot1.
        case Switch::pass2Filter: return "maxFilterEnableLimiter2Slot1";
        // Despite the word Simple in the id, this one parameter governs the pass 2 columns of all
        // four limiter types.
        case Switch::pass2: return "enabledSimpleLimiter2Slot1";
        case Switch::tone: return "tone";
        case Switch::safety: return "safety_enabled";
        // Two switches share this parameter, so a change of it can affect the rows of both. They
        // remain separate switches because the crest bias and exploit knobs are listed under
        // biasedCrest alone and can get a different verdict from the other soft output rows.
        case Switch::softOutput:
        case Switch::biasedCrest: return "outputLevelingEnabled";
    }

    return "";
}

// These ids are watched whether or not an enable rule uses them. The reference mode and
// outputLevelingEnabled play both parts: they are listed here and also count as enable rule
// parameters, so a handler must not treat the two groups as exclusive.
const juce::StringArray relayoutParameters { "globalNavButton", "pass2NavButton", "autoNavButton", "safetyNavButton",
                                            "attackReleaseScaleNew", "bgAnimationPaused", "softSafetyAlgorithm",
                                            referenceModeParameter, "outputLevelingEnabled" };

// The union of the relayout ids and the parameters behind the enable rules, without repeats: nine
// from the list above plus six new ones from the rules make 15. Call it only once this file's
// globals are constructed, because the first call copies relayoutParameters.
const juce::StringArray& watchedParameters()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    // The language guarantees that the initialiser runs once even if threads race to the first
    // call.
    static const juce::StringArray ids = []
    {
        auto all = relayoutParameters;
        // Going through the rows means that a rule for a further switch brings its parameter into
        // the watch list by itself. Many rows share a switch, and outputLevelingEnabled is already
        // in the copied list, so without the duplicate check an id would appear many times.
        for (const auto& row : enableRows)
            all.addIfNotAlreadyThere (enableSwitchParameter (row.rule));
        return all;
    }();
    return ids;
}

// Tells whether a change of this parameter can alter which rows are usable. Not every watched id
// does: "tone" gives true, while "softSafetyAlgorithm" is watched but gives false.
bool isEnableRuleParameter (const juce::String& id)
{
    // The reference mode is tested by itself because enableSwitchParameter returns it for no
    // switch, so the search through the rows would miss it.
    return id == referenceModeParameter
           || std::any_of (enableRows.begin(), enableRows.end(), [&id] (const EnableRow& row) { return id == enableSwitchParameter (row.rule); });
}

// Gives one verdict per row that has a rule, combining repeated rules with a logical AND. For
// example, maxFilterCutoffLimiter2Slot1 is listed under both pass2Filter and pass2: with pass 2 on
// and its low pass off, the first rule gives false, the second true, and the row ends up unusable.
// A row without any rule, such as the global threshold, is absent from the result, which says
// nothing about it.
std::vector<RowState> usableRows (const SwitchStates& switches)
{
    std::vector<RowState> rows;

    for (const auto& rule : enableRows)
    {
        // The pass2 flag adds a second condition to a rule. It matters most for the enhanced max
        // length and max hold knobs of pass 2: they have no rule under Switch::pass2, so the flag
        // alone makes them unusable when pass 2 is off, even with the peak window switch on.
        const auto allows = switches.isOn (rule.rule) && (! rule.pass2 || switches.pass2);
        const auto same = std::find_if (rows.begin(), rows.end(), [&rule] (const RowState& row)
        {
            // Both parts are needed, as an id can occur in more than one column. The ids are C
            // strings, so strcmp compares their text; comparing the pointers would depend on
            // whether equal literals share storage.
            return row.column == rule.column && std::strcmp (row.id, rule.id) == 0;
        });

        // The first rule for a row sets its verdict and later ones can only turn it off, so the
        // order of a row's rules does not affect the outcome. The push_back may move the elements
        // and invalidate the iterator, which is why it is used in the other branch only.
        if (same == rows.end())
            rows.push_back ({ rule.column, rule.id, allows });
        else
            same->usable = same->usable && allows;
    }

    // Each pair of column and id occurs once here, so a caller can apply the entries in turn
    // without a later one undoing an earlier one.
    return rows;
}
} // namespace ControlPanelRows
