/*
 * Builds the table of preset groups during static initialisation and answers lookups in it. Most
 * lists are literals, two are generated by loops, and the full-state list is merged from lists
 * defined before it. The table then copies the lists it names, so it has to be built last.
 * Everything is constant afterwards. Static initialisers in other source files must not read these
 * objects, because C++ does not fix the order between files.
 */
#include "presets/library/PresetParameterGroups.h"

#include <algorithm>
#include <stdexcept>

namespace PresetParameterGroups
{
namespace
{
// Gives 49 ids: one switch, then 4 families x 6 points x 2 values. Points count from 0 to 5, so
// the run starts "ixenPass1Point0Drive", "ixenPass1Point0Reduction" and ends with
// "enhancedPoint5Reduction". It uses literals only and so does not depend on another list being
// built.
IdList makeDriveReductionList()
{
    IdList ids { "useMathFunctions" };
    for (const char* family : { "ixenPass1", "simple", "standard", "enhanced" })
    {
        for (int point = 0; point < 6; ++point)
        {
            const auto stem = std::string (family) + "Point" + std::to_string (point);
            ids.push_back (stem + "Drive");
            ids.push_back (stem + "Reduction");
        }
    }
    return ids;
}

// Counts from 1, unlike the curve points: "nav1_button" to "nav11_button".
IdList makeNavigationList()
{
    IdList ids;
    for (int n = 1; n <= 11; ++n)
        ids.push_back ("nav" + std::to_string (n) + "_button");
    return ids;
}

// Reads lists that are defined further down, so it may only be called once all of them have been
// built. Calling it from an earlier definition would read vectors that are not constructed yet.
IdList makeFullStateList()
{
    IdList ids;
    // SOFT_LEGACY and SOFT_MVP2 need no entry, since SOFT_COLUMN holds each of their ids. The
    // adaptive input, crossfeed, PostDSPEQ, numbered navigation, waveform and window button lists
    // are not merged either, so adding an id to one of those does not add it to the full-state
    // list.
    for (const auto* list : { &IXEN_PASS1_L1, &IXEN_PASS1_L2, &SIMPLE_L1, &SIMPLE_L2, &STANDARD_L1, &STANDARD_L2,
                              &ENHANCED_L1, &ENHANCED_L2, &GLOBAL_COLUMN, &MULTIBAND_COLUMN, &SOFT_COLUMN,
                              &SAFETY_COLUMN, &METER_CONTAINER, &DRIVE_REDUCTION })
        ids.insert (ids.end(), list->begin(), list->end());

    // None of the merged lists contains these ids. pass2NavButton, autoNavButton and
    // safetyNavButton are the ones PresetLoader sets after a group load.
    for (const char* id : { "globalNavButton", "pass2NavButton", "autoNavButton", "safetyNavButton",
                            "mobile_mood_smooth", "mobile_mood_balanced", "mobile_mood_aggressive" })
        ids.emplace_back (id);

    // std::unique drops only equal neighbours, so the sort has to come first. For example,
    // enabledSimpleLimiter2Slot1 arrives five times, from the four second-stage lists and
    // MULTIBAND_COLUMN, and is left once.
    std::sort (ids.begin(), ids.end());
    ids.erase (std::unique (ids.begin(), ids.end()), ids.end());
    return ids;
}
} // namespace

// Definition order is initialisation order: the named lists, then the full-state list, then the table.
const IdList IXEN_PASS1_L1 { "typeLimiter1Slot1", "attackLimiter1Slot1", "releaseLimiter1Slot1", "lookaheadLimiter1Slot1",
                             "maxFilterCutoffLimiter1Slot1", "maxFilterSlopeLimiter1Slot1", "maxFilterEnableLimiter1Slot1" };

// Holds the seven first-stage settings under their Limiter2 ids, plus a threshold and an enable
// switch. The other families' second-stage lists grow by the same two settings. Each has its own
// threshold id, but enabledSimpleLimiter2Slot1 is one switch shared by all four families, whatever
// its name suggests.
const IdList IXEN_PASS1_L2 { "typeLimiter2Slot1", "attackLimiter2Slot1", "releaseLimiter2Slot1", "lookaheadLimiter2Slot1",
                             "maxFilterCutoffLimiter2Slot1", "maxFilterSlopeLimiter2Slot1", "maxFilterEnableLimiter2Slot1",
                             "thresholdLimiter2Slot1", "enabledSimpleLimiter2Slot1" };

// typeLimiter1Slot1 stands in the first-stage list of each family, so a preset of any of them
// carries the type selector. PresetLoader can then set it to the family's own index after the
// load.
const IdList SIMPLE_L1 { "typeLimiter1Slot1", "attackSimpleLimiter1Slot1", "releaseSimpleLimiter1Slot1",
                         "lookaheadSimpleLimiter1Slot1", "kneeWidthSimpleLimiter1Slot1" };

const IdList SIMPLE_L2 { "typeLimiter2Slot1", "attackSimpleLimiter2Slot1", "releaseSimpleLimiter2Slot1",
                         "lookaheadSimpleLimiter2Slot1", "kneeWidthSimpleLimiter2Slot1", "thresholdSimpleLimiter2Slot1",
                         "enabledSimpleLimiter2Slot1" };

// These ids end in L1S1 instead of Limiter1Slot1. Only the type id, shared with the other
// families, keeps the longer form, so ids cannot be formed by swapping the family name alone.
const IdList STANDARD_L1 { "typeLimiter1Slot1", "standardLookaheadL1S1", "standardAttackL1S1", "standardReleaseL1S1",
                           "standardSmoothAmountL1S1", "standardAutoEnvTransL1S1", "standardAutoEnvEnabledL1S1",
                           "standardAutoReleaseEnabledL1S1", "standardAutoEnvModeL1S1" };

const IdList STANDARD_L2 { "typeLimiter2Slot1", "standardThresholdL2S1", "standardLookaheadL2S1", "standardAttackL2S1",
                           "standardReleaseL2S1", "standardSmoothAmountL2S1", "standardAutoEnvTransL2S1",
                           "standardAutoEnvEnabledL2S1", "standardAutoReleaseEnabledL2S1", "standardAutoEnvModeL2S1",
                           "enabledSimpleLimiter2Slot1" };

const IdList ENHANCED_L1 { "typeLimiter1Slot1", "enhancedLookaheadL1S1", "enhancedAttackL1S1", "enhancedReleaseL1S1",
                           "enhancedRunningAvgSizeL1S1", "enhancedRunningAvgWeightL1S1", "enhancedMaxFilterLengthL1S1",
                           "enhancedMaxFilterHoldL1S1" };

const IdList ENHANCED_L2 { "typeLimiter2Slot1", "enhancedThresholdL2S1", "enhancedLookaheadL2S1", "enhancedAttackL2S1",
                           "enhancedReleaseL2S1", "enhancedRunningAvgSizeL2S1", "enhancedRunningAvgWeightL2S1",
                           "enhancedMaxFilterLengthL2S1", "enhancedMaxFilterHoldL2S1", "enabledSimpleLimiter2Slot1" };

const IdList GLOBAL_COLUMN { "ch_link", "threshold", "ixenMaxFilterBufferLength", "ixenMaxFilterHoldSamples",
                             "isIxenMaxFilter", "buff_defense" };

// The last four ids are shared: safety_enabled with SAFETY_COLUMN, outputLevelingEnabled with the
// soft lists, enabledSimpleLimiter2Slot1 with the second-stage lists and useMathFunctions with
// DRIVE_REDUCTION. A multiband preset therefore carries switches that those groups carry too.
const IdList MULTIBAND_COLUMN { "tone", "tone_balance", "frequency_response", "reconstruction_freq_power",
                                "freq_attack_scale", "freq_release_scale", "reconstruction_method", "driveReductionScale",
                                "safety_enabled", "outputLevelingEnabled", "enabledSimpleLimiter2Slot1", "useMathFunctions" };

// This is the union of SOFT_LEGACY with 8 ids and SOFT_MVP2 with 13. They share
// softSafetyAlgorithm and outputLevelingEnabled, which leaves 19. An id added to either of them
// has to be added here as well, or the full-state list will lack it.
const IdList SOFT_COLUMN { "outputLevelingEnabled", "outputBlockSize", "outputOverlap", "outputPeakSmoother",
                           "outputRmsSmoother", "softSafetyPeakSmootherMVP2", "softSafetyRmsSmootherMVP2",
                           "softSafetyLimiterReleaseMVP2", "outputLimiterRelease", "outMaxGainDb", "outMinGainDb",
                           "outCrestComp", "softSafetyAlgorithm", "softSafetyReferenceMode", "softSafetyDeadband",
                           "softSafetyHoldMs", "softSafetyLookaheadMs", "softSafetyCrestBias", "softSafetyExploitAmount" };

const IdList SOFT_LEGACY { "softSafetyAlgorithm", "outputLevelingEnabled", "outputPeakSmoother", "outputRmsSmoother",
                           "outputLimiterRelease", "outMaxGainDb", "outMinGainDb", "outCrestComp" };

const IdList SOFT_MVP2 { "softSafetyAlgorithm", "outputLevelingEnabled", "outputBlockSize", "outputOverlap",
                         "softSafetyPeakSmootherMVP2", "softSafetyRmsSmootherMVP2", "softSafetyLimiterReleaseMVP2",
                         "softSafetyReferenceMode", "softSafetyDeadband", "softSafetyHoldMs", "softSafetyLookaheadMs",
                         "softSafetyCrestBias", "softSafetyExploitAmount" };

const IdList SAFETY_COLUMN { "safety_enabled", "safety_attack", "safety_release", "safety_knee" };

const IdList METER_CONTAINER { "input", "output", "drive" };

const IdList DRIVE_REDUCTION = makeDriveReductionList();

// The table knows this list as "ADAPT_IN", not by the constant's name. Its leveling ids resemble
// the output ones but are separate parameters: inMaxGainDb here, outMaxGainDb in SOFT_COLUMN.
const IdList ADAPT_GAIN_IN_PARAMS { "inputLevelingEnabled", "inputBlockSize", "inputOverlap", "inputPeakSmoother",
                                    "inputRmsSmoother", "inputLimiterRelease", "inMaxGainDb", "inMinGainDb", "inCrestComp",
                                    "adaptTargetPercent", "adaptEvalIntervalMs", "adaptRampRateDbSec", "adaptVelocityFloor",
                                    "adaptMaxDriveDb", "peakAdaptThreshold", "adaptPeakGateMode", "adaptBaselineMs",
                                    "adaptShortWindowMs", "adaptIntegratedWindowMs", "adaptLongWindowMs",
                                    "adaptAccelThreshold", "adaptGrEngagementEvals", "adaptGrEngagementDb",
                                    "adaptWeightA1Momentary", "adaptWeightBRms", "adaptWeightBMomentary", "adaptWeightCRms",
                                    "adaptWeightCMomentary", "adaptShadowAnalysisMode" };

// Parameter ids are matched with their case, so the capitals in cf_Regulate and
// cf_targetSampleRate count. Only group ids may be given in either case.
const IdList CROSSFEED_PARAMS { "cf_enabled", "cf_insertion_point", "cf_cutoff", "cf_highshelf", "cf_feedback_param_db",
                                "cf_boost_db", "cf_enable_fc", "cf_approach", "cf_focus", "cf_width", "cf_input",
                                "cf_output", "cf_wetdry", "cf_bypass", "cf_Regulate", "cf_peak_smoother",
                                "cf_rms_smoother", "cf_limiter_release", "cf_targetSampleRate", "cf_legacyWarping" };

const IdList POSTDSPEQ_PARAMS { "postdsp_enabled", "postdsp_gain_db", "postdsp_wet_dry", "postdsp_fir_size",
                                "postdsp_use_sos_filters", "postdsp_fir_linear_phase", "postdsp_sos_oversample",
                                "postdsp_sos_freq_spacing" };

const IdList NAVIGATION_PARAMS = makeNavigationList();

const IdList WAVEFORM_PARAMS { "waveform_y_range", "waveformInputRaw", "waveformOutput", "waveformGainReduction", "waveformON" };

const IdList WINDOW_BUTTON_PARAMS { "vectorscope_button", "polarSample_button", "polarLevel_button", "fft_button" };

const IdList FULL_STATE_PARAMS = makeFullStateList();

// Four entries have no ids: META_PRESET, GRAPHS_FULL, GRAPHS_SPLIT and COLOR. PresetSaver and
// PresetResave send graphs and colours down their own routes before they ask for ids, while
// META_PRESET takes the parameter route and ends there as noParametersForGroup. The map is
// unordered, so walking it gives no usable display order.
const std::unordered_map<std::string, PresetGroupInfo> PRESET_GROUPS {
    { "FULL_STATE", { "Full State", "Complete plugin state with all parameters", FULL_STATE_PARAMS } },
    { "IXEN_PASS1_L1", { "Ixen pass 1 Pass 1", "IXEN Pass 1 first stage parameters", IXEN_PASS1_L1 } },
    { "IXEN_PASS1_L2", { "Ixen pass 1 Pass 2", "IXEN Pass 1 second stage parameters", IXEN_PASS1_L2 } },
    { "SIMPLE_L1", { "Simple pass 1", "Simple limiter first stage parameters", SIMPLE_L1 } },
    { "SIMPLE_L2", { "Simple pass 2", "Simple limiter second stage parameters", SIMPLE_L2 } },
    { "STANDARD_L1", { "Standard pass 1", "Standard limiter first stage parameters", STANDARD_L1 } },
    { "STANDARD_L2", { "Standard pass 2", "Standard limiter second stage parameters", STANDARD_L2 } },
    { "ENHANCED_L1", { "Enhanced pass 1", "Enhanced limiter first stage parameters", ENHANCED_L1 } },
    { "ENHANCED_L2", { "Enhanced pass 2", "Enhanced limiter second stage parameters", ENHANCED_L2 } },
    { "GLOBAL_COLUMN", { "Global Column", "Global parameters", GLOBAL_COLUMN } },
    { "MULTIBAND_COLUMN", { "Multiband Column", "Multiband processing parameters", MULTIBAND_COLUMN } },
    { "SAFETY_COLUMN", { "Safety Column", "Safety limiter parameters", SAFETY_COLUMN } },
    { "SOFT_COLUMN", { "Soft Column", "Output leveling and processing parameters (all algorithms)", SOFT_COLUMN } },
    { "SOFT_LEGACY", { "Soft Safety Legacy", "Legacy soft safety algorithm parameters", SOFT_LEGACY } },
    { "SOFT_MVP2", { "Soft Safety MVP2", "MVP2 soft safety algorithm parameters", SOFT_MVP2 } },
    { "METER_CONTAINER", { "METER_CONTAINER", "Input/output gain controls", METER_CONTAINER } },
    { "DRIVE_REDUCTION", { "Drive Reduction Editor", "Drive reduction curve settings", DRIVE_REDUCTION } },
    { "ADAPT_IN", { "Adaptive Input", "Adaptive input gain parameters (input leveling, adaptive drive, servo)", ADAPT_GAIN_IN_PARAMS } },
    { "MACRO_PRESET", { "Macro Preset", "Macro knob curve assignments and positions",
                        { "macro_enabled", "macro_knob_0", "macro_knob_1", "macro_knob_2", "macro_knob_3", "macro_bipolar_0",
                          "macro_bipolar_1", "macro_bipolar_2", "macro_bipolar_3", "macro_toggle_1", "macro_toggle_2" } } },
    { "META_PRESET", { "Meta Preset", "Combined full preset + macro preset snapshot", {} } },
    { "CROSSFEED", { "CROSSFEED", "Crossfeed spatial processing parameters", CROSSFEED_PARAMS } },
    { "POSTDSPEQ", { "PostDSPEQ", "PostDSPEQ parameters and correction curve state", POSTDSPEQ_PARAMS } },
    { "GRAPHS_FULL", { "Graphs Full", "Graph panel layout for the wide (main workspace) graph panel", {} } },
    { "GRAPHS_SPLIT", { "Graphs Split", "Graph panel layout for the SPLIT right-column graph panel", {} } },
    { "COLOR", { "Color Theme", "Colour theme (ThemeSeeds) preset shared by every product", {} } },
};

// Returns a copy, id list included. Upper-casing lets the lower-case key "simple_l1" from
// PresetResave find "SIMPLE_L1". Because of the fallback, an empty id list means a known group
// without parameters, not an unknown id.
PresetGroupInfo PresetParameterGroupManager::getParameterGroup (const juce::String& groupId)
{
    if (const auto found = PRESET_GROUPS.find (groupId.toUpperCase().toStdString()); found != PRESET_GROUPS.end())
        return found->second;

    if (const auto fullState = PRESET_GROUPS.find ("FULL_STATE"); fullState != PRESET_GROUPS.end())
        return fullState->second;

    // Reached only if the table has lost its "FULL_STATE" entry.
    throw std::runtime_error ("Preset group not found: " + groupId.toStdString());
}
} // namespace PresetParameterGroups
