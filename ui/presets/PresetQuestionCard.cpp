/*
 * Shows a two-button question and turns a press into one answer. Both buttons lead to finish(),
 * which takes the callbacks out of the card before CardClose gets the chosen one, so a second
 * press finds nothing left to call. Title and message are fetched on every paint, while the button
 * texts are stored in the buttons and have to be renewed when the language changes.
 */
#include "ui/presets/PresetQuestionCard.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/DialogCard.h"

namespace
{
void setQuestionTextIfChanged (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}
} // namespace

PresetQuestionCard::PresetQuestionCard (const char* title, const char* confirm, int width)
    : titleKey (title), confirmKey (confirm), buttonWidth (width)
{
    pillLookAndFeel.refreshThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);

    addAndMakeVisible (confirmButton);
    confirmButton.setButtonText (LocaleManager::getInstance().getString (confirmKey));
    confirmButton.onClick = [this] { finish (true); };
    confirmButton.setLookAndFeel (&pillLookAndFeel);

    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText (LocaleManager::getInstance().getString ("presetdialog_cancel_button"));
    cancelButton.onClick = [this] { finish (false); };
    cancelButton.setLookAndFeel (&pillLookAndFeel);

    setOpaque (false);
    refreshThemeColours();
}

PresetQuestionCard::~PresetQuestionCard()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    // The look-and-feel is declared after the buttons and is therefore destroyed before them, so
    // they must let go of it here.
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    onConfirmCallback = nullptr;
    onCancelCallback = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void PresetQuestionCard::finish (bool confirmed)
{
    // Moving leaves a std::function with unspecified content, so the chosen callback is cleared
    // explicitly below along with the other one.
    auto callback = std::move (confirmed ? onConfirmCallback : onCancelCallback);
    onConfirmCallback = nullptr;
    onCancelCallback = nullptr;

    CardClose::withAnswer (*this, std::move (callback));
}

void PresetQuestionCard::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::notice);
    DialogCard::paintTitle (g, getWidth(), LocaleManager::getInstance().getString (titleKey));
    DialogCard::paintMessage (g, getWidth(), getMessage());
}

void PresetQuestionCard::resized()
{
    cancelButton.setBounds (20, getHeight() - 60, buttonWidth, 40);
    // With a card 400 wide and buttonWidth 120, x is 360 - 100 = 260 and the right edge 380, the
    // same 20 pixel margin that cancel has on the left.
    confirmButton.setBounds (std::max (getWidth() - 40, 0) - (buttonWidth - 20), getHeight() - 60, buttonWidth, 40);
}

void PresetQuestionCard::refreshThemeColours()
{
    pillLookAndFeel.refreshThemeColours();
    DialogCard::applyButtonColours (confirmButton);
    DialogCard::applyButtonColours (cancelButton);
    repaint();
}

void PresetQuestionCard::localeChanged()
{
    MessageThreadCall::run (*this, [this] (PresetQuestionCard&)
    {
        setQuestionTextIfChanged (confirmButton, LocaleManager::getInstance().getString (confirmKey));
        setQuestionTextIfChanged (cancelButton, LocaleManager::getInstance().getString ("presetdialog_cancel_button"));
        repaint();
    });
}
