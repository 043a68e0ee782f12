/*
 * Pins the preset parameter tables: their sizes, order and leading ids, the lookup of a group by
 * id, and the match between the listed ids and the parameters the processor really has. The tables
 * are compared with literal numbers, so adding or removing an id means changing the counts here as
 * well. The last test builds a processor and holds its parameter ids against the tables, with
 * idsWithoutParameter naming the exceptions. Lookups go through PresetParameterGroupManager, the
 * lists themselves are read directly.
 */
#include "processor/IXENLimiterAudioProcessor.h"
#include "presets/library/PresetParameterGroups.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace PresetParameterGroups;

// Goes through the lookup, so it depends on MACRO_PRESET being found: an unknown id would yield
// the full state list instead, and all of its ids would then count as having no parameter.
std::vector<std::string> macroIds()
{
    return PresetParameterGroupManager::getParameterGroup ("MACRO_PRESET").parameterIds;
}

// Ids the tables carry on purpose although no parameter has them.
std::set<std::string> idsWithoutParameter()
{
    // Of the navigation ids only these three are excepted. nav1_button, for example, is not in the
    // set and must therefore exist in the processor.
    std::set<std::string> ids { "mobile_mood_smooth", "mobile_mood_balanced", "mobile_mood_aggressive", "nav9_button", "nav10_button", "nav11_button" };
    for (const auto* list : { &CROSSFEED_PARAMS, &POSTDSPEQ_PARAMS, &WINDOW_BUTTON_PARAMS })
        ids.insert (list->begin(), list->end());
    for (const auto& id : macroIds())
        ids.insert (id);
    return ids;
}

TEST (PresetParameterGroups, FullStateListIsSortedWithoutDuplicates)
{
    EXPECT_EQ (FULL_STATE_PARAMS.size(), 153u);
    // is_sorted accepts equal neighbours, so it cannot find duplicates; the set in the next check
    // does, since it would shrink below 153.
    EXPECT_TRUE (std::is_sorted (FULL_STATE_PARAMS.begin(), FULL_STATE_PARAMS.end()));
    EXPECT_EQ (std::set<std::string> (FULL_STATE_PARAMS.begin(), FULL_STATE_PARAMS.end()).size(), 153u);
    EXPECT_EQ (FULL_STATE_PARAMS.front(), "attackLimiter1Slot1");
    EXPECT_EQ (FULL_STATE_PARAMS.back(), "useMathFunctions");

    // Yields the index of an id, or the size of the list if the id is missing. An id that is not
    // listed thus gives 153, which the loops below use as their test for absence and presence.
    const auto position = [] (const char* id) { return std::find (FULL_STATE_PARAMS.begin(), FULL_STATE_PARAMS.end(), id) - FULL_STATE_PARAMS.begin(); };
    // These pairs fix the order as plain byte order. A prefix comes first, as "output" before
    // "outputBlockSize", and a capital letter sorts before an underscore, as in "safetyNavButton"
    // before "safety_attack". Sorting without regard to case would turn the second pair round.
    EXPECT_LT (position ("output"), position ("outputBlockSize"));
    EXPECT_LT (position ("safetyNavButton"), position ("safety_attack"));
    EXPECT_LT (position ("tone"), position ("tone_balance"));
    // The adaptive input ids are kept out of a full state, so each of them must be reported as not
    // found.
    for (const auto& id : ADAPT_GAIN_IN_PARAMS)
        EXPECT_EQ (position (id.c_str()), (long) FULL_STATE_PARAMS.size()) << id;
    // Whatever a column or stage list holds must also be part of the full state, otherwise a full
    // state preset would leave out a setting that the smaller preset stores.
    for (const auto* list : { &IXEN_PASS1_L1, &IXEN_PASS1_L2, &SIMPLE_L1, &SIMPLE_L2, &STANDARD_L1, &STANDARD_L2, &ENHANCED_L1,
                              &ENHANCED_L2, &GLOBAL_COLUMN, &MULTIBAND_COLUMN, &SOFT_COLUMN, &SAFETY_COLUMN, &METER_CONTAINER, &DRIVE_REDUCTION })
        for (const auto& id : *list)
            EXPECT_LT (position (id.c_str()), (long) FULL_STATE_PARAMS.size()) << id;
}

TEST (PresetParameterGroups, ListsHaveTheirSizesAndLeadingIds)
{
    // Each entry gives the list, its expected size and its first id. The lists are held by
    // pointer, so the tables themselves are looked at and not copies.
    const std::tuple<const IdList*, size_t, const char*> lists[] = {
        { &IXEN_PASS1_L1, 7, "typeLimiter1Slot1" }, { &IXEN_PASS1_L2, 9, "typeLimiter2Slot1" },
        { &SIMPLE_L1, 5, "typeLimiter1Slot1" },     { &SIMPLE_L2, 7, "typeLimiter2Slot1" },
        { &STANDARD_L1, 9, "typeLimiter1Slot1" },   { &STANDARD_L2, 11, "typeLimiter2Slot1" },
        { &ENHANCED_L1, 8, "typeLimiter1Slot1" },   { &ENHANCED_L2, 10, "typeLimiter2Slot1" },
        { &GLOBAL_COLUMN, 6, "ch_link" },           { &MULTIBAND_COLUMN, 12, "tone" },
        { &SOFT_COLUMN, 19, "outputLevelingEnabled" }, { &SOFT_LEGACY, 8, "softSafetyAlgorithm" },
        { &SOFT_MVP2, 13, "softSafetyAlgorithm" },  { &SAFETY_COLUMN, 4, "safety_enabled" },
        { &METER_CONTAINER, 3, "input" },           { &DRIVE_REDUCTION, 49, "useMathFunctions" },
        { &ADAPT_GAIN_IN_PARAMS, 29, "inputLevelingEnabled" }, { &CROSSFEED_PARAMS, 20, "cf_enabled" },
        { &POSTDSPEQ_PARAMS, 8, "postdsp_enabled" }, { &NAVIGATION_PARAMS, 11, "nav1_button" },
        { &WAVEFORM_PARAMS, 5, "waveform_y_range" }, { &WINDOW_BUTTON_PARAMS, 4, "vectorscope_button" },
    };
    for (const auto& [list, size, first] : lists)
    {
        EXPECT_EQ (list->size(), size) << first;
        EXPECT_EQ (list->front(), first);
    }
    // Front and back say nothing about the middle, so a few inner positions are pinned too. In
    // DRIVE_REDUCTION the drive of a point comes directly before its reduction, after the one
    // leading switch.
    EXPECT_EQ (SOFT_COLUMN[12], "softSafetyAlgorithm");
    EXPECT_EQ (DRIVE_REDUCTION[1], "ixenPass1Point0Drive");
    EXPECT_EQ (DRIVE_REDUCTION[2], "ixenPass1Point0Reduction");
    EXPECT_EQ (DRIVE_REDUCTION.back(), "enhancedPoint5Reduction");
    EXPECT_EQ (NAVIGATION_PARAMS.back(), "nav11_button");
}

