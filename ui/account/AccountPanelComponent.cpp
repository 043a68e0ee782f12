/*
 * Builds and runs the account panel: sign-in status, the email opt-in, account deletion, contact
 * links, the update check and version notices. The panel holds no account logic of its own. Clicks
 * go out through callbacks such as onLogout and onDeleteAccount, while the opt-in goes straight to
 * MarketingConsentService and waits for its answer. What is shown is derived from a few state
 * fields (isLoggedIn, userEmail, deleteAccordionExpanded, the last opt-in error), so a change of
 * state has to be followed by the matching refresh method. Texts, theme colours and layout are
 * applied by separate methods, and a language change reruns them in a fixed order.
 */
#include "ui/account/AccountPanelComponent.h"

#include "account/MarketingConsentService.h"
#include "platform/ExternalOpener.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"

#include <cmath>

namespace
{
namespace C = TemplateConstantsV2;

// Looks the key up at each call, so running the text methods again is enough to switch language.
juce::String panelText (const juce::String& key)
{
    return LocaleManager::getInstance().getString (key);
}
} // namespace

const char* const AccountPanelComponent::closeIconSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
    "<rect width=\"24\" height=\"24\" fill=\"none\"/>"
    "<path fill=\"#FFFFFF\" d=\"M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z\"/>"
    "</svg>";

namespace
{
void setUpPanelLabel (juce::Label& label, float height, bool bold)
{
    label.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    // A minimum scale of 1 stops the label from squeezing its glyphs to fit a narrow width. The
    // constructor lowers it again for the opt-in title, whose upper-cased text runs wider.
    label.setMinimumHorizontalScale (1.0f);
}

// With toggles set, each click also flips the button's on/off state; the constructor asks for this
// on the update button alone.
std::unique_ptr<HorizontalButton> makePanelPill (const juce::String& name, bool toggles)
{
    auto button = std::make_unique<HorizontalButton> (name);
    button->setFontHeight (14.0f);
    button->setClickingTogglesState (toggles);
    return button;
}

// Both state texts: the pill puts its state text back whenever its state is set.
void setPillText (HorizontalButton& pill, const juce::String& text)
{
    pill.setStateTexts (text, text);
}

// Leaves the component alone when the change is too small to see, so repeated refreshes cost no
// repaint. The tolerance is needed because JUCE stores alpha in 8 bits: 0.45 becomes 115/255,
// about 0.451, and an exact comparison would differ each time.
void setPanelAlpha (juce::Component& component, float alpha)
{
    if (std::abs (component.getAlpha() - alpha) > 0.01f)
    {
        component.setAlpha (alpha);
        component.repaint();
    }
}
} // namespace

