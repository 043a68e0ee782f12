/*
 * Tests the functions that turn a preset catalog and a Choice into table rows, using catalogs made
 * in memory, so no file, panel or message queue is involved. The Choice carries the selected
 * categories, the search text, the source and the ticked filters, and each builder reads from it
 * what its table needs. Tests flatten the rows into a list of names and compare that, which checks
 * order as well as content.
 */
#include "ui/presets/PresetTableBuilder.h"

#include <gtest/gtest.h>

namespace
{
using Row = PresetTableBuilder::Row;
using Kind = Row::Kind;

// The category falls back to the group, and the two may be set apart to show which of them a table
// files by. The path is made up; nothing is read from it.
PresetInfo preset (const juce::String& name, const juce::String& group, bool factory, const juce::String& category = {})
{
    PresetInfo info;
    info.name = name;
    info.parameterGroup = group;
    info.category = category.isNotEmpty() ? category : group;
    info.isFactory = factory;
    info.filePath = "/lib/" + group + "/" + name + ".xml";
    return info;
}

// Stands for a group without presets and has no file path. The preset table must not list it.
PresetInfo placeholder (const juce::String& group)
{
    PresetInfo info;
    info.name = "[" + group + " - No Presets Available]";
    info.category = group;
    info.parameterGroup = group;
    return info;
}

// Preset rows take their text from the preset, whereas headings and the Reset row carry it in
// their label.
juce::StringArray names (const std::vector<Row>& rows)
{
    juce::StringArray result;

    for (const auto& row : rows)
        result.add (row.kind == Kind::Preset ? row.info.name : row.label);

    return result;
}

PresetTableBuilder::Choice limiterFullState()
{
    PresetTableBuilder::Choice choice;
    choice.masterCategory = "LIMITER";
    choice.subcategory = "FULL_STATE";
    choice.resetLabel = "Restore Factory Defaults";
    return choice;
}
} // namespace

TEST (PresetTableBuilder, AnEmptyLibraryGivesTheFixedRows)
{
    std::vector<PresetInfo> catalog;

    for (auto group : { "FULL_STATE", "IXEN_PASS1_L1", "SIMPLE_L1", "STANDARD_L1", "ENHANCED_L1", "MULTIBAND_COLUMN", "IXEN_PASS1_L2", "SIMPLE_L2",
                        "STANDARD_L2", "ENHANCED_L2" })
        catalog.push_back (placeholder (group));

    const auto choice = limiterFullState();
    EXPECT_EQ (names (PresetTableBuilder::masterCategoryRows()), juce::StringArray ("LIMITER", "GRAPHS", "COLOR"));
    const auto subcategories = PresetTableBuilder::subcategoryRows (choice);
    ASSERT_EQ (subcategories.size(), 17u);
    EXPECT_EQ (subcategories.front().label, "FULL_STATE");

    // The catalog holds a placeholder for FULL_STATE, yet only the Reset row comes out.
    const auto presets = PresetTableBuilder::presetRows (catalog, choice);
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets.front().kind, Kind::Reset);
    EXPECT_EQ (presets.front().label, "Restore Factory Defaults");

    // Both counts include the pass's own heading row, so 11 is that heading and ten more rows, and
    // 9 is the heading and eight more.
    EXPECT_EQ (PresetTableBuilder::passRows (catalog, 1, choice).size(), 11u);
    EXPECT_EQ (PresetTableBuilder::passRows (catalog, 2, choice).size(), 9u);
}

TEST (PresetTableBuilder, MasterCategoriesPickTheirSubcategories)
{
    struct Case
    {
        const char* master;
        juce::StringArray expected;
        const char* defaultSubcategory;
    };

    // The last two rows show that an unknown or empty master category gives no subcategories and
    // an empty default, not a fallback to LIMITER.
    const Case cases[] = {
        { "GRAPHS", { "GRAPHS_FULL", "GRAPHS_SPLIT" }, "GRAPHS_FULL" },
        { "COLOR", { "COLOR" }, "COLOR" },
        { "META", {}, "" },
        { "", {}, "" },
    };

    for (const auto& c : cases)
    {
        PresetTableBuilder::Choice choice;
        choice.masterCategory = c.master;
        EXPECT_EQ (names (PresetTableBuilder::subcategoryRows (choice)), c.expected) << c.master;
        EXPECT_EQ (PresetTableBuilder::defaultSubcategoryFor (c.master), c.defaultSubcategory) << c.master;
    }
}

