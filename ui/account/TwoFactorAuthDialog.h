/*
 * Declares a card that collects a log-in code and reports the outcome through two callbacks given
 * at construction: one takes a string, the other nothing. show() returns the card in a unique_ptr,
 * so the caller owns it and ends its life by dropping that pointer. Theme and language changes
 * reach it through two of its bases. The getters hand out references into the card, valid no
 * longer than the card itself.
 */
#pragma once

#include "ui/account/OTPInputField.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

#include <functional>
#include <memory>

// The card asking for the six-digit code of a two-factor log-in. It hands the code to its owner's verify
// callback; the only request it makes itself is sending the code again.
class TwoFactorAuthDialog : public juce::Component,
                            public Theme::ThemeRefreshable,
                            private LocaleListener
{
public:
    using VerifyCallback = std::function<void (const juce::String&)>;
    using CancelCallback = std::function<void()>;

    // Builds the dialog over the parent (centred, in front of every other card) and focuses the code field.
    static std::unique_ptr<TwoFactorAuthDialog> show (juce::Component* parent, const juce::String& email, VerifyCallback onVerify,
                                                      CancelCallback onCancel, bool enabled, const juce::String& contactType);

    TwoFactorAuthDialog (const juce::String& email, bool enabled, VerifyCallback onVerify, CancelCallback onCancel,
                         const juce::String& contactType);
    ~TwoFactorAuthDialog() override;

    juce::String getContactMethodText() const;
    void applyThemeColours();
    void refreshThemeColours() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void verifyOTP();
    void resendVerificationCode();

    OTPInputField& getCodeField() noexcept { return *codeField; }
    juce::TextButton& getVerifyButton() noexcept { return verifyButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getResendButton() noexcept { return resendButton; }
    juce::Label& getMessageLine() noexcept { return messageLine; }
    juce::Label& getInstruction() noexcept { return instruction; }
    juce::Label& getStatusLine() noexcept { return statusLine; }
    juce::Label& getTitle() noexcept { return title; }

private:
    // Private, like the LocaleListener base, so outside code cannot treat the dialog as a
    // listener.
    void localeChanged() override;
    void codeChanged (const juce::String& text);
    void cancelPressed();
    void showMessage (const juce::String& text);
    void applyTexts();

    juce::Label title, instruction, emailLine, statusLine, messageLine;
    // getCodeField() dereferences this without a test, so it must be set before that getter is
    // first used.
    std::unique_ptr<OTPInputField> codeField;
    juce::TextButton verifyButton, cancelButton, resendButton;
    // Declared after the buttons and so destroyed before them: a button that was given this look
    // must be detached from it beforehand.
    DialogPillButtonLookAndFeel pillStyle;
    bool updating = false;
    juce::String email;
    bool enabled = true;
    juce::String contactType;
    VerifyCallback verifyCallback;
    CancelCallback cancelCallback;

    // Lets a deferred callback hold a weak reference, which turns null once the dialog is deleted.
    JUCE_DECLARE_WEAK_REFERENCEABLE (TwoFactorAuthDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoFactorAuthDialog)
};
