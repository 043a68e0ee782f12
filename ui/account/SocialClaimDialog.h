/*
 * Declares a dialog that keeps its owner's two callbacks, a password editor and the busy flag that
 * blocks a second submit. The owner steers it through setBusy and showError after a submit. The
 * getters hand out child components by reference, valid only while the dialog lives.
 */
#pragma once

#include "account/SocialSignIn.h"
#include "ui/account/TransparentTextEditor.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

#include <functional>
#include <memory>

// Asks once for the password of the existing account that a social sign-in met, so the provider identity
// can be connected to it. Knows nothing of the server: the owner runs the claim.
class SocialClaimDialog : public juce::Component,
                          public Theme::ThemeRefreshable,
                          private LocaleListener
{
public:
    SocialClaimDialog (social::Provider provider, const juce::String& email, std::function<void (const juce::String&)> onSubmit,
                       std::function<void()> onCancel);
    ~SocialClaimDialog() override;

    void submit();
    void setBusy (bool shouldBeBusy);
    // Call this when a claim fails: it also ends the busy state, so the user can try again.
    void showError (const juce::String& text);
    bool isBusy() const noexcept { return busy; }

    void applyLocaleStrings();
    void applyThemeColours();
    void refreshThemeColours() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    TransparentTextEditor& getPasswordField() noexcept { return *passwordField; }
    juce::Label& getErrorLabel() noexcept { return errorLabel; }
    juce::Label& getAppleNote() noexcept { return appleNoteLabel; }
    juce::TextButton& getConnectButton() noexcept { return connectButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    void localeChanged() override;
    void cancelPressed();

    // Set once from the provider and put into the translated body text in place of {provider}.
    juce::String providerWord;
    bool apple = false;
    juce::String email;
    // Emptied together with cancelCallback when the user cancels.
    std::function<void (const juce::String&)> submitCallback;
    std::function<void()> cancelCallback;
    juce::Label titleLabel, bodyLabel, emailLabel, appleNoteLabel, errorLabel;
    // Created in the constructor and kept until the dialog is destroyed; getPasswordField and
    // setBusy use it unchecked.
    std::unique_ptr<TransparentTextEditor> passwordField;
    juce::TextButton connectButton, cancelButton;
    DialogPillButtonLookAndFeel pillStyle;
    bool busy = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SocialClaimDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SocialClaimDialog)
};
