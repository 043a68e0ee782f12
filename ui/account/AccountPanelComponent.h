#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The account card: who is signed in, log-out / sign-in, the e-mail preference, account deletion behind
// an accordion, contact links and the software version. It holds no sign-in logic: its owner pushes the
// data in and assigns the callbacks.
class TargetRegistry;

class AccountPanelComponent : public juce::Component,
                              public Theme::ThemeRefreshable,
                              public LocaleListener
{
public:
    class SectionCard : public RoundedPanelBase
    {
    public:
        SectionCard() { setCornerRadius (15.0f); }
    };

    class DeleteAccountAccordionPanel : public RoundedPanelBase
    {
    public:
        DeleteAccountAccordionPanel() { setCornerRadius (15.0f); }
        void paint (juce::Graphics&) override;
        static float perceivedBrightness (juce::Colour colour);
    };

    // A contact link that hands its address to the system through the product's one opener.
    class ContactLink : public juce::HyperlinkButton
    {
    public:
        void clicked() override;
    };

    AccountPanelComponent (juce::AudioProcessorValueTreeState* parameters, bool embedded);
    ~AccountPanelComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    void refreshInfo();
    void applyThemeColours();
    void updateDeleteAccountButtonState();
    void setupEmailOptInControls();
    void populateEmailOptInItems();
    void handleEmailOptInDropdownChanged();

    // Shows the consent stored on the server (true = On) without sending anything.
    void showStoredEmailConsent (bool enabled);

    // Says beside the drop-down why a change of the e-mail preference was not kept, from the reason the
    // consent request gave; an empty reason clears it.
    void showEmailOptInError (const juce::String& reason);
    static juce::String emailOptInErrorText (const juce::String& reason);

    // Opens or closes the delete section (the header button's action).
    void toggleDeleteAccordion();

    // Shows why the server refused the deletion, beside the delete button; an empty reason clears it.
    void showDeleteAccountError (const juce::String& reason);

    // "Version " and the program's version, the one the update check compares against.
    static juce::String versionText();

    // The card and its close, sign-out, sign-in, update-check and delete buttons as walkthrough targets.
    void registerDemoTargets (TargetRegistry& registry);

    // A hidden (private relay) address: trimmed, ends with the relay suffix, ignoring case.
    static bool isHiddenAddress (const juce::String& address);

    std::function<void()> onLogout, onSignIn, onCheckForUpdates, onDeleteAccount, onClose;

    bool embedded = false;
    bool useSectionCards = false;

    SectionCard accountCard, emailCard, contactCard, softwareCard, aboutCard;

    juce::Label titleLabel, emailLabel, loginStatusLabel;
    std::unique_ptr<HorizontalButton> logoutButton, signInButton;

    juce::Label emailOptInTitleLabel;
    std::unique_ptr<RoundedDropDownContainer> emailOptInDropdown;
    bool updatingEmailOptIn = false;
    juce::Label emailOptInErrorLabel;
    juce::String emailOptInErrorReason;

    DeleteAccountAccordionPanel deleteAccordion;
    juce::Label deleteHeaderLabel;
    juce::ImageButton deleteHeaderButton;   // invisible: the card draws the chevron over it
    juce::Label deleteInfoLabel;
    juce::ToggleButton deleteConfirmToggle;
    std::unique_ptr<HorizontalButton> deleteAccountButton;
    juce::Label deleteErrorLabel;
    bool deleteAccordionExpanded = false;

    juce::Label contactTitleLabel;
    ContactLink contactEmailLink, communityChatLink, websiteLink;
    juce::Label softwareTitleLabel;
    std::unique_ptr<HorizontalButton> checkForUpdatesButton;
    juce::Label versionLabel, copyrightLabel, vstTrademarkLabel, asioTrademarkLabel;

    juce::String userName, userEmail;
    bool isLoggedIn = false;
    // Signed in, but the account server could not be reached to confirm the session.
    bool isOffline = false;

    std::unique_ptr<ToggleIconButtonComponent> closeButton;
    juce::AudioProcessorValueTreeState* parameters = nullptr;

    // The support address is the one the opener accepts for mail (ExternalOpener::supportAddress).
    static constexpr const char* communityChatName = "Brisolan Community";
    static constexpr const char* communityChatInviteUrl = "https://brisolan.audio/community";
    static constexpr const char* websiteHost = "brisolan.audio";
    // The cross of the account pages' close buttons, as SVG text.
    static const char* const closeIconSvg;
    static constexpr const char* privateRelaySuffix = "@privaterelay.appleid.com";

private:
    int emailRowHeight() const;
    void applyTexts();

    JUCE_DECLARE_WEAK_REFERENCEABLE (AccountPanelComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccountPanelComponent)
};
