#include "ui/account/TwoFactorAuthDialog.h"

#include "account/AuthTaskDispatcher.h"
#include "account/TaskManager.h"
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

void setupLabel (juce::Label& label, float height, bool bold)
{
    label.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

std::unique_ptr<TwoFactorAuthDialog> TwoFactorAuthDialog::show (juce::Component* parent, const juce::String& email, VerifyCallback onVerify,
                                                                 CancelCallback onCancel, bool enabled, const juce::String& contactType)
{
    auto dialog = std::make_unique<TwoFactorAuthDialog> (email, enabled, std::move (onVerify), std::move (onCancel), contactType);
    if (parent != nullptr)
    {
        parent->addAndMakeVisible (*dialog);
        const auto w = juce::jmin (parent->getWidth() - 32, 400);
        const auto h = juce::jmin (parent->getHeight() - 32, 450);
        dialog->setBounds (juce::Rectangle<int> (w, h).withCentre (parent->getLocalBounds().getCentre()));
        // In front of every card over the parent, also of one kept always on top.
        dialog->setAlwaysOnTop (true);
        dialog->toFront (true);
    }
    dialog->codeField->grabKeyboardFocus();
    return dialog;
}

TwoFactorAuthDialog::TwoFactorAuthDialog (const juce::String& emailText, bool enabledFlag, VerifyCallback onVerify, CancelCallback onCancel,
                                          const juce::String& contactTypeText)
    : email (emailText), enabled (enabledFlag), contactType (contactTypeText.trim().toLowerCase()),
      verifyCallback (std::move (onVerify)), cancelCallback (std::move (onCancel))
{
    setupLabel (title, 24.0f, true);
    setupLabel (instruction, 16.0f, false);
    setupLabel (emailLine, 14.0f, false);
    setupLabel (statusLine, 14.0f, true);
    setupLabel (messageLine, 14.0f, false);
    emailLine.setText (email, juce::dontSendNotification);
    for (auto* label : { &title, &instruction, &emailLine, &statusLine, &messageLine })
        addAndMakeVisible (*label);
    messageLine.setVisible (false);

    codeField = std::make_unique<OTPInputField> ([this] (const juce::String& text) { codeChanged (text); });
    codeField->setMultiLine (false);
    codeField->setReturnKeyStartsNewLine (false);
    codeField->setReadOnly (false);
    codeField->setScrollbarsShown (false);
    codeField->setCaretVisible (true);
    codeField->setPopupMenuEnabled (false);
    codeField->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (6, "0123456789"), true);
    codeField->setKeyboardType (juce::TextInputTarget::numericKeyboard);
    codeField->setFont (juce::Font (30.0f, juce::Font::bold));
    codeField->setJustification (juce::Justification::centred);
    addAndMakeVisible (*codeField);

    for (auto* button : { &verifyButton, &cancelButton, &resendButton })
    {
        button->setLookAndFeel (&pillStyle);
        addAndMakeVisible (*button);
    }
    verifyButton.setEnabled (false);
    verifyButton.onClick = [this] { verifyOTP(); };
    cancelButton.onClick = [this] { cancelPressed(); };
    resendButton.onClick = [this] { resendVerificationCode(); };

    applyTexts();
    applyThemeColours();
    setSize (400, 450);
    LocaleManager::getInstance().addLocaleListener (this);
}

TwoFactorAuthDialog::~TwoFactorAuthDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    for (auto* button : { &verifyButton, &cancelButton, &resendButton })
        button->setLookAndFeel (nullptr);
}

juce::String TwoFactorAuthDialog::getContactMethodText() const
{
    const auto byPhone = contactType.equalsIgnoreCase ("sms") || contactType.equalsIgnoreCase ("phone");
    return tr (byPhone ? "twofactor_phone" : "twofactor_email");
}

void TwoFactorAuthDialog::applyTexts()
{
    title.setText (tr ("twofactor_title"), juce::dontSendNotification);
    instruction.setText (tr ("twofactor_instruction_prefix") + getContactMethodText(), juce::dontSendNotification);
    setButtonText (verifyButton, tr ("twofactor_verify"));
    setButtonText (cancelButton, tr ("twofactor_cancel"));
    setButtonText (resendButton, tr ("twofactor_resend_code"));
    statusLine.setText (tr (enabled ? "twofactor_status_enabled" : "twofactor_status_disabled"), juce::dontSendNotification);
}

