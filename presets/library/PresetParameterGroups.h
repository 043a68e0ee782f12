#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <unordered_map>
#include <vector>

// The fixed table of preset kinds: for every preset group id its English name, a description and the
// ordered parameter ids a preset of that group carries. Lists may name ids that are not parameters of
// the tree; every reader skips those.
namespace PresetParameterGroups
{
using IdList = std::vector<std::string>;

struct PresetGroupInfo
{
    std::string displayName;
    std::string description;
    IdList parameterIds;
};

extern const IdList IXEN_PASS1_L1;
extern const IdList IXEN_PASS1_L2;
extern const IdList SIMPLE_L1;
extern const IdList SIMPLE_L2;
extern const IdList STANDARD_L1;
extern const IdList STANDARD_L2;
extern const IdList ENHANCED_L1;
extern const IdList ENHANCED_L2;
extern const IdList GLOBAL_COLUMN;
extern const IdList MULTIBAND_COLUMN;
extern const IdList SOFT_COLUMN;
extern const IdList SOFT_LEGACY;
extern const IdList SOFT_MVP2;
extern const IdList SAFETY_COLUMN;
extern const IdList METER_CONTAINER;
extern const IdList DRIVE_REDUCTION;
extern const IdList ADAPT_GAIN_IN_PARAMS;
extern const IdList CROSSFEED_PARAMS;
extern const IdList POSTDSPEQ_PARAMS;
extern const IdList NAVIGATION_PARAMS;
extern const IdList WAVEFORM_PARAMS;
extern const IdList WINDOW_BUTTON_PARAMS;

// The stage, column, meter and curve lists plus the navigation and mood ids, sorted by byte value
// without duplicates.
extern const IdList FULL_STATE_PARAMS;

// Keyed by the upper-case group id.
extern const std::unordered_map<std::string, PresetGroupInfo> PRESET_GROUPS;

struct PresetParameterGroupManager
{
    // Case-insensitive; an id the table does not hold answers with the "FULL_STATE" entry.
    static PresetGroupInfo getParameterGroup (const juce::String& groupId);
};
} // namespace PresetParameterGroups