// Weighted root mean square of the channels, with green counting most. The weights add up to 1, so
// the result stays within 0 to 1: white gives 1.0 and a mid grey of 0.5 gives 0.5.
float AccountPanelComponent::DeleteAccountAccordionPanel::perceivedBrightness (juce::Colour c)
{
    const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

void AccountPanelComponent::DeleteAccountAccordionPanel::paint (juce::Graphics& g)
{
    RoundedPanelBase::paint (g);
    const auto text = C::Text::PRIMARY;
    // Dark primary text stands for a light theme, where the panel gets an extra outline. Text of
    // grey 0.5 is under the 0.55 limit and draws it; white text does not.
    if (perceivedBrightness (text) < 0.55f)
    {
        const auto area = getLocalBounds().toFloat();
        // The cast selects the 8-bit overload of withAlpha; a plain int would be ambiguous between
        // that one and the float one. 0x52 is 82/255, about 32% opacity.
        g.setColour (text.withAlpha ((juce::uint8) 0x52));
        // The inset of 0.75 is half the 1.5 stroke, which keeps the whole line inside the bounds.
        // The jmax calls hold the size at zero when the panel has not been laid out yet.
        g.drawRoundedRectangle (0.75f, 0.75f, juce::jmax (0.0f, area.getWidth() - 1.5f),
                                juce::jmax (0.0f, area.getHeight() - 1.5f), 15.0f, 1.5f);
    }
}

void AccountPanelComponent::ContactLink::clicked()
{
    // Replaces the hyperlink button's own launch with ExternalOpener. Passing true keeps the query
    // parameters in the address.
    ExternalOpener::open (getURL().toString (true));
}

// The order matters here. Every owned button and the dropdown must exist before anything calls
// resized(), which uses them without null checks; setSize therefore comes near the end, after the
// texts and account state are in place.
AccountPanelComponent::AccountPanelComponent (juce::AudioProcessorValueTreeState* parametersToUse, bool isEmbedded)
    : embedded (isEmbedded), parameters (parametersToUse)
{
    for (auto* card : { &accountCard, &emailCard, &contactCard, &softwareCard, &aboutCard })
    {
        // The cards are only backgrounds lying under the controls, so mouse clicks pass through
        // them.
        card->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*card);
    }
    LocaleManager::getInstance().addLocaleListener (this);

    logoutButton = makePanelPill ("logout", false);
    signInButton = makePanelPill ("signIn", false);
    checkForUpdatesButton = makePanelPill ("checkForUpdates", true);
    deleteAccountButton = makePanelPill ("deleteAccount", false);
    closeButton = std::make_unique<ToggleIconButtonComponent>();
    closeButton->setUpAsCloseButton (closeIconSvg);

    setUpPanelLabel (titleLabel, 16.0f, true);
    setUpPanelLabel (emailLabel, 14.0f, false);
    setUpPanelLabel (loginStatusLabel, 14.0f, false);
    setUpPanelLabel (emailOptInTitleLabel, 12.0f, true);
    emailOptInTitleLabel.setMinimumHorizontalScale (0.75f);
    emailOptInTitleLabel.setInterceptsMouseClicks (false, false);
    setUpPanelLabel (softwareTitleLabel, 16.0f, true);
    for (auto* l : { &versionLabel, &copyrightLabel })
        setUpPanelLabel (*l, 10.0f, true);
    for (auto* l : { &vstTrademarkLabel, &asioTrademarkLabel })
        setUpPanelLabel (*l, 10.0f, false);
    contactTitleLabel.setJustificationType (juce::Justification::centredLeft);
    emailLabel.setVisible (false);

    addAndMakeVisible (titleLabel);
    // Added hidden: refreshInfo() decides on its visibility, and emailRowHeight() reserves space
    // for it only while it is visible.
    addChildComponent (emailLabel);
    addAndMakeVisible (loginStatusLabel);
    addAndMakeVisible (*logoutButton);
    addAndMakeVisible (*signInButton);
    addAndMakeVisible (emailOptInTitleLabel);
    setupEmailOptInControls();
    emailOptInErrorLabel.setFont (juce::Font (12.0f));
    emailOptInErrorLabel.setJustificationType (juce::Justification::centredLeft);
    emailOptInErrorLabel.setMinimumHorizontalScale (1.0f);
    // A JUCE label has a border of its own by default; dropping it gives the message the full
    // width left beside the dropdown.
    emailOptInErrorLabel.setBorderSize ({ 0, 0, 0, 0 });
    addChildComponent (emailOptInErrorLabel);

    addAndMakeVisible (deleteAccordion);
    setUpPanelLabel (deleteHeaderLabel, 13.0f, true);
    // The label lies in the accordion's header next to the button that opens it and must not take
    // clicks itself.
    deleteHeaderLabel.setInterceptsMouseClicks (false, false);
    deleteInfoLabel.setFont (juce::Font (13.0f));
    deleteInfoLabel.setJustificationType (juce::Justification::topLeft);
    deleteAccordion.addAndMakeVisible (deleteHeaderLabel);
    deleteAccordion.addAndMakeVisible (deleteHeaderButton);
    // The accordion's contents start hidden, matching the closed state; resized() shows and places
    // them once it is open.
    deleteAccordion.addChildComponent (deleteInfoLabel);
    deleteAccordion.addChildComponent (deleteConfirmToggle);
    deleteAccordion.addChildComponent (*deleteAccountButton);
    deleteErrorLabel.setFont (juce::Font (12.0f));
    deleteErrorLabel.setJustificationType (juce::Justification::centredLeft);
    deleteErrorLabel.setMinimumHorizontalScale (0.8f);
    deleteAccordion.addChildComponent (deleteErrorLabel);
    updateDeleteAccountButtonState();

    addAndMakeVisible (contactTitleLabel);
    for (auto* link : { &contactEmailLink, &communityChatLink, &websiteLink })
    {
        link->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*link);
    }
    contactEmailLink.setButtonText (ExternalOpener::supportAddress());
    contactEmailLink.setURL (juce::URL ("mailto:" + ExternalOpener::supportAddress()));
    communityChatLink.setButtonText (communityChatName);
    communityChatLink.setURL (juce::URL (communityChatInviteUrl));
    websiteLink.setButtonText (websiteHost);
    // websiteHost is shown to the user as it is, so the scheme is put in front only for the link
    // itself.
    websiteLink.setURL (juce::URL (juce::String ("https://") + websiteHost));

    addAndMakeVisible (softwareTitleLabel);
    addAndMakeVisible (*checkForUpdatesButton);
    versionLabel.setText (versionText(), juce::dontSendNotification);
    vstTrademarkLabel.setText ("VST is a trademark of Steinberg Media Technologies GmbH, Registered in Europe and other countries.", juce::dontSendNotification);
    asioTrademarkLabel.setText ("ASIO is a trademark of Steinberg Media Technologies GmbH, Registered in Europe and other countries.", juce::dontSendNotification);
    for (auto* l : { &versionLabel, &copyrightLabel, &vstTrademarkLabel, &asioTrademarkLabel })
        addAndMakeVisible (*l);
    addAndMakeVisible (*closeButton);

    // The callbacks are read from the panel when a click happens, not copied here. The owner can
    // therefore set or replace them after construction, and an unset one makes the click do
    // nothing.
    const auto run = [] (const std::function<void()>& f) { if (f) f(); };
    logoutButton->onClick = [this, run] { run (onLogout); };
    signInButton->onClick = [this, run] { run (onSignIn); };
    checkForUpdatesButton->onClick = [this, run] { run (onCheckForUpdates); };
    closeButton->onClick = [this, run] { run (onClose); };
    deleteHeaderButton.onClick = [this] { toggleDeleteAccordion(); };
    deleteConfirmToggle.onClick = [this]
    {
        // Changing the confirmation drops the message of an earlier failed attempt.
        showDeleteAccountError ({});
        updateDeleteAccountButtonState();
    };
    deleteAccountButton->onClick = [this, run]
    {
        // Repeats the test that enables the button, so the request depends on the state at the
        // moment of the click and not on how the button looked before. The demo target for
        // deletion also arrives here, because it triggers a click.
        if (isLoggedIn && deleteAccordionExpanded && deleteConfirmToggle.getToggleState())
        {
            showDeleteAccountError ({});
            run (onDeleteAccount);
        }
    };

    applyTexts();
    refreshInfo();
    // An embedded panel gets its size from its host. The fixed height covers the tallest state:
    // with a two-line address and the accordion open, the last card ends at y = 596.
    if (! embedded)
        setSize (480, 735);
    applyThemeColours();
}

