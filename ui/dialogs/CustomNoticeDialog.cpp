#include "ui/dialogs/CustomNoticeDialog.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/dialogs/CardClose.h"
#include "ui/dialogs/CardDoor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/DialogCard.h"

CustomNoticeDialog::CustomNoticeDialog (const juce::String& titleText, const juce::String& messageText)
    : title (titleText), message (messageText)
{
    pillLookAndFeel.refreshThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);

    addAndMakeVisible (okButton);
    okButton.setButtonText (LocaleManager::getInstance().getString ("presetdialog_ok_button"));
    okButton.onClick = [this] { onOk(); };
    okButton.setLookAndFeel (&pillLookAndFeel);

    setOpaque (false);
    setWantsKeyboardFocus (false);
    refreshThemeColours();
    setSize (450, 230);
}

CustomNoticeDialog::~CustomNoticeDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    okButton.setLookAndFeel (nullptr);
    onCloseCallback = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

std::unique_ptr<CustomNoticeDialog> CustomNoticeDialog::show (juce::Component* parent, const juce::String& title, const juce::String& message,
                                                              std::function<void()> callback)
{
    auto dialog = std::make_unique<CustomNoticeDialog> (title, message);

    if (callback)
        dialog->onCloseCallback = std::move (callback);

    if (parent != nullptr)
        CardDoor::show (*parent, *dialog, 450, 230);

    return dialog;
}

void CustomNoticeDialog::onOk()
{
    auto callback = std::move (onCloseCallback);
    onCloseCallback = nullptr;

    CardClose::withAnswer (*this, std::move (callback));
}

void CustomNoticeDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::notice);
    DialogCard::paintTitle (g, getWidth(), title);
    DialogCard::paintMessage (g, getWidth(), message);
}

void CustomNoticeDialog::resized()
{
    okButton.setBounds (std::max (getWidth() - 40, 0) / 2 - 40, getHeight() - 60, 120, 40);
}

void CustomNoticeDialog::refreshThemeColours()
{
    pillLookAndFeel.refreshThemeColours();
    DialogCard::applyButtonColours (okButton);
    repaint();
}

void CustomNoticeDialog::localeChanged()
{
    MessageThreadCall::run (*this, [this] (CustomNoticeDialog&)
    {
        const auto text = LocaleManager::getInstance().getString ("presetdialog_ok_button");

        if (okButton.getButtonText() != text)
            okButton.setButtonText (text);

        repaint();
    });
}
