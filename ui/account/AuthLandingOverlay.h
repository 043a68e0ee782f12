#pragma once

#include "account/LoginUtilities.h"
#include "ui/account/AuthSignupDialog.h"
#include "ui/account/SyncModeInfoPanel.h"
#include "ui/account/TermsClickwrapDialog.h"
#include "ui/account/TwoFactorAuthDialog.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/LabelComponent.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The full-size account page over the editor: background, hero texts, the sign-up and log-in card, the
// terms panel while the terms are unaccepted, a language menu and the notice and version lines. It owns
// the user's login session; every sign-in, sign-up and sign-out of the editor goes through it.
class AuthLandingOverlay : public juce::Component,
                           public Theme::ThemeRefreshable,
                           private LocaleListener
{
public:
    enum class View
    {
        landing = 1,
        signUp = 2,
        logIn = 3,
        signedIn = 6
    };

    static constexpr int languageCount = 7;
    static const char* const languageCodes[languageCount];
    static const char* const languageItems[languageCount];

    AuthLandingOverlay (juce::AudioProcessorValueTreeState& parameters, bool unused);

    // The same, with a step that may adjust the loaded session before the overlay decides what it
    // shows (whether the terms panel is built, the first view).
    AuthLandingOverlay (juce::AudioProcessorValueTreeState& parameters, bool unused,
                        const std::function<void (LoginUtilities&)>& adjustLoadedSession);
    ~AuthLandingOverlay() override;

    void setView (View view);
    View getCurrentView() const noexcept { return currentView; }

    void applyThemeColours();
    void refreshThemeColours() override;
    void ensureSignupDialog();

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    // Sign-in results and sign-out.
    void fetchUserProfileAndPersist();
    void signOut();
    void validateTokenAsync (std::function<void (bool)> callback);
    void show2FADialog();
    void verify2FACode (const juce::String& code);

    // An overlay the user opened can be closed again: a close control at the top right and Escape both
    // leave it signed out through onDismissed. A flow the product starts by itself keeps it open.
    void setUserDismissible (bool dismissible);
    bool isUserDismissible() const noexcept { return userDismissible; }
    void dismiss();
    bool keyPressed (const juce::KeyPress&) override;

    // The bounds the sync-mode panel gets when shown, for the overlay's width and hero area.
    juce::Rectangle<int> syncPanelBounds() const;

    std::function<void()> onAuthenticated;
    std::function<void()> onLanguageChanged;
    std::function<void()> onDismissed;

    // Told when a password log-in needs a code for the address, before the code dialog opens.
    std::function<void (const juce::String&)> onTwoFactorRequired;

    LoginUtilities& getLoginUtilities() noexcept { return loginUtilities; }
    AuthSignupDialog* getSignupDialog() const noexcept { return signupDialog.get(); }
    TermsClickwrapDialog* getTermsDialog() const noexcept { return termsDialog.get(); }
    TwoFactorAuthDialog* getTwoFactorDialog() const noexcept { return twoFactorDialog.get(); }
    SyncModeInfoPanel* getSyncModeInfoPanel() const noexcept { return syncModeInfoPanel.get(); }
    RoundedDropDownContainer* getLanguageDropdown() const noexcept { return languageDropdown.get(); }
    LabelComponent& getTitleLabel() noexcept { return *titleLabel; }
    LabelComponent& getSubtitleLabel() noexcept { return *subtitleLabel; }
    LabelComponent& getBodyLabel() noexcept { return *bodyLabel; }
    juce::Label& getNoticeLabel() noexcept { return *noticeLabel; }
    juce::Label& getVersionLabel() noexcept { return *versionLabel; }
    juce::Component& getBackground() noexcept { return *background; }
    juce::Button& getCloseButton() noexcept { return *closeButton; }
    juce::Rectangle<int> getHeroArea() const noexcept { return heroArea; }
    juce::String getPendingLoginEmail() const { return pendingLoginEmail; }

    // The text scale of the hero block for an overlay width.
    static float textScaleFor (int width);

private:
    void localeChanged() override;
    void restoreSession();
    void setupHero();
    void setupLanguageDropdown();
    void languageChosen();
    void toggleSyncModeInfo();
    void handleAuthSuccess (const juce::String& answer);
    void handleLoginRequested (const juce::String& email, const juce::String& password);
    void handleLoginAnswer (bool ok, const juce::String& answer);
    void handleTermsAccepted();
    void refreshTexts();

    std::unique_ptr<juce::Component> background;
    std::unique_ptr<AuthSignupDialog> signupDialog;
    std::unique_ptr<TermsClickwrapDialog> termsDialog;
    std::unique_ptr<TwoFactorAuthDialog> twoFactorDialog;
    std::unique_ptr<RoundedDropDownContainer> languageDropdown;
    std::unique_ptr<juce::Label> noticeLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<LabelComponent> titleLabel, subtitleLabel, bodyLabel;
    std::unique_ptr<SyncModeInfoPanel> syncModeInfoPanel;
    std::unique_ptr<ToggleIconButtonComponent> closeButton;
    bool userDismissible = false;
    juce::Rectangle<int> heroArea;
    juce::AudioProcessorValueTreeState& parameters;
    LoginUtilities loginUtilities;
    juce::String pendingLoginEmail;
    View currentView = View::landing;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AuthLandingOverlay)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuthLandingOverlay)
};