AccountPanelComponent::~AccountPanelComponent()
{
    // Pairs with the registration in the constructor; without it the manager would go on notifying
    // a destroyed panel.
    LocaleManager::getInstance().removeLocaleListener (this);
}

juce::String AccountPanelComponent::versionText()
{
    // The two literals are joined at compile time, so the macro has to expand to a string literal.
    return "Version " BRISOLAN_VERSION_STRING;
}

// Ignores case and surrounding spaces. The same test picks the label's colour, adds the note under
// the address and sets the row height, so those three agree.
bool AccountPanelComponent::isHiddenAddress (const juce::String& address)
{
    return address.trim().endsWithIgnoreCase (privateRelaySuffix);
}

// Sets the texts that depend on the language alone. Those that also depend on account state are
// built in refreshInfo(), and the dropdown's items in populateEmailOptInItems().
void AccountPanelComponent::applyTexts()
{
    titleLabel.setText (panelText ("accountpanel_title"), juce::dontSendNotification);
    setPillText (*logoutButton, panelText ("accountpanel_logout"));
    setPillText (*signInButton, panelText ("loginform_sign_in"));
    emailOptInTitleLabel.setText (LocaleCase::toUpper (panelText ("communication_preferences_email_title")), juce::dontSendNotification);
    contactTitleLabel.setText (panelText ("accountpanel_contact"), juce::dontSendNotification);
    softwareTitleLabel.setText (panelText ("accountpanel_software_updates"), juce::dontSendNotification);
    setPillText (*checkForUpdatesButton, panelText ("accountpanel_check_for_updates"));
    deleteHeaderLabel.setText (panelText ("accountpanel_delete_account_button"), juce::dontSendNotification);
    setPillText (*deleteAccountButton, panelText ("accountpanel_delete_account_button"));
    deleteInfoLabel.setText (panelText ("accountpanel_delete_account_info"), juce::dontSendNotification);
    deleteConfirmToggle.setButtonText (panelText ("accountpanel_delete_account_confirm_toggle"));
    copyrightLabel.setText (LocaleManager::getInstance().getProductCopyrightString ("copyright_notice"), juce::dontSendNotification);
}

