/*
 * Gives the base card its title and button keys and stores the caller's message.
 */
#include "ui/presets/CustomPresetResaveDialog.h"

CustomPresetResaveDialog::CustomPresetResaveDialog (const juce::String& messageText)
    : PresetQuestionCard ("presetdialog_resave_title", "presetdialog_confirm_button", 140),
      message (messageText)
{
    setSize (520, 240);
}
