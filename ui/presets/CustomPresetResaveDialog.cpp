#include "ui/presets/CustomPresetResaveDialog.h"

#include "ui/locale/LocaleManager.h"
#include "ui/presets/PresetDialogCard.h"

namespace
{
void setResaveTextIfChanged (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}
} // namespace

CustomPresetResaveDialog::CustomPresetResaveDialog (const juce::String& messageText)
    : message (messageText)
{
    pillLookAndFeel.refreshThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);

    addAndMakeVisible (confirmButton);
    confirmButton.setButtonText (LocaleManager::getInstance().getString ("presetdialog_confirm_button"));
    confirmButton.onClick = [this] { finish (true); };
    confirmButton.setLookAndFeel (&pillLookAndFeel);

    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText (LocaleManager::getInstance().getString ("presetdialog_cancel_button"));
    cancelButton.onClick = [this] { finish (false); };
    cancelButton.setLookAndFeel (&pillLookAndFeel);

    setOpaque (false);
    refreshThemeColours();
    setSize (520, 240);
}

CustomPresetResaveDialog::~CustomPresetResaveDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    onConfirmCallback = nullptr;
    onCancelCallback = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void CustomPresetResaveDialog::finish (bool confirmed)
{
    auto callback = std::move (confirmed ? onConfirmCallback : onCancelCallback);
    onConfirmCallback = nullptr;
    onCancelCallback = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    PresetDialogCard::post (std::move (callback));
}

void CustomPresetResaveDialog::paint (juce::Graphics& g)
{
    PresetDialogCard::paintBackground (g, getWidth(), getHeight());
    PresetDialogCard::paintTitle (g, getWidth(), LocaleManager::getInstance().getString ("presetdialog_resave_title"));
    PresetDialogCard::paintMessage (g, getWidth(), message);
}

void CustomPresetResaveDialog::resized()
{
    cancelButton.setBounds (20, getHeight() - 60, 140, 40);
    confirmButton.setBounds (std::max (getWidth() - 40, 0) - 120, getHeight() - 60, 140, 40);
}

void CustomPresetResaveDialog::refreshThemeColours()
{
    pillLookAndFeel.refreshThemeColours();
    PresetDialogCard::applyButtonColours (confirmButton);
    PresetDialogCard::applyButtonColours (cancelButton);
    repaint();
}

void CustomPresetResaveDialog::localeChanged()
{
    PresetDialogCard::onMessageThread (*this, [this]
    {
        setResaveTextIfChanged (confirmButton, LocaleManager::getInstance().getString ("presetdialog_confirm_button"));
        setResaveTextIfChanged (cancelButton, LocaleManager::getInstance().getString ("presetdialog_cancel_button"));
        repaint();
    });
}
