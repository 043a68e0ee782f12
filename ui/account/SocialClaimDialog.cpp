/*
 * Builds a card that asks for a password, hands it to its owner and waits for the outcome. Return
 * and the connect button both lead to submit, which checks the field, sets the busy state and
 * calls the owner's callback. showError ends the busy state so the user can try again, while
 * cancelling drops both callbacks before the card closes. The busy flag ties these steps together,
 * as it decides what is enabled and which caption the connect button shows.
 */
#include "ui/account/SocialClaimDialog.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/dialogs/DialogCard.h"
#include "ui/account/AccountDialogText.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleManager.h"

namespace
{
namespace C = TemplateConstantsV2;

using AccountDialogText::tr;

using AccountDialogText::setButtonText;
} // namespace

SocialClaimDialog::SocialClaimDialog (social::Provider provider, const juce::String& emailText, std::function<void (const juce::String&)> onSubmit,
                                      std::function<void()> onCancel)
    : providerWord (provider == social::Provider::Google ? "Google" : "Apple"),
      apple (provider == social::Provider::Apple),
      email (emailText),
      submitCallback (std::move (onSubmit)),
      cancelCallback (std::move (onCancel))
{
    const auto setup = [this] (juce::Label& label, float height, bool bold, juce::Justification justification)
    {
        label.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
        label.setJustificationType (justification);
        addAndMakeVisible (label);
    };
    setup (titleLabel, 22.0f, true, juce::Justification::centred);
    setup (bodyLabel, 14.0f, false, juce::Justification::centredTop);
    bodyLabel.setMinimumHorizontalScale (1.0f);
    setup (emailLabel, 14.0f, true, juce::Justification::centred);
    emailLabel.setText (email, juce::dontSendNotification);
    setup (appleNoteLabel, 12.0f, false, juce::Justification::centredTop);
    appleNoteLabel.setMinimumHorizontalScale (1.0f);
    appleNoteLabel.setVisible (apple);

    passwordField = std::make_unique<TransparentTextEditor> ("claimPassword", (juce::juce_wchar) '*');
    passwordField->onReturnKey = [this] { submit(); };
    addAndMakeVisible (*passwordField);

    setup (errorLabel, 13.0f, false, juce::Justification::centred);
    errorLabel.setVisible (false);

    for (auto* button : { &connectButton, &cancelButton })
    {
        button->setLookAndFeel (&pillStyle);
        addAndMakeVisible (*button);
    }
    connectButton.onClick = [this] { submit(); };
    cancelButton.onClick = [this] { cancelPressed(); };

    applyLocaleStrings();
    applyThemeColours();
    // The 54 extra pixels for Apple are the 6 pixel gap and the 48 pixel note that resized adds.
    // setSize runs resized, which uses passwordField, so the field must exist by now.
    setSize (400, apple ? 426 : 372);
    LocaleManager::getInstance().addLocaleListener (this);
}

SocialClaimDialog::~SocialClaimDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    // pillStyle is declared after the buttons and so is destroyed before them; they must let go of
    // it first.
    connectButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    if (passwordField != nullptr)
        passwordField->clearCompletely();
}

void SocialClaimDialog::submit()
{
    // Return and the button can both arrive here, so the busy check stops a second claim while one
    // is under way.
    if (busy || passwordField == nullptr)
        return;

    const auto password = passwordField->getText();
    if (password.isEmpty())
    {
        const auto message = tr ("validation_enter_password");
        errorLabel.setText (message, juce::dontSendNotification);
        errorLabel.setVisible (message.isNotEmpty());
        setBusy (false);
        passwordField->grabKeyboardFocus();
        return;
    }

    errorLabel.setVisible (false);
    // Busy is set before the callback because the owner may call showError from inside it; set
    // afterwards, it would lock the dialog again with the error on show. submitCallback is kept,
    // not moved, so the next try can use it.
    setBusy (true);
    if (submitCallback)
        submitCallback (password);
}

// Cancel is disabled along with the rest, so a busy dialog waits for setBusy (false) or showError.
void SocialClaimDialog::setBusy (bool shouldBeBusy)
{
    busy = shouldBeBusy;
    connectButton.setEnabled (! busy);
    cancelButton.setEnabled (! busy);
    passwordField->setEnabled (! busy);
    setButtonText (connectButton, tr (busy ? "social_claim_connecting" : "social_claim_connect"));
    repaint();
}

// Empty text hides the error line but still ends the busy state.
void SocialClaimDialog::showError (const juce::String& text)
{
    errorLabel.setText (text, juce::dontSendNotification);
    errorLabel.setVisible (text.isNotEmpty());
    // The field must be enabled again before it gets the focus, since JUCE gives none to a
    // disabled child. grabKeyboardFocus also expects a component that is on screen, hence the
    // check below.
    setBusy (false);
    if (isShowing())
        passwordField->grabKeyboardFocus();
}