void TwoFactorAuthDialog::applyThemeColours()
{
    pillStyle.refreshThemeColours();
    title.setColour (juce::Label::textColourId, C::Text::PRIMARY);
    instruction.setColour (juce::Label::textColourId, C::Text::SECONDARY);
    emailLine.setColour (juce::Label::textColourId, C::CorePalette::PURPLE_MAGENTA);
    statusLine.setColour (juce::Label::textColourId, enabled ? C::Status::TWO_FA_ENABLED : C::CorePalette::ACTIVE_ORANGE);
    messageLine.setColour (juce::Label::textColourId, C::CorePalette::WARNING_RED);

    codeField->setColour (juce::TextEditor::textColourId, C::Text::PRIMARY);
    codeField->setColour (juce::TextEditor::backgroundColourId, C::CorePalette::DARK_PURPLE_BLACK);
    codeField->setColour (juce::TextEditor::outlineColourId, C::Text::COMBOBOX_BACKGROUND);
    codeField->setColour (juce::TextEditor::focusedOutlineColourId, C::Text::COMBOBOX_BACKGROUND);
    codeField->setColour (juce::CaretComponent::caretColourId, C::Text::PRIMARY);
    codeField->applyColourToAllText (C::Text::PRIMARY);

    DialogCard::applyPrimaryButtonColours ({ &verifyButton, &cancelButton, &resendButton });
}

void TwoFactorAuthDialog::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void TwoFactorAuthDialog::localeChanged()
{
    MessageThreadCall::postWhileOnParent (*this, [] (TwoFactorAuthDialog& self)
    {
        self.applyTexts();
        self.applyThemeColours();
        self.repaint();
    });
}

void TwoFactorAuthDialog::codeChanged (const juce::String& text)
{
    if (updating || codeField == nullptr)
        return;

    const juce::ScopedValueSetter<bool> guard (updating, true);
    const auto digits = text.retainCharacters ("0123456789");
    if (digits != text)
    {
        codeField->setText (digits, false);
        codeField->moveCaretToEnd (false);
    }
    verifyButton.setEnabled (codeField->getText().length() == 6);
    verifyButton.repaint();
}

void TwoFactorAuthDialog::showMessage (const juce::String& text)
{
    messageLine.setText (text, juce::dontSendNotification);
    messageLine.setVisible (true);
}

void TwoFactorAuthDialog::verifyOTP()
{
    messageLine.setVisible (false);
    const auto code = codeField->getText();
    if (code.length() != 6)
    {
        showMessage (tr ("error_please_enter_digits"));
        return;
    }

    auto callback = std::move (verifyCallback);
    verifyCallback = nullptr;
    cancelCallback = nullptr;
    CardClose::withAnswer (*this, [callback = std::move (callback), code]
    {
        if (callback)
            callback (code);
    });
}

void TwoFactorAuthDialog::cancelPressed()
{
    auto callback = std::move (cancelCallback);
    verifyCallback = nullptr;
    cancelCallback = nullptr;
    CardClose::withAnswer (*this, std::move (callback));
}

// Always a real request: with a challenge the server sends the code again, without one a new code is
// asked for by e-mail. The message line shows what the server answered.
void TwoFactorAuthDialog::resendVerificationCode()
{
    resendButton.setEnabled (false);
    TaskManager::getInstance().auth()->requestLoginTwoFactorCode (email, [weak = juce::WeakReference<TwoFactorAuthDialog> (this)] (bool ok, juce::String text)
    {
        MessageThreadCall::post (weak, [ok, text] (TwoFactorAuthDialog& self)
        {
            self.resendButton.setEnabled (true);
            self.showMessage (ok ? tr ("error_verification_resent") : text);
        });
    });
}

void TwoFactorAuthDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::plain);
}

void TwoFactorAuthDialog::resized()
{
    const auto w = juce::jmax (0, getWidth() - 40);
    auto left = juce::jmax (0, getHeight() - 40);
    auto y = 20;
    const auto cut = [&left, &y] (int amount)
    {
        const auto taken = juce::jmin (amount, left);
        const auto top = y;
        y += taken;
        left -= taken;
        return std::pair<int, int> { top, taken };
    };
    const auto row = [&] (juce::Component& c, int height, int gap)
    {
        const auto [top, taken] = cut (height);
        c.setBounds (20, top, w, taken);
        cut (gap);
    };

    row (title, 40, 10);
    row (instruction, 30, 5);
    row (emailLine, 25, 10);
    row (statusLine, 25, 20);

    const auto fieldWidth = juce::jmin (w, 280);
    const auto [codeTop, codeHeight] = cut (50);
    codeField->setBounds ((getWidth() - fieldWidth) / 2, codeTop, fieldWidth, codeHeight);
    cut (20);

    row (messageLine, 30, 20);

    verifyButton.setBounds (20 + (w - 150) / 2, y, 150, 40);
    cut (55);

    const auto b = (w - 20) / 2;
    resendButton.setBounds (20, y, b, 40);
    cancelButton.setBounds (20 + b + 20, y, b, 40);
}
