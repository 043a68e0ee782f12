/*
 * Tests how VersionManager turns the result of a version check into callbacks and dialogs.
 * performVersionCheck works in the background and its result arrives through the message queue, so
 * those tests pump messages until a callback or dialog shows up; others call handleOutcome
 * directly, where only the reaction to a result matters. A newer version brings an update card,
 * while the up-to-date and failure notices appear only for a check the user asked for. Dialogs
 * leave their parent at once but are deleted on a later turn, which several tests hold on to.
 */
#include "update/NoUpdateDialog.h"
#include "update/UpdateDialog.h"
#include "ui/locale/LocaleManager.h"
#include "update/VersionManager.h"

#include "account/TaskManager.h"
#include "fakes/FakeAccountServer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>

using brisolan::test::FakeAccountServer;
using brisolan::test::pumpMessages;
using brisolan::test::pumpUntil;

namespace
{
// The editor stand-in: the manager's owner must sit in a parent, as the editor sits in its window.
struct EditorStandIn
{
    EditorStandIn()
    {
        window.setSize (1000, 800);
        editor.setSize (1000, 800);
        window.addAndMakeVisible (editor);
        TaskManager::addRef();
    }
    ~EditorStandIn() { TaskManager::release(); }

    // The order matters: members are destroyed in reverse, so the editor goes first and can still
    // detach itself from a living window.
    juce::Component window, editor;
};

// Looks at direct children only and returns the first match, or null if there is none.
template <typename T>
T* childOfType (juce::Component& parent)
{
    for (auto* c : parent.getChildren())
        if (auto* t = dynamic_cast<T*> (c))
            return t;
    return nullptr;
}

// The version is pasted into the JSON without escaping, so it must not contain quotes or
// backslashes.
juce::String versionAnswer (const juce::String& version)
{
    return R"({"GET /frellix/version/": {"status": 200, "json": {"current_version": ")" + version
         + R"(", "release_notes": {"en": ["One", "Two"]}, "download_urls": {"macx86": "https://dl.example.test/a.dmg"}}}})";
}
} // namespace

TEST (VersionManager, VersionsCompareNumberByNumber)
{
    struct Case { const char* latest; const char* installed; bool newer; };
    const Case cases[] = {
        { "0.9.18", "0.9.18", false }, { "0.9.18.1", "0.9.18", true }, { "0.10", "0.9.18", true },
        { "0.9.9", "0.9.18", false }, { "", "0.9.18", false }, { "", "", false }, { "1", "0.99.99", true },
        { "1.0.0.0", "1", false }, { "2.0-beta", "1.9", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VersionManager::isNewer (c.latest, c.installed), c.newer) << c.latest << " vs " << c.installed;
}

TEST (VersionManager, AManualCheckAgainstTheServerShowsTheUpdateCardWithItsNotes)
{
    // Nothing is scripted here: the server's default answer offers 1.2.0, which has to be newer
    // than the installed version for the card to appear.
    FakeAccountServer server;
    ASSERT_TRUE (server.isRunning());
    EditorStandIn ui;
    VersionManager manager;
    manager.owner = &ui.editor;
    manager.manualCheck = true;
    manager.performVersionCheck();

    ASSERT_TRUE (pumpUntil ([&] { return manager.getActiveDialog() != nullptr; })) << "the card never came";
    auto* card = dynamic_cast<UpdateDialog*> (manager.getActiveDialog());
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getParentComponent(), &ui.editor);
    EXPECT_EQ (card->getInfo().currentVersion, "1.2.0");
    // A card the user asked for opens with its notes unfolded, 480 high; the automatic check in
    // the next test expects it folded, at 220.
    EXPECT_TRUE (card->isNotesExpanded());
    EXPECT_EQ (card->getHeight(), 480);
    EXPECT_EQ (server.requestsTo ("/frellix/version/").size(), 1);

    // Dismiss: the card leaves its parent at once and is deleted by the manager on a later turn.
    card->getDismissButton()->onClick();
    EXPECT_NE (manager.getActiveDialog(), nullptr) << "deleted later, not inside the click";
    EXPECT_EQ (card->getParentComponent(), nullptr);
    pumpUntil ([&] { return manager.getActiveDialog() == nullptr; });
    EXPECT_EQ (manager.getActiveDialog(), nullptr);
    EXPECT_EQ (childOfType<UpdateDialog> (ui.editor), nullptr);
}

TEST (VersionManager, AnAutomaticCheckShowsTheCardCollapsedAndTwoChecksLeaveOneCard)
{
    FakeAccountServer server;
    ASSERT_TRUE (server.isRunning());
    EditorStandIn ui;
    VersionManager manager;
    manager.owner = &ui.editor;
    int answers = 0;
    manager.onUpdateAvailable = [&] (const VersionCheckService::VersionInfo&) { ++answers; };
    // Both checks start before any message is pumped, so the second is under way before the first
    // answer is handled.
    manager.performVersionCheck();
    manager.performVersionCheck();

    // Waits for two answers rather than for a card, since the callback runs for each answer while
    // only one card may remain.
    ASSERT_TRUE (pumpUntil ([&] { return answers == 2; })) << "both answers never came";
    EXPECT_EQ (server.requestsTo ("/frellix/version/").size(), 2);
    int cards = 0;
    for (auto* c : ui.editor.getChildren())
        cards += dynamic_cast<UpdateDialog*> (c) != nullptr ? 1 : 0;
    EXPECT_EQ (cards, 1);
    auto* card = dynamic_cast<UpdateDialog*> (manager.getActiveDialog());
    EXPECT_FALSE (card->isNotesExpanded());
    EXPECT_EQ (card->getHeight(), 220);
}