// Display name and count are checked together because the fallback can only be told from a real
// group by both: "Full State" with 153 ids means that the id was not found, unless it was the full
// state id itself.
struct GroupLookupCase
{
    const char* label;
    juce::String groupId;
    std::string displayName;
    size_t parameterCount;
};

class PresetParameterGroupsLookup : public ::testing::TestWithParam<GroupLookupCase> {};

TEST_P (PresetParameterGroupsLookup, AnyCaseFindsTheGroupAndUnknownIdsFallBackToFullState)
{
    const auto group = PresetParameterGroupManager::getParameterGroup (GetParam().groupId);
    EXPECT_EQ (group.displayName, GetParam().displayName);
    EXPECT_EQ (group.parameterIds.size(), GetParam().parameterCount);
}

// Case is ignored, but blanks are not trimmed: "SOFT_COLUMN " with its trailing blank ends at the
// full state. Groups with 0 ids, such as META_PRESET, are known groups with a name of their own
// and must not fall back because their list is empty.
INSTANTIATE_TEST_SUITE_P (Ids, PresetParameterGroupsLookup,
                          ::testing::Values (GroupLookupCase { "lower_full_state", "full_state", "Full State", 153 },
                                             GroupLookupCase { "mixed_full_state", "Full_State", "Full State", 153 },
                                             GroupLookupCase { "lower_stage", "ixen_pass1_l1", "Ixen pass 1 Pass 1", 7 },
                                             GroupLookupCase { "empty", "", "Full State", 153 },
                                             GroupLookupCase { "mood", "MOOD_PRESET", "Full State", 153 },
                                             GroupLookupCase { "eq_full", "EQ_FULL", "Full State", 153 },
                                             GroupLookupCase { "trailing_blank", "SOFT_COLUMN ", "Full State", 153 },
                                             GroupLookupCase { "meta", "META_PRESET", "Meta Preset", 0 },
                                             GroupLookupCase { "graphs_full", "GRAPHS_FULL", "Graphs Full", 0 },
                                             GroupLookupCase { "graphs_split", "graphs_split", "Graphs Split", 0 },
                                             GroupLookupCase { "color", "COLOR", "Color Theme", 0 },
                                             GroupLookupCase { "macro", "MACRO_PRESET", "Macro Preset", 11 },
                                             GroupLookupCase { "adaptive_input", "ADAPT_IN", "Adaptive Input", 29 },
                                             GroupLookupCase { "meter", "meter_container", "METER_CONTAINER", 3 }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

// Clearing the returned ids must not reach the shared table. After copy.parameterIds is emptied, a
// second lookup of SIMPLE_L1 still has to give 5 ids.
TEST (PresetParameterGroups, TheTableHasTwentyFiveGroupsAndCopiesAreIndependent)
{
    EXPECT_EQ (PRESET_GROUPS.size(), 25u);
    auto copy = PresetParameterGroupManager::getParameterGroup ("SIMPLE_L1");
    copy.parameterIds.clear();
    EXPECT_EQ (PresetParameterGroupManager::getParameterGroup ("SIMPLE_L1").parameterIds.size(), 5u);
}

TEST (PresetParameterGroups, EveryListedIdIsAParameterOfTheProcessorUnlessMarkedOtherwise)
{
    const IXENLimiterAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops here with one clear message; otherwise the loops below would report nearly every
    // listed id on its own.
    ASSERT_FALSE (parameters.isEmpty()) << "the processor has no parameters";

    std::set<std::string> layout;
    // Parameters without an id cannot be matched with the tables and are passed over.
    for (auto* parameter : parameters)
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            layout.insert (withId->paramID.toStdString());

    const auto absent = idsWithoutParameter();
    // The two sides must differ, so an id has to be either a parameter or a marked exception, but
    // not both. For nav1_button that is true against false, for nav9_button false against true. If
    // an excepted id later becomes a parameter, this fails until the id is taken out of
    // idsWithoutParameter.
    for (const auto& [group, info] : PRESET_GROUPS)
        for (const auto& id : info.parameterIds)
            EXPECT_NE (layout.count (id) > 0, absent.count (id) > 0) << group << ": " << id;
    for (const auto* list : { &ADAPT_GAIN_IN_PARAMS, &NAVIGATION_PARAMS, &WAVEFORM_PARAMS, &WINDOW_BUTTON_PARAMS })
        for (const auto& id : *list)
            EXPECT_NE (layout.count (id) > 0, absent.count (id) > 0) << id;
}
} // namespace
