/*
 * Turns the preset catalog and the browser's current choice into the rows of its tables. The
 * functions keep no state of their own: the same catalog and choice give the same rows, so a table
 * is refreshed by building its rows again. The ids written here link the tables, since a master
 * category selects subcategory ids and a subcategory id is compared with each preset's
 * parameterGroup.
 */
#include "ui/presets/PresetTableBuilder.h"

#include "presets/library/PresetDirectoryManager.h"
#include "ui/locale/LocaleCase.h"

using Row = PresetTableBuilder::Row;

std::vector<Row> PresetTableBuilder::masterCategoryRows()
{
    return { { Row::Kind::Category, "LIMITER" }, { Row::Kind::Category, "GRAPHS" }, { Row::Kind::Category, "COLOR" } };
}

// An empty filter list lets every group through. Only the group id is upper-cased, so the filters
// themselves must be in capitals to match.
bool PresetTableBuilder::passesCategoryFilter (const juce::String& groupId, const juce::StringArray& filters)
{
    return filters.isEmpty() || filters.contains (groupId.toUpperCase());
}

std::vector<Row> PresetTableBuilder::subcategoryRows (const Choice& choice)
{
    juce::StringArray ids;

    if (choice.masterCategory == "LIMITER")
        for (const auto& id : PresetDirectoryManager::getAllCategories())
            ids.add (id);
    else if (choice.masterCategory == "GRAPHS")
        ids.addArray ({ "GRAPHS_FULL", "GRAPHS_SPLIT" });
    else if (choice.masterCategory == "COLOR")
        ids.add ("COLOR");

    std::vector<Row> rows;

    for (const auto& id : ids)
        if (passesCategoryFilter (id, choice.categoryFilters))
            rows.emplace_back (id);

    return rows;
}

std::vector<Row> PresetTableBuilder::presetRows (const std::vector<PresetInfo>& catalog, const Choice& choice)
{
    std::vector<Row> rows;

    // No subcategory gives an empty table, without even the reset row. One hidden by the category
    // filter still gets the reset row, but no presets.
    if (choice.subcategory.isEmpty())
        return rows;

    rows.reserve (64);
    rows.emplace_back (Row::Kind::Reset, choice.resetLabel);

    if (! passesCategoryFilter (choice.subcategory, choice.categoryFilters))
        return rows;

    // Both sides are upper-cased, so case does not matter in the search. Text made only of spaces
    // trims to nothing and filters nothing out.
    const auto key = LocaleCase::toUpper (choice.searchText.trim());

    for (const auto& info : catalog)
    {
        // Names beginning with '[' are never listed here, whatever the filters say.
        if (info.parameterGroup != choice.subcategory || info.name.startsWithChar ('['))
            continue;

        if ((choice.source == SourceFilter::Factory && ! info.isFactory) || (choice.source == SourceFilter::User && info.isFactory))
            continue;

        if (key.isNotEmpty() && ! LocaleCase::toUpper (info.name).contains (key))
            continue;

        rows.emplace_back (info);
    }

    return rows;
}

// Any pass other than 1 gives the second list. Presets are matched by category here, not by
// parameterGroup, and neither the source filter nor the search text applies.
std::vector<Row> PresetTableBuilder::passRows (const std::vector<PresetInfo>& catalog, int pass, const Choice& choice)
{
    static const juce::StringArray pass1 { "IXEN_PASS1_L1", "SIMPLE_L1", "STANDARD_L1", "ENHANCED_L1", "MULTIBAND_COLUMN" };
    static const juce::StringArray pass2 { "IXEN_PASS1_L2", "SIMPLE_L2", "STANDARD_L2", "ENHANCED_L2" };

    std::vector<Row> rows;
    rows.emplace_back (Row::Kind::Category, pass == 1 ? "LIMITER PASS 1" : "LIMITER PASS 2");

    for (const auto& group : pass == 1 ? pass1 : pass2)
    {
        if (! passesCategoryFilter (group, choice.categoryFilters))
            continue;

        // The group's heading is added before its presets are looked for, so a group without
        // presets still shows its heading.
        rows.emplace_back (group);

        for (const auto& info : catalog)
            if (info.category == group)
                rows.emplace_back (info);
    }

    return rows;
}

juce::String PresetTableBuilder::defaultSubcategoryFor (const juce::String& masterCategory)
{
    if (masterCategory == "LIMITER")
        return "FULL_STATE";
    if (masterCategory == "GRAPHS")
        return "GRAPHS_FULL";
    if (masterCategory == "COLOR")
        return "COLOR";
    // An unknown master category gives an empty id, for which presetRows() returns no rows.
    return {};
}

// The same ids in the same order as subcategoryRows() gives for the three master categories in
// turn, but unfiltered.
juce::StringArray PresetTableBuilder::categoryIdList()
{
    juce::StringArray ids;

    for (const auto& id : PresetDirectoryManager::getAllCategories())
        ids.add (id);

    ids.addArray ({ "GRAPHS_FULL", "GRAPHS_SPLIT", "COLOR" });
    return ids;
}