TEST (PresetTableBuilder, SearchAndSourceNarrowOnlyThePresetTable)
{
    // The third preset has the search word only in its description, and the fourth has a group
    // that differs from its category. Both are there to be told apart by the cases below.
    const std::vector<PresetInfo> catalog = {
        preset ("Big ABC Room", "FULL_STATE", true), preset ("Quiet", "FULL_STATE", false),
        { [] { auto p = preset ("Other", "FULL_STATE", false); p.description = "abc"; return p; }() },
        preset ("Warm abc", "SIMPLE_L1", false, "ENHANCED_L1"),
    };

    struct Case
    {
        const char* search;
        PresetTableBuilder::SourceFilter source;
        juce::StringArray expected;
    };

    // The search is trimmed, ignores case and matches the text as one phrase within the name. "
    // abc " becomes "abc" and finds "Big ABC Room" but not "Other", while "room abc" finds nothing
    // as the words stand in the other order. The Reset row R passes every filter.
    const Case cases[] = {
        { "  abc ", PresetTableBuilder::SourceFilter::All, { "R", "Big ABC Room" } },
        { "   ", PresetTableBuilder::SourceFilter::All, { "R", "Big ABC Room", "Quiet", "Other" } },
        { "", PresetTableBuilder::SourceFilter::Factory, { "R", "Big ABC Room" } },
        { "", PresetTableBuilder::SourceFilter::User, { "R", "Quiet", "Other" } },
        { "abc room", PresetTableBuilder::SourceFilter::All, { "R", "Big ABC Room" } },
        { "room abc", PresetTableBuilder::SourceFilter::All, { "R" } },
    };

    for (const auto& c : cases)
    {
        auto choice = limiterFullState();
        choice.resetLabel = "R";
        choice.searchText = c.search;
        choice.source = c.source;
        EXPECT_EQ (names (PresetTableBuilder::presetRows (catalog, choice)), c.expected) << "[" << c.search << "] " << (int) c.source;

        // The stage tables keep every preset, filed under the preset's own category.
        const auto pass1 = names (PresetTableBuilder::passRows (catalog, 1, choice));
        // indexOf gives -1 for a missing name, which can never equal the heading's index plus 1,
        // so this also proves that the preset is in the table.
        EXPECT_EQ (pass1.indexOf ("Warm abc"), pass1.indexOf ("ENHANCED_L1") + 1);
    }

    auto choice = limiterFullState();
    choice.subcategory = "SIMPLE_L1";
    // The Reset row and "Warm abc": the preset table goes by the parameter group, SIMPLE_L1,
    // although the stage table files the same preset under ENHANCED_L1.
    EXPECT_EQ (names (PresetTableBuilder::presetRows (catalog, choice)).size(), 2);
}

TEST (PresetTableBuilder, TickedCategoriesFilterTheTablesTheyName)
{
    const std::vector<PresetInfo> catalog = { preset ("Full", "FULL_STATE", true), preset ("Simple", "SIMPLE_L1", true),
                                              preset ("Enhanced", "ENHANCED_L1", true), preset ("Two", "SIMPLE_L2", true) };
    auto choice = limiterFullState();
    choice.resetLabel = "R";
    choice.categoryFilters = { "SIMPLE_L1", "SIMPLE_L2" };

    EXPECT_EQ (names (PresetTableBuilder::subcategoryRows (choice)), juce::StringArray ("SIMPLE_L1", "SIMPLE_L2"));
    // FULL_STATE is still the chosen subcategory but is not ticked, so its preset "Full" is hidden
    // and only the Reset row stays.
    EXPECT_EQ (names (PresetTableBuilder::presetRows (catalog, choice)), juce::StringArray ("R"));
    choice.subcategory = "SIMPLE_L1";
    EXPECT_EQ (names (PresetTableBuilder::presetRows (catalog, choice)), juce::StringArray ("R", "Simple"));
    // The heading of ENHANCED_L1 goes along with its preset, so no empty section is left behind.
    EXPECT_EQ (names (PresetTableBuilder::passRows (catalog, 1, choice)), juce::StringArray ("LIMITER PASS 1", "SIMPLE_L1", "Simple"));
    EXPECT_EQ (names (PresetTableBuilder::passRows (catalog, 2, choice)), juce::StringArray ("LIMITER PASS 2", "SIMPLE_L2", "Two"));

    // An empty filter list means no filtering, not that nothing is shown.
    choice.categoryFilters.clear();
    EXPECT_EQ (PresetTableBuilder::subcategoryRows (choice).size(), 17u);
}

TEST (PresetTableBuilder, TheMenuListsTwentyCategories)
{
    const auto ids = PresetTableBuilder::categoryIdList();
    // Twenty is the 17 limiter subcategories, the two graph groups and COLOR. The check is fatal
    // because the lines below index up to 19.
    ASSERT_EQ (ids.size(), 20);
    EXPECT_EQ (ids[0], "FULL_STATE");
    EXPECT_EQ (ids[16], "ADAPT_IN");
    EXPECT_EQ (ids[19], "COLOR");
}