// Fills the dropdown and selects "off" before onChange is attached, so the initial setup cannot
// send a consent update. The safe pointer makes a late change notification harmless once the panel
// is gone.
void AccountPanelComponent::setupEmailOptInControls()
{
    emailOptInDropdown = std::make_unique<RoundedDropDownContainer> ("emailOptIn");
    emailOptInDropdown->setFontHeight (13.0f);
    emailOptInDropdown->scheduleAsyncComboThemeSync();
    populateEmailOptInItems();
    showStoredEmailConsent (false);
    juce::Component::SafePointer<AccountPanelComponent> safe (this);
    emailOptInDropdown->getComboBox().onChange = [safe]
    {
        if (safe != nullptr)
            safe->handleEmailOptInDropdownChanged();
    };
    addAndMakeVisible (*emailOptInDropdown);
}

// The order of the items is a contract: index 0 is on and index 1 is off.
// showStoredEmailConsent(), the change handler and localeChanged() all rely on it.
void AccountPanelComponent::populateEmailOptInItems()
{
    if (emailOptInDropdown == nullptr)
        return;
    // While this flag is set, handleEmailOptInDropdownChanged() returns at once, so replacing the
    // items is not taken for a choice by the user. The setter restores the previous value on
    // leaving the scope.
    const juce::ScopedValueSetter<bool> quiet (updatingEmailOptIn, true);
    emailOptInDropdown->setItems ({ panelText ("mobilesettings_option_on"), panelText ("mobilesettings_option_off") });
    emailOptInDropdown->setTooltip (panelText ("communication_preferences_email_optin"));
}

// Shows a value without sending it to the service: the selection is made without notification, and
// the flag blocks the handler as well.
void AccountPanelComponent::showStoredEmailConsent (bool enabled)
{
    if (emailOptInDropdown == nullptr)
        return;
    const juce::ScopedValueSetter<bool> quiet (updatingEmailOptIn, true);
    emailOptInDropdown->setSelectedItemIndex (enabled ? 0 : 1, juce::dontSendNotification);
    emailOptInDropdown->syncComboThemeColours();
    emailOptInDropdown->scheduleAsyncComboThemeSync();
}

// Sends the user's choice and lets the dropdown show it straight away; if the service reports
// failure, the selection goes back. Changes made by the panel itself are filtered out by the flag.
void AccountPanelComponent::handleEmailOptInDropdownChanged()
{
    if (updatingEmailOptIn || emailOptInDropdown == nullptr)
        return;
    const auto index = emailOptInDropdown->getComboBox().getSelectedItemIndex();
    // An empty selection has index -1 and must not be sent as "off".
    if (index != 0 && index != 1)
        return;

    // Stays disabled until the answer arrives, so a second choice cannot overlap with the pending
    // request. Both outcomes below enable it again.
    emailOptInDropdown->setEnabled (false);
    showEmailOptInError ({});
    // With two options the previous one is simply the other. Choosing on (index 0) gives 1, and on
    // failure fallBack == 0 is then false, which shows off again.
    const auto fallBack = index == 0 ? 1 : 0;
    juce::Component::SafePointer<AccountPanelComponent> safe (this);
    MarketingConsentService::updateConsentAsync (index == 0, "desktop_app", [safe, fallBack] (bool ok, const MarketingConsentService::Profile& profile)
    {
        // The answer can arrive after the panel has been closed, so the pointer is checked before
        // any member is used.
        if (safe == nullptr || safe->emailOptInDropdown == nullptr)
            return;
        if (! ok)
        {
            safe->showStoredEmailConsent (fallBack == 0);
            // A profile without an address fails without a reason of its own; the change still was not kept.
            safe->showEmailOptInError (profile.errorMessage.isNotEmpty() ? profile.errorMessage
                                                                         : juce::String ("Unable to update communication preference"));
        }
        safe->emailOptInDropdown->setEnabled (true);
    });
}

// Turns the service's raw reason into a translated message. The comparisons are exact, so the
// literals must match the service's wording; anything else, such as "HTTP 500", falls through to
// the general "not saved" text. An empty reason means no error.
juce::String AccountPanelComponent::emailOptInErrorText (const juce::String& reason)
{
    if (reason.isEmpty())
        return {};
    if (reason == "No auth token available")
        return panelText ("communication_preferences_sign_in_first");
    if (reason == "HTTP 0" || reason == "Network error")
        return panelText ("communication_preferences_unreachable");
    return panelText ("communication_preferences_not_saved");
}

