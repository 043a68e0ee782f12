#pragma once

#include "ui/presets/PresetPanel.h"

// The model of one browser table: row backgrounds, painted cells, the preset-name cells, and clicks,
// which it hands to the browser.
class PresetPanel::PresetTableModel : public juce::TableListBoxModel
{
public:
    // table: 1 categories, 2 subcategories, 3 presets, 4 and 5 the limiter stages.
    PresetTableModel (PresetPanel& owner, int table, const std::vector<TableRow>& rows);

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected, juce::Component* existing) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;

    // The text of a preset-name cell: the name, with the profile label and date when the table holds
    // another user preset of the same name.
    juce::String nameCellText (int rowNumber) const;

private:
    bool isValid (int rowNumber) const noexcept { return rowNumber >= 0 && rowNumber < (int) rows.size(); }

    PresetPanel& owner;
    const int table;
    const std::vector<TableRow>& rows;
};
