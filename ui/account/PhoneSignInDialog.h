#pragma once

#include "account/OAuthBrowserFlow.h"
#include "account/SocialSignIn.h"
#include "ui/account/QrCodeComponent.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

#include <functional>

// Sign-in by a phone that is already signed in: shows the approval address of a device-code session as
// a QR code, with the user code, four steps and a status line, and polls until the phone approves.
class PhoneSignInDialog : public juce::Component,
                          public Theme::ThemeRefreshable,
                          private LocaleListener
{
public:
    struct Callbacks
    {
        std::function<void (const social::SignInResult&)> onSuccess;
        std::function<void()> onCancel;
    };

    enum class Phase
    {
        Starting = 0,
        Waiting,
        Approved,
        Expired,
        Denied,
        Failed
    };

    PhoneSignInDialog (const juce::String& deviceLabel, Callbacks callbacks);
    ~PhoneSignInDialog() override;

    void startSession();
    void cancel();

    // The address of the mobile app's page, shown as a second code with its hint; empty shows neither.
    void setAppAddress (const juce::String& address);

    void applyLocaleStrings();
    void applyThemeColours();
    void refreshThemeColours() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String stepsText() const;
    int titleHeightForWidth (int width) const;
    int bodyHeightForWidth (int width) const;
    int stepsHeightForWidth (int width) const;
    int preferredHeightForWidth (int contentWidth) const;

    // The address the phone opens: the session's verification address with its last path word
    // "authorize" (or an added "approve") and the user code as its only parameter.
    static juce::String approvalAddress (const AuthTaskDispatcher::DeviceCodeSession& session);

    Phase getPhase() const noexcept { return phase; }
    OAuthBrowserFlow& getFlow() noexcept { return flow; }
    QrCodeComponent& getQrCode() noexcept { return qrCode; }
    QrCodeComponent& getAppQrCode() noexcept { return appQrCode; }
    juce::Label& getAppHintLabel() noexcept { return getAppLabel; }
    juce::Label& getCodeLabel() noexcept { return codeLabel; }
    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    juce::TextButton& getNewCodeButton() noexcept { return newCodeButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    void localeChanged() override;
    void finishWithTokens (const social::SignInResult& result);
    void enterPhase (Phase newPhase, bool clearCode);
    int appRowHeight() const;

    juce::String deviceLabel;
    Callbacks callbacks;
    OAuthBrowserFlow flow;
    Phase phase = Phase::Starting;
    juce::String userCode;
    juce::Label titleLabel, bodyLabel, codeLabel, statusLabel, stepsLabel, getAppLabel;
    QrCodeComponent qrCode, appQrCode;
    juce::TextButton newCodeButton, cancelButton;
    DialogPillButtonLookAndFeel buttonLookAndFeel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PhoneSignInDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhoneSignInDialog)
};