void AccountPanelComponent::showEmailOptInError (const juce::String& reason)
{
    // The raw reason is kept, not the translated text, so localeChanged() can build the message
    // again in the new language. The tooltip shows the raw reason too.
    emailOptInErrorReason = reason;
    const auto text = emailOptInErrorText (reason);
    emailOptInErrorLabel.setText (text, juce::dontSendNotification);
    emailOptInErrorLabel.setTooltip (reason);
    emailOptInErrorLabel.setVisible (text.isNotEmpty());
}

void AccountPanelComponent::toggleDeleteAccordion()
{
    const auto wasOpen = deleteAccordionExpanded;
    deleteAccordionExpanded = ! deleteAccordionExpanded;
    // Closing withdraws the confirmation, so the user has to tick it again after reopening. No
    // notification is sent, which is why the error and the button state are updated by hand below.
    if (wasOpen)
        deleteConfirmToggle.setToggleState (false, juce::dontSendNotification);
    showDeleteAccountError ({});
    updateDeleteAccountButtonState();
    // The panel's own size does not change, so JUCE would not call this by itself. The cards below
    // the accordion have to move, and paint() has to turn the arrow.
    resized();
    repaint();
}

// Derives the state afresh from sign-in, accordion and confirmation, so code that changes one of
// the three must call this afterwards. A ticked box in an open accordion still leaves the button
// disabled and dimmed to 0.45 when nobody is signed in.
void AccountPanelComponent::updateDeleteAccountButtonState()
{
    if (deleteAccountButton == nullptr)
        return;
    // An account is deleted only by the user signed in to it.
    const auto enabled = isLoggedIn && deleteAccordionExpanded && deleteConfirmToggle.getToggleState();
    deleteAccountButton->setEnabled (enabled);
    setPanelAlpha (*deleteAccountButton, enabled ? 1.0f : 0.45f);
}

// An empty reason clears and hides the message. While the accordion is closed the text is stored
// but not shown; resized() reveals it on opening if it is not empty.
void AccountPanelComponent::showDeleteAccountError (const juce::String& reason)
{
    const auto text = reason.isEmpty() ? juce::String() : panelText ("accountpanel_delete_account_failed") + reason;
    deleteErrorLabel.setText (text, juce::dontSendNotification);
    deleteErrorLabel.setTooltip (text);
    deleteErrorLabel.setVisible (deleteAccordionExpanded && text.isNotEmpty());
}

// Brings everything that depends on the account state up to date: address, status line, and which
// of the sign-in, sign-out and delete buttons can be used.
void AccountPanelComponent::refreshInfo()
{
    const auto hidden = isHiddenAddress (userEmail);
    const auto show = isLoggedIn && userEmail.isNotEmpty();
    juce::String text;
    if (show)
    {
        text = panelText ("accountpanel_account_email") + userEmail;
        if (hidden)
            text << "\n" << panelText ("accountpanel_hidden_email_note");
    }
    emailLabel.setText (text, juce::dontSendNotification);
    emailLabel.setColour (juce::Label::textColourId, hidden ? C::CorePalette::PURPLE_MAGENTA : C::Text::PRIMARY.withAlpha ((juce::uint8) 0xF2));
    // Must be read before setVisible, or the change could no longer be detected.
    const auto visibilityChanged = emailLabel.isVisible() != show;
    emailLabel.setVisible (show);

    auto status = panelText ("accountpanel_login_status") + panelText (isLoggedIn ? "accountpanel_logged_in" : "accountpanel_logged_out");
    // Being offline is mentioned only for a signed-in user; otherwise the line just says logged
    // out.
    if (isLoggedIn && isOffline)
        status << " · " << panelText ("accountpanel_offline");
    loginStatusLabel.setText (status, juce::dontSendNotification);

    updateDeleteAccountButtonState();
    logoutButton->setEnabled (isLoggedIn);
    setPanelAlpha (*logoutButton, isLoggedIn ? 1.0f : 0.4f);
    signInButton->setEnabled (! isLoggedIn);
    setPanelAlpha (*signInButton, isLoggedIn ? 0.4f : 1.0f);

    // The address row takes no height while hidden, so the cards below have to shift when it
    // appears or goes away.
    if (visibilityChanged)
        resized();
}

void AccountPanelComponent::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

