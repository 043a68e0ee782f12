#pragma once

#include "ui/account/AuthModeTabStrip.h"
#include "ui/dialogs/CustomErrorDialog.h"
#include "ui/account/IdentityClaim.h"
#include "ui/account/PhoneSignInDialog.h"
#include "ui/account/SocialClaimDialog.h"
#include "ui/account/SocialEmailNoticeDialog.h"
#include "ui/account/TwoFactorAuthDialog.h"
#include "ui/account/SocialSignInCoordinator.h"
#include "ui/account/SignupActionButtonLookAndFeel.h"
#include "ui/account/SignupCloseButtonLookAndFeel.h"
#include "ui/account/StyledText.h"
#include "ui/account/TransparentTextEditor.h"
#include "ui/account/UnderlinedTextLinkLookAndFeel.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/LabelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class LoginUtilities;

// The card of the account overlay holding the account forms: a tab strip over the sign-up form, the
// social sign-in area and the log-in form. It talks to its owner only through its callbacks.
class AuthSignupDialog : public juce::Component,
                         public Theme::ThemeRefreshable,
                         private LocaleListener
{
public:
    enum class Mode
    {
        signUp,
        logIn,
        social
    };

    AuthSignupDialog (juce::Component* parent, LoginUtilities& loginUtilities);
    ~AuthSignupDialog() override;

    void applyMode (Mode newMode);
    void setSignupComponentsVisible (bool visible);
    void setLoginComponentsVisible (bool visible);
    void setSocialComponentsVisible (bool visible);
    void setSyncModeComponentsVisible (bool visible);

    void applyThemeColours();
    void refreshThemeColours() override;

    // Actions.
    void showError (const juce::String& message);
    void showError (const juce::String& message, const juce::String& title);
    void onSignup();
    void submitLogin();
    void clearAllFields();
    void togglePasswordVisibility();
    void toggleLoginPasswordVisibility();
    void onSyncModeChanged();
    void fetchAndSaveProfileToVTS();

    // The social area; its sign-in flows hook in through onSocialSignInRequested and end in
    // deliverSocialTokens.
    void setupSocialComponents();
    void applySocialLocaleStrings();
    void setSocialBusy (bool busy, const juce::String& statusText, bool cancellable);
    void fitSocialStatusFont();
    void deliverSocialTokens (const juce::String& accessToken, const juce::String& refreshToken,
                              const juce::String& email, const juce::String& fullName);

    // The browser sign-in (Apple, Google), the phone sign-in and their results.
    void beginSocialSignIn (social::Provider provider);
    void beginPhoneSignIn();
    void handleSocialResult (const social::SignInResult& result);

    // Ends every sign-in the form has running and closes the dialogs it opened over the window (phone,
    // code, claim, hidden-address notice), as when the user leaves the sign-in page.
    void abandonOpenFlows();
    void finishSocialSignIn (const juce::String& accessToken, const juce::String& refreshToken,
                             const juce::String& email, const juce::String& fullName);

    // Connecting a provider identity to the existing account of its e-mail: the claim decides, the form
    // carries out what it asks.
    const IdentityClaim::Claim* getPendingClaim() const noexcept { return claimFlow.getClaim(); }
    const IdentityClaim& getClaimFlow() const noexcept { return claimFlow; }
    SocialClaimDialog* getClaimDialog() const noexcept { return claimDialog.get(); }
    SocialEmailNoticeDialog* getEmailNotice() const noexcept { return emailNotice.get(); }
    TwoFactorAuthDialog* getTwoFactorDialog() const noexcept { return twoFactorDialog.get(); }
    SocialSignInCoordinator& getSocialCoordinator() noexcept { return *socialCoordinator; }
    PhoneSignInDialog* getPhoneDialog() const noexcept { return phoneDialog.get(); }
    bool isSocialBusy() const noexcept { return socialBusy; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The preferred card height the overlay gives this dialog.
    int getPreferredHeight() const noexcept { return syncChoiceHidden ? 640 : 700; }

    // The password rules text of the current language.
    static juce::String passwordRulesText();

    CustomErrorDialog* getErrorDialog() const noexcept { return errorDialog.get(); }

    juce::Point<int> mouseDownPosition;
    juce::Component* parentComponent = nullptr;
    Mode mode = Mode::signUp;
    bool embeddedInOverlay = false;
    bool syncModeChosen = false;
    bool syncChoiceHidden = false;
    juce::Rectangle<int> upperDivider, lowerDivider;
    bool socialBusy = false;
    bool socialCancellable = false;

    // Sign-up form.
    std::unique_ptr<LabelComponent> fullNameLabel, emailLabel, passwordLabel, confirmPasswordLabel, requirementsLabel;
    std::unique_ptr<StyledText> requirementsText;
    std::unique_ptr<TransparentTextEditor> fullNameField, emailField, passwordField, confirmPasswordField;
    std::unique_ptr<HorizontalButton> showPasswordToggle;
    std::unique_ptr<juce::TextButton> signupButton, loginLink;

    // Sync-mode section.
    std::unique_ptr<LabelComponent> syncModeLabel, syncHintLabel;
    std::unique_ptr<HorizontalButton> cloudSyncToggle, localSyncToggle, syncInfoButton;
    std::unique_ptr<juce::HyperlinkButton> privacyLink;

    // Log-in form.
    std::unique_ptr<LabelComponent> loginEmailLabel, loginPasswordLabel;
    std::unique_ptr<TransparentTextEditor> loginEmailField, loginPasswordField;
    std::unique_ptr<HorizontalButton> loginShowPasswordToggle;
    std::unique_ptr<juce::TextButton> signInButton, backToSignupLink;
    std::unique_ptr<juce::HyperlinkButton> forgotPasswordLink;

    // Social area and the controls of every mode.
    std::unique_ptr<AuthModeTabStrip> modeTabStrip;
    std::unique_ptr<StyledText> socialHeadline, socialStatusText, socialFootnote;
    std::unique_ptr<HorizontalButton> appleButton, googleButton, phoneButton;
    std::unique_ptr<juce::TextButton> socialCancelButton;
    std::unique_ptr<SocialSignInCoordinator> socialCoordinator = std::make_unique<SocialSignInCoordinator>();
    std::unique_ptr<PhoneSignInDialog> phoneDialog;
    IdentityClaim claimFlow;
    std::unique_ptr<SocialClaimDialog> claimDialog;
    std::unique_ptr<SocialEmailNoticeDialog> emailNotice;
    std::unique_ptr<TwoFactorAuthDialog> twoFactorDialog;
    std::unique_ptr<juce::TextButton> closeButton;

    std::function<void (const juce::String&, const juce::String&, const juce::String&, const juce::String&)> onAuthSuccess;
    std::function<void (const juce::String&, const juce::String&)> onLoginRequested;
    std::function<void()> onSyncInfoRequested;
    std::function<void()> onLayoutChanged;

    // Hooks of the social sign-in flows: a provider button was pressed ("apple", "google", "phone"), and
    // a running social sign-in is to be dropped without calling back.
    std::function<void (const juce::String&)> onSocialSignInRequested;
    std::function<void()> onSocialSignInCancelled;

private:
    struct Stack;

    void localeChanged() override;
    void applyTexts();
    void setupSignupComponents();
    void setupSyncComponents();
    void setupLoginComponents();
    void cancelSocialSignIn();
    void runClaim (const IdentityClaim::Requests& requests);
    void carryOut (const IdentityClaim::Request& request);
    void showClaimDialog (social::Provider provider, const juce::String& email);
    void showCodeDialog (const juce::String& email);
    void storeClaimLogin (const juce::String& accessToken, const juce::String& refreshToken);
    static juce::String tokenPairText (const juce::String& accessToken, const juce::String& refreshToken);
    void layoutSignUp (int x, int contentWidth, int m);
    void layoutLogIn (int x, int contentWidth, int m);
    void layoutSyncSection (Stack& stack, int x, int contentWidth);
    void layoutSocial (int x, int contentWidth, int tabWidth);

    LoginUtilities& loginUtilities;
    bool signupRunning = false;
    std::unique_ptr<CustomErrorDialog> errorDialog;
    UnderlinedTextLinkLookAndFeel linkLookAndFeel;
    SignupCloseButtonLookAndFeel closeLookAndFeel;
    SignupActionButtonLookAndFeel actionLookAndFeel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AuthSignupDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuthSignupDialog)
};