void SocialClaimDialog::cancelPressed()
{
    // Both members are emptied before the card closes, so a second press has no answer to give and
    // a later submit reaches nobody.
    auto callback = std::move (cancelCallback);
    cancelCallback = nullptr;
    submitCallback = nullptr;
    CardClose::withAnswer (*this, std::move (callback));
}

void SocialClaimDialog::applyLocaleStrings()
{
    titleLabel.setText (tr ("social_claim_title"), juce::dontSendNotification);
    bodyLabel.setText (tr ("social_claim_body").replace ("{provider}", providerWord), juce::dontSendNotification);
    appleNoteLabel.setText (tr ("social_claim_apple_revoke_note"), juce::dontSendNotification);
    passwordField->setPlaceholder (tr ("signupform_password_placeholder"), C::Text::PLACEHOLDER_BRIGHT);
    // The busy flag picks the caption, so a language change during a claim keeps the connecting
    // text.
    setButtonText (connectButton, tr (busy ? "social_claim_connecting" : "social_claim_connect"));
    setButtonText (cancelButton, tr ("twofactor_cancel"));
}

void SocialClaimDialog::applyThemeColours()
{
    pillStyle.refreshThemeColours();
    titleLabel.setColour (juce::Label::textColourId, C::Text::PRIMARY);
    bodyLabel.setColour (juce::Label::textColourId, C::Text::SECONDARY);
    appleNoteLabel.setColour (juce::Label::textColourId, C::Text::SECONDARY.withAlpha ((juce::uint8) 0xCC));
    emailLabel.setColour (juce::Label::textColourId, C::CorePalette::PURPLE_MAGENTA);
    errorLabel.setColour (juce::Label::textColourId, C::CorePalette::WARNING_RED);
    DialogCard::applyPrimaryButtonColours ({ &connectButton, &cancelButton });
    passwordField->setColour (juce::TextEditor::textColourId, C::Text::PRIMARY);
    passwordField->setColour (juce::CaretComponent::caretColourId, C::Text::PRIMARY);
    passwordField->setColour (juce::TextEditor::backgroundColourId, C::Auth::PILL_EDITOR_BG.withAlpha ((juce::uint8) 0x66));
    passwordField->setColour (juce::TextEditor::outlineColourId, C::Auth::PILL_EDITOR_OUTLINE);
    passwordField->setColour (juce::TextEditor::focusedOutlineColourId, C::Auth::PILL_EDITOR_FOCUSED);
    // The placeholder takes its colour as an argument, so a theme change has to set it again.
    passwordField->setPlaceholder (tr ("signupform_password_placeholder"), C::Text::PLACEHOLDER_BRIGHT);
    passwordField->applyFieldColours();
}

void SocialClaimDialog::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void SocialClaimDialog::localeChanged()
{
    MessageThreadCall::postWhileOnParent (*this, [] (SocialClaimDialog& self)
    {
        self.applyLocaleStrings();
        self.applyThemeColours();
        self.repaint();
    });
}

void SocialClaimDialog::resized()
{
    const auto iw = juce::jmax (0, getWidth() - 44);
    auto left = juce::jmax (0, getHeight() - 36);
    auto y = 18;
    // Hands out rows from the top, never more than is left, so in a short dialog the lower rows
    // shrink to nothing instead of running off the card. The width is 0 until the caller sets it.
    const auto take = [&left, &y] (int amount)
    {
        const auto taken = juce::jmin (amount, left);
        const auto top = y;
        y += taken;
        left -= taken;
        return juce::Rectangle<int> (22, top, 0, taken);
    };
    const auto place = [&] (juce::Component& c, int height) { c.setBounds (take (height).withWidth (iw)); };

    place (titleLabel, 34);
    take (6);
    place (bodyLabel, 64);
    take (2);
    place (emailLabel, 22);
    if (apple)
    {
        take (6);
        place (appleNoteLabel, 48);
    }
    take (12);
    const auto fieldWidth = juce::jmin (iw, 300);
    // At the normal width of 400, iw is 356 and the field takes 300, so it starts at 22 + 28 = 50.
    passwordField->setBounds (take (38).withX (22 + (iw - fieldWidth) / 2).withWidth (fieldWidth));
    take (8);
    place (errorLabel, 34);
    take (8);
    const auto row = take (40);
    DialogCard::placeButtonPair (cancelButton, connectButton, 22, row.getY(), iw, 320, 16, row.getHeight());
}

void SocialClaimDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::plain);
}