TEST (VersionManager, UpToDateShowsTheNoticeOnlyForAManualCheckAndItIsDeletedAfterItsClick)
{
    FakeAccountServer server;
    ASSERT_TRUE (server.isRunning());
    // The server offers exactly the installed version, and an equal version is not newer.
    server.script (versionAnswer (VersionManager::installedVersion()));
    EditorStandIn ui;
    VersionManager manager;
    manager.owner = &ui.editor;

    int noUpdates = 0;
    manager.onNoUpdate = [&] { ++noUpdates; };
    manager.performVersionCheck();
    ASSERT_TRUE (pumpUntil ([&] { return noUpdates == 1; })) << "the answer never came";
    EXPECT_EQ (childOfType<NoUpdateDialog> (ui.editor), nullptr) << "an automatic check shows nothing";

    manager.manualCheck = true;
    manager.performVersionCheck();
    ASSERT_TRUE (pumpUntil ([&] { return childOfType<NoUpdateDialog> (ui.editor) != nullptr; })) << "the notice never came";
    // The request is used up by its check, so a later automatic one is not taken for a manual one.
    EXPECT_FALSE (manager.manualCheck);

    // A SafePointer turns null when the component is deleted, which is how the end of this test
    // can see the deletion.
    juce::Component::SafePointer<NoUpdateDialog> notice (childOfType<NoUpdateDialog> (ui.editor));
    // Centred in the 1000 x 800 editor: (1000 - 380) / 2 = 310 and (800 - 200) / 2 = 300. The
    // button is centred across the notice in the same way: (380 - 100) / 2 = 140.
    EXPECT_EQ (notice->getBounds(), juce::Rectangle<int> (310, 300, 380, 200));
    EXPECT_EQ (notice->getOkButton().getBounds(), juce::Rectangle<int> (140, 122, 100, 36));

    // The click must return into a live button: the notice only leaves its parent now.
    notice->getOkButton().onClick();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getParentComponent(), nullptr);
    pumpMessages();
    EXPECT_EQ (notice, nullptr);
}

TEST (VersionManager, TheNoticeClosesItselfAfterThreeSeconds)
{
    juce::Component window, editor;
    window.setSize (400, 300);
    editor.setSize (400, 300);
    window.addAndMakeVisible (editor);
    auto notice = NoUpdateDialog::showOver (editor, "1.0.0");
    ASSERT_NE (notice, nullptr);
    // The editor is narrower than the notice would like: 400 - 32 = 368, which leaves 16 on each
    // side, and (300 - 200) / 2 = 50 above.
    EXPECT_EQ (notice->getBounds(), juce::Rectangle<int> (16, 50, 368, 200)) << "min(w - 32, 380) wide, centred";
    // No manager takes part, so the notice has to remove itself; pumpUntil must be willing to wait
    // longer than the notice stays up.
    EXPECT_TRUE (pumpUntil ([&] { return notice == nullptr; }));
}

TEST (VersionManager, AFailedCheckTheUserAskedForSaysSoAndTheDailyOneStaysQuiet)
{
    // The title and message are compared with fixed English texts below, so the language has to be
    // set first.
    LocaleManager::getInstance().initialize ("en");
    FakeAccountServer server;
    ASSERT_TRUE (server.isRunning());
    server.script (R"({"GET /frellix/version/": {"status": 503, "text": "down"}})");

    for (const auto manual : { true, false })
    {
        SCOPED_TRACE (manual ? "asked for" : "daily");
        EditorStandIn ui;
        VersionManager manager;
        manager.owner = &ui.editor;
        manager.manualCheck = manual;
        juce::String error;
        int finished = 0;
        // onError runs in both rounds; only the notice and the finished callback depend on whether
        // the check was asked for.
        manager.onError = [&] (const juce::String& e) { error = e; };
        manager.onRequestedCheckFinished = [&] { ++finished; };
        manager.performVersionCheck();
        ASSERT_TRUE (pumpUntil ([&] { return error.isNotEmpty(); })) << "the failure never came";
        EXPECT_TRUE (error.endsWith ("503"));

        // There is no further pumping from here on, so the notice, the callback and the reset of
        // manualCheck must all be done along with the error.
        auto* notice = childOfType<NoUpdateDialog> (ui.editor);
        EXPECT_EQ (notice != nullptr, manual);
        if (notice != nullptr)
        {
            EXPECT_EQ (notice->getTitleLabel().getText(), "Update Check Failed");
            EXPECT_TRUE (notice->getMessageLabel().getText().startsWith ("Could not reach the update server"));
        }
        EXPECT_EQ (finished, manual ? 1 : 0) << "the asking pill is told the check is over";
        EXPECT_FALSE (manager.manualCheck);
    }
}

