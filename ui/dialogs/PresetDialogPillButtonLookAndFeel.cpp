/*
 * Gives the off and on background ids the same combo box colour, so toggling a button does not
 * change that colour.
 */
#include "ui/dialogs/PresetDialogPillButtonLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

void PresetDialogPillButtonLookAndFeel::refreshThemeColours()
{
    DialogPillButtonLookAndFeel::refreshThemeColours();
    setColour (juce::TextButton::buttonColourId, TemplateConstantsV2::Text::COMBOBOX_BACKGROUND);
    setColour (juce::TextButton::buttonOnColourId, TemplateConstantsV2::Text::COMBOBOX_BACKGROUND);
}
