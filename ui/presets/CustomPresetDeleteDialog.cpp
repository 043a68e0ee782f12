#include "ui/presets/CustomPresetDeleteDialog.h"

#include "ui/locale/LocaleManager.h"
#include "ui/presets/PresetDialogCard.h"

namespace
{
void setTextIfChanged (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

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

        const auto useFirst = b < 0 || (a >= 0 && a < b);
        const auto at = useFirst ? a : b;
        result += rest.substring (0, at) + (useFirst ? first : second);
        rest = rest.substring (at + 3);
    }
}
} // namespace

CustomPresetDeleteDialog::CustomPresetDeleteDialog (const juce::String& name, const juce::String& twin)
    : presetName (name), twinText (twin)
{
    pillLookAndFeel.refreshThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);

    addAndMakeVisible (deleteButton);
    deleteButton.setButtonText (LocaleManager::getInstance().getString ("presetdialog_delete_button"));
    deleteButton.onClick = [this] { finish (true); };
    deleteButton.setLookAndFeel (&pillLookAndFeel);

    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText (LocaleManager::getInstance().getString ("presetdialog_cancel_button"));
    cancelButton.onClick = [this] { finish (false); };
    cancelButton.setLookAndFeel (&pillLookAndFeel);

    setOpaque (false);
    refreshThemeColours();
    setSize (450, 250);
}

CustomPresetDeleteDialog::~CustomPresetDeleteDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    deleteButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    deleteCallback = nullptr;
    cancelCallback = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

juce::String CustomPresetDeleteDialog::getMessage() const
{
    auto& locale = LocaleManager::getInstance();

    if (twinText.isEmpty())
        return fill (locale.getString ("presetdialog_delete_confirmation_message"), presetName, {});

    return fill (locale.getString ("presetdialog_delete_twin_confirmation_message"), presetName, twinText);
}

void CustomPresetDeleteDialog::finish (bool confirmed)
{
    auto callback = std::move (confirmed ? deleteCallback : cancelCallback);
    deleteCallback = nullptr;
    cancelCallback = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    PresetDialogCard::post (std::move (callback));
}

void CustomPresetDeleteDialog::paint (juce::Graphics& g)
{
    PresetDialogCard::paintBackground (g, getWidth(), getHeight());
    PresetDialogCard::paintTitle (g, getWidth(), LocaleManager::getInstance().getString ("presetdialog_delete_title"));
    PresetDialogCard::paintMessage (g, getWidth(), getMessage());
}

void CustomPresetDeleteDialog::resized()
{
    cancelButton.setBounds (20, getHeight() - 60, 120, 40);
    deleteButton.setBounds (std::max (getWidth() - 40, 0) - 100, getHeight() - 60, 120, 40);
}

void CustomPresetDeleteDialog::refreshThemeColours()
{
    pillLookAndFeel.refreshThemeColours();
    PresetDialogCard::applyButtonColours (deleteButton);
    PresetDialogCard::applyButtonColours (cancelButton);
    repaint();
}

void CustomPresetDeleteDialog::localeChanged()
{
    PresetDialogCard::onMessageThread (*this, [this]
    {
        setTextIfChanged (deleteButton, LocaleManager::getInstance().getString ("presetdialog_delete_button"));
        setTextIfChanged (cancelButton, LocaleManager::getInstance().getString ("presetdialog_cancel_button"));
        repaint();
    });
}
