/*
 * Shows a small card with a title, a message and an OK button, either for "up to date" or for a
 * failed check. Both public show functions build the card and pass it to the private show, which
 * gives up ownership, starts the timer if asked and displays it. OK and the timer both end in
 * closeLater, where the closing flag lets the first of them win.
 */
#include "update/NoUpdateDialog.h"

#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/CardClose.h"
#include "ui/dialogs/CardDoor.h"
#include "ui/dialogs/DialogCard.h"

namespace
{
juce::String textOr (const char* key, const char* fallback)
{
    // An empty translation selects the built-in text, which is read as UTF-8 so that characters
    // beyond ASCII survive.
    const auto text = LocaleManager::getInstance().getString (key);
    return text.isEmpty() ? juce::String (juce::CharPointer_UTF8 (fallback)) : text;
}
} // namespace

NoUpdateDialog::NoUpdateDialog (const juce::String& installedVersion)
    : NoUpdateDialog (textOr ("update_no_update_title", "You're Up to Date!"),
                      textOr ("update_no_update_message", "You are running the latest version.") + "\n" + installedVersion)
{
}

NoUpdateDialog::NoUpdateDialog (const juce::String& title, const juce::String& message)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font (22.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, DialogCard::inkColour());
    addAndMakeVisible (titleLabel);

    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (juce::Font (14.0f, juce::Font::plain));
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::textColourId, DialogCard::inkColour());
    addAndMakeVisible (messageLabel);

    // Drawn as the product's notice cards are: their card and their pill button.
    pillLookAndFeel.refreshThemeColours();
    okButton.setLookAndFeel (&pillLookAndFeel);
    DialogCard::applyButtonColours (okButton);
    okButton.onClick = [this] { closeLater (this); };
    addAndMakeVisible (okButton);

    setSize (380, 200);
}

juce::Component::SafePointer<NoUpdateDialog> NoUpdateDialog::showOver (juce::Component& owner, const juce::String& installedVersion)
{
    return show (owner, std::make_unique<NoUpdateDialog> (installedVersion), true);
}

juce::Component::SafePointer<NoUpdateDialog> NoUpdateDialog::showFailureOver (juce::Component& owner)
{
    return show (owner, std::make_unique<NoUpdateDialog> (textOr ("update_check_failed_title", "Update Check Failed"),
                                                          textOr ("update_check_failed_message",
                                                                  "Could not reach the update server. Check your connection and try again.")),
                 false);
}

juce::Component::SafePointer<NoUpdateDialog> NoUpdateDialog::show (juce::Component& owner, std::unique_ptr<NoUpdateDialog> created,
                                                                   bool closesItself)
{
    // From here no smart pointer owns the notice; it lives until closeLater has it deleted.
    juce::Component::SafePointer<NoUpdateDialog> notice (created.release());
    // The timer holds a weak pointer. If OK was pressed within the three seconds, closeLater finds
    // null or the closing flag set and does nothing.
    if (closesItself)
        juce::Timer::callAfterDelay (autoCloseMs, [notice] { closeLater (notice); });

    CardDoor::show (owner, *notice, 380, 200);
    // Focus can be taken only by a component that is showing, so this follows CardDoor::show.
    notice->grabKeyboardFocus();
    return notice;
}

void NoUpdateDialog::closeLater (juce::Component::SafePointer<NoUpdateDialog> notice)
{
    if (notice == nullptr || notice->closing)
        return;

    // Set before the deletion is requested, so that a second call arriving while it is pending
    // returns above.
    notice->closing = true;
    CardClose::deletingItself (*notice);
}

NoUpdateDialog::~NoUpdateDialog()
{
    // The button must let go of the look before that member is destroyed.
    okButton.setLookAndFeel (nullptr);
}

void NoUpdateDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::notice);
}

void NoUpdateDialog::resized()
{
    // Height is handed out from the top: title, gap, then message, each taking what is left up to
    // its limit. At 380 x 200 the title starts at y = 20, the message at 64 and the button at 122.
    // The button's x is 332 / 2 - 26 = 140, which centres its 100 px in the card.
    const auto width = std::max (getWidth() - 48, 0);
    const auto height = std::max (getHeight() - 40, 0);
    const auto t = std::min (height, 36);
    const auto g = std::min (height - t, 8);
    const auto m = std::min (height - t - g, 50);
    titleLabel.setBounds (24, 20, width, t);
    messageLabel.setBounds (24, 20 + t + g, width, m);
    okButton.setBounds (width / 2 - 26, t + g + m + 28, 100, 36);
}
