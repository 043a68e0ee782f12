#pragma once

#include "presets/library/PresetInfo.h"

#include <vector>

// The rows of the preset browser's five tables, built from the listed presets and the browser's choice.
// Plain functions of their inputs, so a rebuild costs one pass over the list.
class PresetTableBuilder
{
public:
    struct Row
    {
        enum class Kind : juce::int32
        {
            Category = 0,
            Header = 1,
            Preset = 2,
            Reset = 3
        };

        Row() = default;
        explicit Row (const juce::String& text) : label (text) {}
        explicit Row (const PresetInfo& preset) : kind (Kind::Preset), info (preset) {}
        Row (Kind k, const juce::String& text) : kind (k), label (text) {}

        Kind kind = Kind::Header;
        juce::String label;
        PresetInfo info;
    };

    enum class SourceFilter : int
    {
        All = 0,
        Factory = 1,
        User = 2
    };

    struct Choice
    {
        juce::String masterCategory;
        juce::String subcategory;
        juce::String searchText;
        SourceFilter source = SourceFilter::All;
        // Upper-case group ids ticked in the category menu; empty means every category.
        juce::StringArray categoryFilters;
        juce::String resetLabel;
    };

    static std::vector<Row> masterCategoryRows();
    static std::vector<Row> subcategoryRows (const Choice& choice);
    static std::vector<Row> presetRows (const std::vector<PresetInfo>& catalog, const Choice& choice);
    // pass 1 or 2: the limiter groups of that stage, each followed by its presets.
    static std::vector<Row> passRows (const std::vector<PresetInfo>& catalog, int pass, const Choice& choice);

    // The subcategory picked when a master category is chosen: "FULL_STATE", "GRAPHS_FULL" or "COLOR".
    static juce::String defaultSubcategoryFor (const juce::String& masterCategory);
    // The ids of the category menu: the 17 limiter categories, then the two graph panels and "COLOR".
    static juce::StringArray categoryIdList();
    static bool passesCategoryFilter (const juce::String& groupId, const juce::StringArray& filters);
};