// The labels keep the colours they are given, so this has to run again after each theme change.
// Emphasis comes from opacity on the one primary colour, from 0xF2 (about 95%) for main text down
// to 0xB8 (about 72%) for the opt-in title.
void AccountPanelComponent::applyThemeColours()
{
    const auto primary = C::Text::PRIMARY;
    titleLabel.setColour (juce::Label::textColourId, primary);
    softwareTitleLabel.setColour (juce::Label::textColourId, primary);
    loginStatusLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xF2));
    contactTitleLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xF2));
    // Repeats the choice made in refreshInfo(); a plain primary colour here would wipe out the
    // marking of a hidden address on a theme change.
    emailLabel.setColour (juce::Label::textColourId, isHiddenAddress (userEmail) ? C::CorePalette::PURPLE_MAGENTA : primary.withAlpha ((juce::uint8) 0xF2));
    emailOptInTitleLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xB8));
    deleteHeaderLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xE6));
    deleteInfoLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xC7));
    deleteConfirmToggle.setColour (juce::ToggleButton::textColourId, primary.withAlpha ((juce::uint8) 0xF2));
    deleteConfirmToggle.setColour (juce::ToggleButton::tickColourId, primary);
    deleteConfirmToggle.setColour (juce::ToggleButton::tickDisabledColourId, primary.withAlpha (0.5f));
    deleteErrorLabel.setColour (juce::Label::textColourId, C::CorePalette::WARNING_RED);
    emailOptInErrorLabel.setColour (juce::Label::textColourId, C::CorePalette::WARNING_RED);
    // The accordion's outline depends on the brightness of the text colour, so it may have to
    // appear or disappear.
    deleteAccordion.repaint();
    for (auto* link : { &contactEmailLink, &communityChatLink, &websiteLink })
        link->setColour (juce::HyperlinkButton::textColourId, primary);
    versionLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xE6));
    copyrightLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xCC));
    vstTrademarkLabel.setColour (juce::Label::textColourId, C::Text::SECONDARY);
    asioTrademarkLabel.setColour (juce::Label::textColourId, C::Text::SECONDARY);
    if (emailOptInDropdown != nullptr)
        emailOptInDropdown->refreshThemeColours();
    if (closeButton != nullptr)
        closeButton->refreshThemeColours();
}

void AccountPanelComponent::localeChanged()
{
    MessageThreadCall::postWhileOnParent (*this, [] (AccountPanelComponent& self)
    {
        // Read before the items are replaced, since that can lose the selection;
        // showStoredEmailConsent() puts it back afterwards without sending an update.
        const auto on = self.emailOptInDropdown != nullptr && self.emailOptInDropdown->getComboBox().getSelectedItemIndex() == 0;
        self.applyTexts();
        self.populateEmailOptInItems();
        self.showStoredEmailConsent (on);
        // Translates the current error again from its stored reason; with no error the reason is
        // empty and the label stays hidden.
        self.showEmailOptInError (self.emailOptInErrorReason);
        self.refreshInfo();
        self.applyThemeColours();
        self.resized();
    });
}

// A hidden address carries a note on a second line and needs 36 pixels, an ordinary one 22. The
// account card adds 38 to this: 8 above, 22 for the status line and 8 below.
int AccountPanelComponent::emailRowHeight() const
{
    if (! emailLabel.isVisible())
        return 0;
    return isHiddenAddress (userEmail) ? 36 : 22;
}

