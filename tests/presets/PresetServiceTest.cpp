/*
 * Covers the small helpers that other preset code builds on: turning group ids into their
 * canonical form, finding the twin of a stage, writing one parameter as an XML attribute, and
 * reading the meter locks and the factory drive mode. The id checks are a plain table without a
 * processor. The others use the library fixture, set plain values on its parameters and look at
 * the text or the answer that follows.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetService.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
struct CanonicalCase
{
    const char* label;
    juce::String groupId;
    juce::String canonical;
    // Empty for a group that has no second stage.
    juce::String twin;
};

class PresetServiceCanonicalIds : public ::testing::TestWithParam<CanonicalCase> {};

// The twin is looked up from the expected canonical id, not from the result of the first call, so
// each function fails on its own account.
TEST_P (PresetServiceCanonicalIds, AliasesAreExactAndEverythingElseIsUpperCased)
{
    EXPECT_EQ (PresetService::toCanonicalGroupId (GetParam().groupId), GetParam().canonical);
    EXPECT_EQ (PresetService::twinGroupFor (GetParam().canonical), GetParam().twin);
}

// Short names are recognised only in their exact spelling. "global" becomes GLOBAL_COLUMN, but
// "Global" misses the alias and is merely put in upper case, giving GLOBAL.
INSTANTIATE_TEST_SUITE_P (Ids, PresetServiceCanonicalIds,
                          ::testing::Values (CanonicalCase { "stage_alias", "ixen_pass1_l1", "IXEN_PASS1_L1", "IXEN_PASS1_L2" },
                                             CanonicalCase { "stage_capital_l", "simple_L1", "SIMPLE_L1", "SIMPLE_L2" },
                                             CanonicalCase { "stage_two", "enhanced_l2", "ENHANCED_L2", "ENHANCED_L1" },
                                             CanonicalCase { "short_alias", "global", "GLOBAL_COLUMN", "" },
                                             CanonicalCase { "short_alias_capital", "Global", "GLOBAL", "" },
                                             CanonicalCase { "multiband", "multiband", "MULTIBAND_COLUMN", "" },
                                             CanonicalCase { "safety", "safety", "SAFETY_COLUMN", "" },
                                             CanonicalCase { "soft_column", "soft_column", "SOFT_COLUMN", "" },
                                             CanonicalCase { "meter", "meter_container", "METER_CONTAINER", "" },
                                             CanonicalCase { "curves", "drive_reduction", "DRIVE_REDUCTION", "" },
                                             CanonicalCase { "postdspeq_any_case", "PostDspEq", "POSTDSPEQ", "" },
                                             CanonicalCase { "graphs", "graphs_split", "GRAPHS_SPLIT", "" }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

class PresetServiceTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    juce::String written (const juce::String& id)
    {
        juce::XmlElement element ("E");
        PresetService::saveParameterToXml (&parameter (id), id, &element);
        return element.getStringAttribute (id, "<none>");
    }
};

TEST_F (PresetServiceTest, ValuesAreWrittenAsTheirKindReadsThem)
{
    // The text depends on the kind of parameter: tone gives a bare "1" or "0", drive keeps a
    // decimal even for a whole number, as in "3.0", and a block size or limiter type has none.
    setPlain ("tone", 1.0f);
    EXPECT_EQ (written ("tone"), "1");
    setPlain ("tone", 0.0f);
    EXPECT_EQ (written ("tone"), "0");

    setPlain ("drive", 3.0f);
    EXPECT_EQ (written ("drive"), "3.0");
    setPlain ("drive", 2.5f);
    EXPECT_EQ (written ("drive"), "2.5");

    setPlain ("outputBlockSize", 512.0f);
    EXPECT_EQ (written ("outputBlockSize"), "512");

    setPlain ("typeLimiter2Slot1", 3.0f);
    EXPECT_EQ (written ("typeLimiter2Slot1"), "3");

    // Without an element there is nothing to compare; the call only has to return without
    // crashing.
    PresetService::saveParameterToXml (&parameter ("drive"), "drive", nullptr);
}

TEST_F (PresetServiceTest, MeterLocksAndFactoryDriveMode)
{
    EXPECT_FALSE (PresetService::isMeterParameterLockedForPresetLoad ("output", tree()));
    // The lock for "output" is the parameter with "_lock" added. It covers that one meter
    // parameter, not the lock itself and not unrelated parameters such as the threshold.
    setPlain ("output_lock", 1.0f);
    EXPECT_TRUE (PresetService::isMeterParameterLockedForPresetLoad ("output", tree()));
    EXPECT_FALSE (PresetService::isMeterParameterLockedForPresetLoad ("output_lock", tree()));
    EXPECT_FALSE (PresetService::isMeterParameterLockedForPresetLoad ("threshold", tree()));

    EXPECT_EQ (PresetService::getFactoryDriveMode (tree()), 1);
    setPlain ("factory_drive_mode", 2.0f);
    EXPECT_EQ (PresetService::getFactoryDriveMode (tree()), 2);
}
} // namespace
