// The editor's account drawer.
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"

#include "account/AccountRequests.h"
#include "account/LoginUtilities.h"
#include "ui/account/AccountPanelComponent.h"
#include "ui/account/AccountSessionCheck.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/editor/MasterEditor.h"
#include "ui/navigation/LibraryPanel.h"
#include "platform/pacing/MessageThreadCall.h"

namespace
{
using SafeAccountEditor = juce::Component::SafePointer<IXENLimiterAudioProcessorEditorV2>;

// Looked up through the parents on every call, not stored, so the answer follows where the editor
// sits now. It is null when no MasterEditor is above the editor or when that one has no overlay,
// so callers check it before use.
AuthLandingOverlay* accountOverlayOf (const juce::Component& editor)
{
    auto* master = editor.findParentComponentOfClass<MasterEditor>();
    return master != nullptr ? master->getAuthOverlay() : nullptr;
}
} // namespace

// The lambda gets the editor as its argument instead of capturing this; the drawer is built and
// filled in showConsolidatedAccountPopup, on the message thread.
void IXENLimiterAudioProcessorEditorV2::showAccountPanelPopup()
{
    MessageThreadCall::run (*this, [] (auto& editor) { editor.showConsolidatedAccountPopup(); });
}

void IXENLimiterAudioProcessorEditorV2::hideAccountPanelPopup()
{
    hideDrawer (Drawer::account);
}

void IXENLimiterAudioProcessorEditorV2::toggleAccountPanelPopup()
{
    // Before the first opening there is no host, which counts as closed, so the first toggle opens
    // the drawer.
    if (auto* host = getDrawerHost (Drawer::account); host != nullptr && host->isShown())
        hideAccountPanelPopup();
    else
        showAccountPanelPopup();
}

// Reads the session afresh on each call. Without an overlay the result keeps its defaults: empty
// strings and signed out.
IXENLimiterAudioProcessorEditorV2::ResolvedAccountUiState IXENLimiterAudioProcessorEditorV2::resolveAccountUiState() const
{
    ResolvedAccountUiState resolved;
    if (auto* overlay = accountOverlayOf (*this))
    {
        const auto& session = overlay->getLoginUtilities();
        resolved.fullName = session.userFullName;
        resolved.emailAddress = session.userEmailAddress;
        // Both times are in milliseconds and the last one still counts: with an expiry of 5000,
        // the session is signed in at 5000 and signed out at 5001. Name and address are filled in
        // even when the token has expired.
        resolved.signedIn = session.accessToken.isNotEmpty()
                         && session.accessTokenExpiry >= juce::Time::currentTimeMillis();
    }
    return resolved;
}