// Lays the cards out from top to bottom by cutting rows off one column, with 5 pixels between
// cards. Each card's height is used twice, for its bounds and for the cut, and the two must stay
// equal or the cards below overlap or drift.
void AccountPanelComponent::resized()
{
    for (auto* card : { &accountCard, &emailCard, &contactCard, &softwareCard, &aboutCard })
        card->setVisible (useSectionCards);

    const auto w = getWidth();
    // Content starts at x = 27, the card's margin of 15 plus 12 of padding, and leaves the same
    // space on the right. A width of 480 gives 426 for content and 450 for the cards.
    const auto inner = juce::jmax (0, w - 54);
    const auto cardW = w - 30;
    juce::Rectangle<int> column (0, 12, w, juce::jmax (0, getHeight() - 24));

    // The three header buttons are placed from the right edge with gaps of 8: at width 480 close
    // starts at 440, log out spans 342 to 432 and sign in 244 to 334.
    closeButton->setBounds (w - 40, 10, 30, 30);
    logoutButton->setBounds (w - 138, 11, 90, 28);
    signInButton->setBounds (w - 236, 11, 90, 28);
    titleLabel.setBounds (12, 12, 200, juce::jmin (28, column.getHeight()));
    column.removeFromTop (28);
    column.removeFromTop (12);

    const auto e = emailRowHeight();
    accountCard.setBounds (15, column.getY(), cardW, e + 38);
    emailLabel.setBounds (27, column.getY() + 8, inner, e);
    loginStatusLabel.setBounds (27, column.getY() + 8 + e, inner, 22);
    column.removeFromTop (e + 38);
    column.removeFromTop (5);

    emailCard.setBounds (15, column.getY(), cardW, 66);
    emailOptInTitleLabel.setBounds (27, column.getY() + 8, inner, 16);
    emailOptInDropdown->setBounds (27, column.getY() + 28, juce::jmin (inner, 180), 30);
    {
        const auto x = emailOptInDropdown->getRight() + 10;
        // The message gets what is left of the row beside the dropdown. At width 480 the dropdown
        // ends at 207, so the label starts at 217 and is 236 wide; in a narrow panel the width
        // stops at 0.
        emailOptInErrorLabel.setBounds (x, column.getY() + 26, juce::jmax (0, 27 + inner - x), 34);
    }
    column.removeFromTop (66);
    column.removeFromTop (5);

    const auto accordionHeight = deleteAccordionExpanded ? 145 : 39;
    deleteAccordion.setBounds (15, column.getY(), cardW, accordionHeight);
    {
        const auto a = juce::jmax (0, deleteAccordion.getWidth() - 20);
        auto r = juce::jmax (0, deleteAccordion.getHeight() - 16);
        const auto h = juce::jmin (r, 23);
        // The clickable part of the header is its right third, but at least 56 pixels unless the
        // accordion itself is narrower. An inner width of 430 gives 143 for the button and 287 for
        // the label.
        const auto b = juce::jmin (a, juce::jmax (56, a / 3));
        deleteHeaderLabel.setBounds (10, 8, a - b, h);
        deleteHeaderButton.setBounds (10 + a - b, 8, b, h);
        if (deleteAccordionExpanded)
        {
            // The open height of 145 is made to fit these rows: after the header 106 pixels
            // remain, and 36 + 4 + 28 + 8 + 30 uses exactly that. Adding or enlarging a row means
            // raising 145 as well.
            juce::Rectangle<int> rows (10, h + 8, a, r - h);
            const auto place = [&] (juce::Component& c, int width, int height, int gapBefore)
            {
                rows.removeFromTop (gapBefore);
                c.setBounds (rows.removeFromTop (height).withWidth (width));
                c.setVisible (true);
            };
            place (deleteInfoLabel, a, 36, 0);
            place (deleteConfirmToggle, a, 28, 4);
            place (*deleteAccountButton, juce::jmin (a, 200), 30, 8);
            const auto button = deleteAccountButton->getBounds();
            deleteErrorLabel.setBounds (button.getRight() + 8, button.getY(), juce::jmax (0, a - button.getWidth() - 8), button.getHeight());
            deleteErrorLabel.setVisible (deleteErrorLabel.getText().isNotEmpty());
            updateDeleteAccountButtonState();
        }
        else
        {
            // The casts give the list one element type, which the loop needs because the members
            // are of different classes.
            for (juce::Component* c : { (juce::Component*) &deleteInfoLabel, (juce::Component*) &deleteConfirmToggle, (juce::Component*) deleteAccountButton.get(),
                                        (juce::Component*) &deleteErrorLabel })
            {
                c->setVisible (false);
                c->setBounds ({});
            }
        }
    }
    column.removeFromTop (accordionHeight);
    column.removeFromTop (5);

    contactCard.setBounds (15, column.getY(), cardW, 72);
    const auto m = juce::jmin (inner, 180);
    contactEmailLink.setBounds (27 + inner - m, column.getY() + 8, m, 22);
    // The title takes the space left of the right-aligned address link, less a gap of up to 8.
    // With 426 available the link gets 180 and the title 238.
    contactTitleLabel.setBounds (27, column.getY() + 8, (inner - m) - juce::jmin (inner - m, 8), 22);
    // The two links share the row equally: 426 gives 208 each with 10 between them. When space is
    // short the first keeps at least 80 if it can, and the jmin calls keep the gap and the second
    // width from going negative.
    const auto c = juce::jmin (inner, juce::jmax (80, (inner - 10) / 2));
    communityChatLink.setBounds (27, column.getY() + 34, c, 24);
    const auto gap = juce::jmin (inner - c, 10);
    websiteLink.setBounds (27 + c + gap, column.getY() + 34, inner - c - gap, 24);
    column.removeFromTop (72);
    column.removeFromTop (5);

    softwareCard.setBounds (15, column.getY(), cardW, 74);
    softwareTitleLabel.setBounds (27, column.getY() + 8, inner, 20);
    checkForUpdatesButton->setBounds (27, column.getY() + 34, juce::jmin (inner, 180), 30);
    column.removeFromTop (74);
    column.removeFromTop (5);

    aboutCard.setBounds (15, column.getY(), cardW, 88);
    versionLabel.setBounds (27, column.getY() + 8, inner, 15);
    copyrightLabel.setBounds (27, column.getY() + 23, inner, 15);
    vstTrademarkLabel.setBounds (27, column.getY() + 38, inner, 15);
    asioTrademarkLabel.setBounds (27, column.getY() + 53, inner, 15);

    // The cards cover the same area as the controls on them, so they have to stay at the bottom of
    // the stacking order.
    for (auto* card : { &accountCard, &emailCard, &contactCard, &softwareCard, &aboutCard })
        card->toBack();
}

