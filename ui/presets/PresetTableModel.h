#pragma once

#include "ui/presets/PresetTableBuilder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The model of one browser table: row backgrounds, painted cells, the preset-name cells, and clicks,
// which it hands to the browser.
class PresetTableModel : public juce::TableListBoxModel
{
public:
    using TableRow = PresetTableBuilder::Row;

    // What a table asks of the browser it belongs to.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual const juce::String& getSelectedCategory() const noexcept = 0;
        virtual const juce::String& getSelectedSubcategory() const noexcept = 0;
        virtual bool areTableTextsBlanked() const noexcept = 0;
        virtual juce::String getDisplayNameForParameterGroup (const juce::String& groupId) const = 0;
        virtual juce::Font getCellFont() const = 0;
        // table: 1 categories .. 5 pass 2.
        virtual void cellClickedForTable (int table, int row) = 0;
        virtual void cellDoubleClickedForTable (int table, int row) = 0;
    };

    // table: 1 categories, 2 subcategories, 3 presets, 4 and 5 the limiter stages.
    PresetTableModel (Owner& owner, int table, const std::vector<TableRow>& rows);

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected, juce::Component* existing) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;

    // The text of a preset-name cell: the name, with the profile label and date when the table holds
    // another user preset of the same name.
    juce::String nameCellText (int rowNumber) const;

    // The shown text of a fixed row the tables name by id ("LIMITER", "LIMITER PASS 1", the Reset row's "Reset").
    static juce::String rowIdText (const juce::String& id);

private:
    bool isValid (int rowNumber) const noexcept { return rowNumber >= 0 && rowNumber < (int) rows.size(); }

    Owner& owner;
    const int table;
    const std::vector<TableRow>& rows;
};