// Whatever a requested check ends in, the one who asked hears that it is over, once.
TEST (VersionManager, EveryAnswerToARequestedCheckEndsIt)
{
    struct Case
    {
        const char* what;
        bool success;
        juce::String version;
    };
    for (const auto& c : { Case { "newer", true, "99.0.0" }, Case { "same", true, VersionManager::installedVersion() },
                           Case { "failed", false, {} } })
    {
        SCOPED_TRACE (c.what);
        EditorStandIn ui;
        VersionManager manager;
        int finished = 0;
        manager.onRequestedCheckFinished = [&] { ++finished; };
        VersionCheckService::VersionInfo info;
        info.currentVersion = c.version;
        // Hands over the result directly, without server or background job. The fourth argument
        // marks the check as asked for, which the manager's own manualCheck would otherwise say.
        manager.handleOutcome (c.success, info, c.success ? juce::String() : "offline", true, &ui.editor);
        EXPECT_EQ (finished, 1);
        const auto shown = std::count_if (ui.editor.getChildren().begin(), ui.editor.getChildren().end(), [] (auto* child)
        {
            return dynamic_cast<UpdateDialog*> (child) != nullptr || dynamic_cast<NoUpdateDialog*> (child) != nullptr;
        });
        EXPECT_EQ (shown, 1) << "a card or a notice";
        // The same outcome once more, now as an automatic check: the count must stay at 1.
        manager.handleOutcome (c.success, info, {}, false, &ui.editor);
        EXPECT_EQ (finished, 1) << "a daily check is nobody's request";
    }
}

TEST (VersionManager, AManagerDestroyedWhileItsCheckRunsHearsNothingAndTheTeardownAbortsTheRequest)
{
    FakeAccountServer server;
    ASSERT_TRUE (server.isRunning());
    // The answer is held back for a minute, so the request is certainly still open when the
    // manager goes.
    server.script (R"({"GET /frellix/version/": {"status": 200, "delay_ms": 60000, "json": {"current_version": "9.0"}}})");
    EditorStandIn ui;
    {
        VersionManager manager;
        manager.owner = &ui.editor;
        manager.performVersionCheck();
        // Waits until the server has seen the request; otherwise the manager could be gone before
        // the job had even connected.
        ASSERT_TRUE (pumpUntil ([&] { return server.requestsTo ("/frellix/version/").size() == 1; }));
    }
    const auto start = juce::Time::getMillisecondCounterHiRes();
    TaskManager::release();   // the pool's teardown aborts the hanging request instead of waiting for it
    TaskManager::addRef();
    // A safety net on a real request that would hang for a minute: far above any abort.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 20000.0) << "the request was waited out";
    pumpMessages(); // the teardown joined the job: whatever it posted is queued by now
    // Had the result still been acted on, version 9.0 could have put a card on the editor, which
    // outlives the manager.
    EXPECT_EQ (ui.editor.getNumChildComponents(), 0);
}

TEST (VersionManager, WithoutAParentForTheOwnerNothingIsShownButTheCallbackRuns)
{
    juce::Component lonely;
    lonely.setSize (800, 600);
    VersionManager manager;
    int updates = 0;
    manager.onUpdateAvailable = [&] (const VersionCheckService::VersionInfo&) { ++updates; };
    VersionCheckService::VersionInfo info;
    info.currentVersion = "99.0";
    info.isValid = true;
    // The version is newer and the check was asked for, so a card would be due; only the owner's
    // missing parent prevents it.
    manager.handleOutcome (true, info, {}, true, &lonely);
    EXPECT_EQ (updates, 1);
    EXPECT_EQ (manager.getActiveDialog(), nullptr);
    EXPECT_EQ (lonely.getNumChildComponents(), 0);
}

TEST (VersionManager, ANoticeStillOpenGoesWithItsManager)
{
    juce::Component window, editor;
    window.setSize (800, 600);
    editor.setSize (800, 600);
    window.addAndMakeVisible (editor);
    // On the heap, so that the test can destroy the manager while the editor and the notice's
    // pointer are still there to look at.
    auto manager = std::make_unique<VersionManager>();
    VersionCheckService::VersionInfo info;
    info.currentVersion = VersionManager::installedVersion();
    info.isValid = true;
    manager->handleOutcome (true, info, {}, true, &editor);
    juce::Component::SafePointer<NoUpdateDialog> notice (childOfType<NoUpdateDialog> (editor));
    ASSERT_NE (notice, nullptr);
    manager.reset();
    // Checked before any pumping: the notice must be detached by the manager's destructor itself,
    // while its deletion may wait for the messages pumped next.
    EXPECT_EQ (editor.getNumChildComponents(), 0) << "off the editor at once";
    pumpMessages();
    EXPECT_EQ (notice, nullptr);
}
