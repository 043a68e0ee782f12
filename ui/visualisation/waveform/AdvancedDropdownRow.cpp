/*
 * Fills the whole row with a drop-down whose entries are built as label, colon and item text. The
 * plain texts stay in itemTexts, so setLabelText can rebuild the entries for a new label without
 * stacking prefixes.
 */
#include "ui/visualisation/waveform/AdvancedDropdownRow.h"

#include "ui/constants/TemplateConstantsV2.h"

AdvancedDropdownRow::AdvancedDropdownRow (const juce::String& labelText, const juce::StringArray& items, std::vector<float> values,
                                          const juce::String& parameter)
    : itemTexts (items), itemValues (std::move (values)), parameterId (parameter)
{
    label.setText (labelText, juce::dontSendNotification);
    label.setFont (juce::Font (11.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centredLeft);
    dropdown = std::make_unique<RoundedDropDownContainer> (parameter);
    dropdown->setFontHeight (12.0f);
    addAndMakeVisible (*dropdown);
    // Puts the entries into the list for the first time, so the drop-down must already exist.
    setLabelText (labelText);
    label.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0xD1));
}

AdvancedDropdownRow::~AdvancedDropdownRow() = default;

void AdvancedDropdownRow::setLabelText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    // Read before the entries are replaced and restored silently, since only the wording changes.
    // With nothing selected the index is -1 and is not restored.
    const auto selected = dropdown->getComboBox().getSelectedItemIndex();
    juce::StringArray items;
    for (const auto& entry : itemTexts)
        items.add (text + ": " + entry);
    dropdown->setItems (items);
    if (selected >= 0 && selected < items.size())
        dropdown->setSelectedItemIndex (selected, juce::dontSendNotification);
}

void AdvancedDropdownRow::resized() { dropdown->setBounds (getLocalBounds()); }

// The drop-down covers the row, so a tooltip on the row alone would not show over it.
void AdvancedDropdownRow::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    label.setTooltip (text);
    dropdown->setTooltip (text);
}
