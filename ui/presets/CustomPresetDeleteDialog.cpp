/*
 * Chooses between two translated questions, depending on whether a twin is deleted too, and puts
 * the names into the placeholders; title, button and layout belong to the base card.
 */
#include "ui/presets/CustomPresetDeleteDialog.h"

#include "ui/locale/LocaleManager.h"

namespace
{
// Replaces the placeholders in one pass, so a name that itself holds "{0}" or "{1}" is shown literally.
juce::String fill (const juce::String& pattern, const juce::String& first, const juce::String& second)
{
    juce::String result;
    auto rest = pattern;

    for (;;)
    {
        const auto a = rest.indexOf ("{0}"), b = rest.indexOf ("{1}");

        if (a < 0 && b < 0)
            return result + rest;

        // The leftmost placeholder is handled first, so a translation may order them freely: in
        // "{1}, {0}" b is 0 and a is 5, so second goes in before first.
        const auto useFirst = b < 0 || (a >= 0 && a < b);
        const auto at = useFirst ? a : b;
        result += rest.substring (0, at) + (useFirst ? first : second);
        rest = rest.substring (at + 3);
    }
}
} // namespace

CustomPresetDeleteDialog::CustomPresetDeleteDialog (const juce::String& name, const juce::String& twin)
    : PresetQuestionCard ("presetdialog_delete_title", "presetdialog_delete_button", 120),
      presetName (name),
      twinText (twin)
{
    setSize (450, 250);
}

juce::String CustomPresetDeleteDialog::getMessage() const
{
    auto& locale = LocaleManager::getInstance();

    if (twinText.isEmpty())
        return fill (locale.getString ("presetdialog_delete_confirmation_message"), presetName, {});

    return fill (locale.getString ("presetdialog_delete_twin_confirmation_message"), presetName, twinText);
}
