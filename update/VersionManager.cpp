/*
 * Runs version checks in the background and shows their result over the owner component.
 * performVersionCheck() queues the blocking request on the task pool, and the answer is posted
 * back to handleOutcome(), which calls the callbacks and picks the update card, the up-to-date
 * notice or the failure notice. Daily and requested checks share this path; the `manual` flag
 * carried along with the job keeps a daily check silent unless it finds a newer version. The
 * shared alive flag stops late answers from reaching a deleted manager.
 */
#include "update/VersionManager.h"

#include "account/TaskManager.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/dialogs/CardHold.h"
#include "ui/locale/LocaleManager.h"
#include "update/NoUpdateDialog.h"
#include "update/UpdateDialog.h"

VersionManager::VersionManager() = default;

VersionManager::~VersionManager()
{
    alive->store (false);
    stopTimer();
    deleteActiveDialog();
    deleteOpenNotice();
}

void VersionManager::deleteOpenNotice()
{
    NoUpdateDialog::closeLater (openNotice);
}

juce::String VersionManager::installedVersion()
{
    return BRISOLAN_VERSION_STRING;
}

// Compares part by part as numbers, so "1.10" is newer than "1.9". The shorter list is filled with
// zeros, which makes "1.2" and "1.2.0" equal, and equal versions are not newer.
bool VersionManager::isNewer (const juce::String& latest, const juce::String& installed)
{
    auto a = VersionCheckService::parseVersion (latest);
    auto b = VersionCheckService::parseVersion (installed);
    const auto length = std::max (a.size(), b.size());
    a.resize (length, 0);
    b.resize (length, 0);
    for (size_t i = 0; i < length; ++i)
        if (a[i] != b[i])
            return a[i] > b[i];
    return false;
}

void VersionManager::timerCallback()
{
    // Marks the check as a daily one, so that its failure or an up-to-date result opens no notice.
    manualCheck = false;
    performVersionCheck();
}

void VersionManager::performVersionCheck()
{
    auto* pool = TaskManager::getInstance().auth();
    if (pool == nullptr)
    {
        // A requested check still needs an answer so that onRequestedCheckFinished is called; here
        // it comes directly, before this method returns. A daily check is dropped and the timer
        // tries again next period.
        if (manualCheck)
            handleOutcome (false, {}, "no task pool", true, owner);
        return;
    }

    const auto language = LocaleManager::getInstance().getCurrentLanguage();
    // Copied now because `manualCheck` and `owner` may change while the request runs, and because
    // the worker must not read the manager's fields.
    const auto manual = manualCheck;
    const auto capturedOwner = owner;
    auto requests = pool->getActiveRequests();

    // The job carries the manager's address only to hand it back to the message thread; it is used there
    // after the alive flag, which the destructor clears on that same thread, says the manager still exists.
    pool->queueTask ([manager = this, flag = alive, language, manual, capturedOwner, requests]
    {
        // The manager may have gone while the job waited in the queue; then no request is sent.
        if (! flag->load())
            return;

        VersionCheckService::VersionInfo info;
        juce::String error;
        const auto success = VersionCheckService::checkForUpdates (info, error, language, requests.get());

        // A request the pool's teardown aborted has nobody left to tell.
        if (requests->isAborted() || ! flag->load())
            return;

        MessageThreadCall::later ([manager, flag, success, info, error, manual, capturedOwner]
        {
            if (flag->load())
                manager->handleOutcome (success, info, error, manual, capturedOwner);
        });
    });
}

void VersionManager::handleOutcome (bool success, const VersionCheckService::VersionInfo& info, const juce::String& error,
                                    bool manual, juce::Component::SafePointer<juce::Component> capturedOwner)
{
    // Runs last on every path, after any card or notice is up. It does nothing for a daily check.
    const auto finishRequested = [this, manual]
    {
        if (! manual)
            return;
        manualCheck = false;
        if (onRequestedCheckFinished)
            onRequestedCheckFinished();
    };

    if (! success)
    {
        if (onError)
            onError (error);
        // A check the user asked for says that it failed; the daily one stays quiet.
        if (manual && capturedOwner != nullptr && capturedOwner->getParentComponent() != nullptr)
        {
            // The show methods read the `owner` field, so it is set back to the component this
            // check was started for.
            owner = capturedOwner;
            showCheckFailedNotice();
        }
        finishRequested();
        return;
    }

    // An installed version equal to or newer than the published one takes the no-update path
    // below.
    if (isNewer (info.currentVersion, installedVersion()))
    {
        if (onUpdateAvailable)
            onUpdateAvailable (info);
        if (capturedOwner != nullptr && capturedOwner->getParentComponent() != nullptr)
        {
            owner = capturedOwner;
            showUpdateDialog (info, manual);
        }
        finishRequested();
        return;
    }

    if (onNoUpdate)
        onNoUpdate();
    if (manual)
    {
        if (capturedOwner != nullptr && capturedOwner->getParentComponent() != nullptr)
        {
            owner = capturedOwner;
            showNoUpdateDialog();
        }
    }
    finishRequested();
}

void VersionManager::deleteActiveDialog()
{
    // A JUCE parent does not own its children, so the card is detached here and then destroyed by
    // its unique_ptr.
    if (activeDialog != nullptr)
        if (auto* parent = activeDialog->getParentComponent())
            parent->removeChildComponent (activeDialog.get());
    activeDialog.reset();
}

void VersionManager::showUpdateDialog (const VersionCheckService::VersionInfo& info, bool manual)
{
    if (owner == nullptr || owner->getParentComponent() == nullptr)
        return;

    // The new card replaces one still open; an owner without a parent returned above and leaves
    // the old card alone.
    deleteActiveDialog();

    auto card = std::make_unique<UpdateDialog> (info, manual);
    if (anchorBoundsProvider)
    {
        card->hasAnchorBounds = true;
        card->anchorBounds = anchorBoundsProvider();
        card->anchorBoundsProvider = anchorBoundsProvider;
    }

    card->setVisible (true);
    // The card must be a child of the owner before positionInParent(), which needs a parent to
    // work from.
    owner->addAndMakeVisible (*card);
    card->positionInParent();
    card->scheduleFrostedBackgroundCapture();
    card->toFront (true);
    card->setAlwaysOnTop (true);
    CardHold::behind (*card);
    card->grabKeyboardFocus();

    // Both close callbacks are posted by the card after its own click or timer has returned.
    auto close = [flag = alive, manager = this, cardPtr = card.get()]
    {
        // A close posted by a card that has since been replaced must not delete its successor, so
        // the captured pointer is compared with the active card and never dereferenced.
        if (flag->load() && manager->activeDialog.get() == cardPtr)
            manager->deleteActiveDialog();
    };
    card->onDismiss = close;
    card->onDownloadFinished = close;
    activeDialog = std::move (card);
}

void VersionManager::showNoUpdateDialog()
{
    if (owner == nullptr || owner->getParentComponent() == nullptr)
        return;

    // An update card and a notice are not left up together: the card goes first, then any earlier
    // notice.
    deleteActiveDialog();
    deleteOpenNotice();
    openNotice = NoUpdateDialog::showOver (*owner, installedVersion());
}

// The notice is not given the error text; that goes only to onError in handleOutcome().
void VersionManager::showCheckFailedNotice()
{
    if (owner == nullptr || owner->getParentComponent() == nullptr)
        return;

    deleteActiveDialog();
    // A failure stays until closed, so a second request replaces the notice instead of stacking another.
    deleteOpenNotice();
    openNotice = NoUpdateDialog::showFailureOver (*owner);
}