void IXENLimiterAudioProcessorEditorV2::showConsolidatedAccountPopup()
{
    if (getParentComponent() == nullptr)
        return;

    // openDrawer closes the other drawers and the library drawer first.
    openDrawer (Drawer::account, [this]
    {
        // Runs on the first opening only, so the callbacks below are wired once and must look up
        // session and overlay when they are called.
        auto panel = std::make_unique<AccountPanelComponent> (&state, false);
        panel->useSectionCards = true;
        panel->resized();
        panel->repaint();

        // The callbacks hold a safe pointer because some answers arrive later, when the editor may
        // already be deleted.
        const SafeAccountEditor safeThis (this);
        panel->onClose = [safeThis]
        {
            if (safeThis != nullptr && safeThis->getParentComponent() != nullptr)
                safeThis->hideAccountPanelPopup();
        };
        panel->onLogout = [safeThis]
        {
            if (safeThis == nullptr)
                return;
            if (auto* overlay = accountOverlayOf (*safeThis))
                overlay->signOut();
            // Signing out by hand takes the same path as a session the server refused, which
            // clears the panel's account fields.
            safeThis->applyAccountSessionCheck ((int) AccountSessionCheck::Outcome::rejected);
        };
        panel->onSignIn = [safeThis]
        {
            if (safeThis == nullptr || safeThis->getParentComponent() == nullptr)
                return;
            safeThis->hideAccountPanelPopup();
            if (auto* master = safeThis->findParentComponentOfClass<MasterEditor>())
                master->showAuthOverlay (AuthLandingOverlay::View::logIn, MasterEditor::OverlayOpening::byUser);
        };
        panel->onCheckForUpdates = [safeThis]
        {
            if (safeThis == nullptr || safeThis->getParentComponent() == nullptr)
                return;
            // The pill stays lit while the check runs and goes out with its answer, whatever it is.
            if (safeThis->versionManager != nullptr)
                safeThis->versionManager->onRequestedCheckFinished = [safeThis]
                {
                    if (safeThis != nullptr && safeThis->accountPanel != nullptr)
                        safeThis->accountPanel->checkForUpdatesButton->setToggleState (false, juce::dontSendNotification);
                };
            // Started after the handler is set, so that even an immediate answer would find it.
            safeThis->checkForUpdatesNow();
        };
        panel->onDeleteAccount = [safeThis]
        {
            // Asks the session again instead of trusting the panel's flag: a token that expired
            // while the drawer was open stops the deletion here.
            if (safeThis == nullptr || safeThis->accountPanel == nullptr || ! safeThis->resolveAccountUiState().signedIn)
                return;
            // Disabled before the request leaves, so a second click cannot send another one while
            // the first is pending.
            safeThis->accountPanel->deleteAccountButton->setEnabled (false);
            AccountRequests::deleteAccountAsync ([safeThis] (bool deleted, const juce::String& reason)
            {
                if (safeThis == nullptr || safeThis->accountPanel == nullptr)
                    return;
                if (! deleted)
                {
                    safeThis->accountPanel->updateDeleteAccountButtonState();
                    safeThis->accountPanel->showDeleteAccountError (reason);
                    return;
                }
                if (auto* overlay = accountOverlayOf (*safeThis))
                    overlay->signOut();
                // The call is a toggle, so it is made only when the section is expanded; on a
                // collapsed one it would do the opposite.
                if (safeThis->accountPanel->deleteAccordionExpanded)
                    safeThis->accountPanel->toggleDeleteAccordion();
                safeThis->applyAccountSessionCheck ((int) AccountSessionCheck::Outcome::rejected);
            });
        };

        // Kept as a plain pointer before ownership passes to the drawer host. The lines after
        // openDrawer rely on it being set.
        accountPanel = panel.get();
        return panel;
    });

    // Later openings reuse the panel, so the account shown is refreshed here and not in the
    // factory above.
    const auto resolved = resolveAccountUiState();
    accountPanel->userName = resolved.fullName;
    accountPanel->refreshInfo();
    accountPanel->userEmail = resolved.emailAddress;
    accountPanel->refreshInfo();
    accountPanel->isLoggedIn = resolved.signedIn;
    accountPanel->isOffline = false;
    accountPanel->refreshInfo();
    accountPanel->repaint();

    auto* overlay = accountOverlayOf (*this);
    if (! resolved.signedIn || overlay == nullptr)
        return;

    const SafeAccountEditor safeThis (this);
    AccountRequests::readProfileAsync ([safeThis] (bool ok, const MarketingConsentService::Profile& profile)
    {
        // This answer and the session check's can come in either order. The logged-in test keeps a
        // late profile from restoring the consent that a rejected session has just cleared.
        if (ok && safeThis != nullptr && safeThis->accountPanel != nullptr && safeThis->accountPanel->isLoggedIn)
            safeThis->accountPanel->showStoredEmailConsent (profile.emailNotificationsEnabled);
    });

    AccountSessionCheck::run (*overlay, [safeThis] (AccountSessionCheck::Outcome outcome)
    {
        if (safeThis != nullptr)
            safeThis->applyAccountSessionCheck ((int) outcome);
    });
}

// The outcome must be a value of AccountSessionCheck::Outcome passed as an int. Confirmed and
// offline change only the offline mark; rejected goes on to empty the panel. Before the drawer's
// first opening there is nothing to update.
void IXENLimiterAudioProcessorEditorV2::applyAccountSessionCheck (int outcome)
{
    auto* host = getDrawerHost (Drawer::account);
    if (accountPanel == nullptr || host == nullptr)
        return;

    using Outcome = AccountSessionCheck::Outcome;
    switch ((Outcome) outcome)
    {
        case Outcome::confirmed:
            accountPanel->isOffline = false;
            accountPanel->refreshInfo();
            return;
        case Outcome::offline:
            // An unreachable server says nothing about the session: it stays, shown as offline.
            accountPanel->isOffline = true;
            accountPanel->refreshInfo();
            return;
        case Outcome::rejected:
            break;
    }

    // Must come before the flag is cleared below, since the condition reads it. If the drawer was
    // closed before the answer came, only the panel is cleared, and the next opening reads the
    // session again.
    if (host->isShown() && accountPanel->isLoggedIn)
        if (auto* overlay = accountOverlayOf (*this); overlay != nullptr && overlay->getLoginUtilities().accessToken.isNotEmpty())
            overlay->signOut();

    accountPanel->isLoggedIn = false;
    accountPanel->isOffline = false;
    accountPanel->refreshInfo();
    accountPanel->repaint();
    accountPanel->userName = {};
    accountPanel->refreshInfo();
    accountPanel->userEmail = {};
    accountPanel->refreshInfo();
    // Consent belongs to the account that has gone, so it must not stay on show for the next one.
    accountPanel->showStoredEmailConsent (false);
}