// Draws the accordion's arrow, pointing up while open and down while closed. Before the first
// layout the header button has no size and nothing is drawn.
void AccountPanelComponent::paint (juce::Graphics& g)
{
    const auto button = deleteHeaderButton.getBounds();
    if (button.getWidth() <= 0 || button.getHeight() <= 0)
        return;
    // The button's bounds are relative to the accordion while this paints in the panel's
    // coordinates, so the accordion's position is added. At width 480 that is 15 + 440 - 14 = 441
    // for the tip, with the arms reaching 7 to either side.
    const auto xR = (float) (deleteAccordion.getX() + button.getRight() - 14);
    const auto yC = (float) deleteAccordion.getY() + (float) button.getY() + (float) button.getHeight() * 0.5f;
    const auto dy = deleteAccordionExpanded ? 2.8f : -2.8f;
    juce::Path chevron;
    chevron.startNewSubPath (xR - 7.0f, yC + dy);
    chevron.lineTo (xR, yC - dy);
    chevron.lineTo (xR + 7.0f, yC + dy);
    g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 0xD9));
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void AccountPanelComponent::registerDemoTargets (TargetRegistry& registry)
{
    namespace Ids = LegacyDemoTargetIds;
    // The registered actions may be run after the panel is destroyed, so they hold a weak
    // reference and do nothing once it is gone.
    const auto weakThis = juce::WeakReference<AccountPanelComponent> (this);
    // Calls one of the panel's callbacks directly, without going through the button. It holds a
    // pointer to the member, not a copy of the function, so a callback assigned after registration
    // is still found.
    const auto run = [weakThis] (std::function<void()> AccountPanelComponent::*callback)
    {
        return [weakThis, callback]
        {
            if (auto* panel = weakThis.get(); panel != nullptr && panel->*callback)
                (panel->*callback)();
        };
    };
    // Triggers a real click on the button, so its own onClick with all its checks runs.
    const auto click = [weakThis] (auto member)
    {
        return [weakThis, member]
        {
            if (auto* panel = weakThis.get(); panel != nullptr && (panel->*member) != nullptr)
                (panel->*member)->triggerClick();
        };
    };

    LegacyDemoRegistration::registerPanel (registry, Ids::Panel::account, this, {});
    LegacyDemoRegistration::registerButton (registry, Ids::Button::accountClose, closeButton.get(), click (&AccountPanelComponent::closeButton), {});
    LegacyDemoRegistration::registerButton (registry, Ids::Button::accountSignOut, logoutButton.get(), run (&AccountPanelComponent::onLogout), {});
    LegacyDemoRegistration::registerButton (registry, Ids::Button::accountLogin, signInButton.get(), run (&AccountPanelComponent::onSignIn), {});
    LegacyDemoRegistration::registerButton (registry, Ids::Button::accountCheckForUpdates, checkForUpdatesButton.get(),
                                            run (&AccountPanelComponent::onCheckForUpdates), {});
    // Deletion has to use click: running onDeleteAccount directly would bypass the sign-in,
    // open-accordion and confirmation checks in the button's handler.
    LegacyDemoRegistration::registerButton (registry, Ids::Button::accountDeleteAccount, deleteAccountButton.get(),
                                            click (&AccountPanelComponent::deleteAccountButton), {});
}
