/*
 * Checks the update card, from its layout to the download it starts, against a local fake server
 * and with a recorder in place of the system opener. The layout tests ask the card directly. Most
 * download tests go through the fixture, whose helper builds a card for an address, clicks its
 * button and pumps messages until the download is over; the outcome is then read from the status
 * text, the Downloads folder and the addresses the opener was given. The launcher is process-wide,
 * so the recorder takes itself out again when it goes.
 */
#include "update/UpdateDialog.h"

#include "account/TaskManager.h"
#include "platform/ExternalOpener.h"
#include "processor/services/ProcessServicesHold.h"
#include "ui/locale/LocaleManager.h"
#include "fakes/FakeAccountServer.h"
#include "support/MessagePump.h"
#include "support/SilentServer.h"
#include "support/Watchdog.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

using brisolan::test::FakeAccountServer;
using brisolan::test::pumpUntil;

namespace
{
// Sets no download address and no hash, so a card built from this alone has no installer to fetch.
// Tests that want a download fill in the address fields themselves.
VersionCheckService::VersionInfo infoWith (const juce::String& notes, bool force = false)
{
    VersionCheckService::VersionInfo info;
    info.currentVersion = "1.2.0";
    info.releaseDate = "2026-12-01";
    info.releaseNotes = notes;
    info.forceUpdate = force;
    info.isValid = true;
    return info;
}

// The bytes the fake server sends for a body of `size` bytes.
juce::MemoryBlock fakeBody (int size)
{
    // Has to match the server's bytes exactly, because the expected SHA-256 is computed from this
    // block. The values start 3, 10, 17 and stay below 251: index 35 gives 248, index 36 gives 255
    // % 251 = 4.
    juce::MemoryBlock block ((size_t) size);
    for (int i = 0; i < size; ++i)
        block[(size_t) i] = (char) ((i * 7 + 3) % 251);
    return block;
}

// Records what would have been handed to the system instead of starting xdg-open.
struct RecordingOpener
{
    RecordingOpener()
    {
        // The lambda keeps a pointer to this object, so the recorder must stay where it was built
        // and the destructor has to take the launcher away. Entry 1 of the arguments is the
        // address to open; the returned flag is the launcher's verdict.
        ExternalOpener::setLauncher ([this] (const juce::StringArray& arguments)
        {
            opened.add (arguments[1]);
            return succeeds;
        });
    }
    ~RecordingOpener() { ExternalOpener::setLauncher ({}); }
    juce::StringArray opened;
    bool succeeds = true;
};
} // namespace

TEST (UpdateDialog, CardLayoutAndPlacement)
{
    LocaleManager::getInstance().initialize ("en");
    juce::Component parent;
    parent.setSize (600, 400);

    UpdateDialog card (infoWith ("Faster meters\nNew presets"), false);
    EXPECT_EQ (card.getWidth(), 450);
    EXPECT_EQ (card.getHeight(), 220);
    // Two buttons of 185 with a gap of 15 take 385. Centred in 450 that leaves 65, so the left one
    // starts at 32 and the right one at 32 + 185 + 15 = 232.
    EXPECT_EQ (card.getDownloadButton().getBounds(), juce::Rectangle<int> (32, 160, 185, 40));
    EXPECT_EQ (card.getDismissButton()->getBounds(), juce::Rectangle<int> (232, 160, 185, 40));
    EXPECT_EQ (card.getAccordionToggle()->text, "What's new");
    EXPECT_EQ (card.getVersionLabel().getText(), "Version 1.2.0 (2026-12-01)");

    parent.addAndMakeVisible (card);
    card.positionInParent();
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (24, 140, 450, 220));

    parent.setSize (400, 200);
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (24, 140, 450, 220)) << "resizing the parent does not move the card";
    card.positionInParent();
    // The card keeps 24 from the left and 40 from the bottom, and shrinks when the parent is too
    // small: 400 - 2 * 24 = 352 wide, 200 - 24 - 40 = 136 high.
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (24, 24, 352, 136));

    parent.setSize (1000, 800);
    card.hasAnchorBounds = true;
    // With an anchor the card follows that rectangle instead of the parent: 40 in from each side
    // and 12 from the top, so x = 140, y = 62 and the width is 600 - 80 = 520.
    card.anchorBounds = { 100, 50, 600, 500 };
    card.positionInParent();
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (140, 62, 520, 220));

    // The notes toggle grows the card and keeps the anchor rule.
    card.getAccordionToggle()->onClick();
    EXPECT_TRUE (card.isNotesExpanded());
    // Expanded, a card without a parent is 480 high, as the next test shows; here the anchor
    // allows no more than 500 - 2 * 12 = 476.
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (140, 62, 520, 476));
    EXPECT_EQ (card.getAccordionToggle()->text, "Hide notes");
    parent.removeChildComponent (&card);
}

TEST (UpdateDialog, ForcedUpdatesAndCardsWithoutNotes)
{
    UpdateDialog forced (infoWith ({}, true), true);
    EXPECT_EQ (forced.getDismissButton(), nullptr);
    EXPECT_EQ (forced.getAccordionToggle(), nullptr);
    EXPECT_EQ (forced.getHeight(), 220) << "no notes: never expanded, even after a manual check";
    EXPECT_EQ (forced.getDownloadButton().getBounds(), juce::Rectangle<int> (115, 160, 220, 40));

    forced.setSize (379, 220);
    // A lone button is centred with the half pixel dropped: (379 - 180) / 2 gives 99, where (450 -
    // 220) / 2 gave 115 above.
    EXPECT_EQ (forced.getDownloadButton().getBounds(), juce::Rectangle<int> (99, 160, 180, 40)) << "compact values below 380";

    UpdateDialog manual (infoWith ("One"), true);
    EXPECT_TRUE (manual.isNotesExpanded());
    EXPECT_EQ (manual.getHeight(), 480);
}

namespace
{
class UpdateDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocaleManager::getInstance().initialize ("en");
        ASSERT_TRUE (server.isRunning());
        // Deletes the whole Downloads folder of the current home directory, so the tests need a
        // home that may be lost. It runs once per test, not per case: in the table-driven tests a
        // case relies on the one before having left no file.
        downloads.deleteRecursively();
    }

    // Starts the card's download of `path` and waits for its final text.
    juce::String download (const juce::String& path, const juce::String& sha256 = {}, bool forced = false)
    {
        auto info = infoWith ({}, forced);
        // Both address fields get the same value, so the choice between them does not matter here.
        // The hash is filed under the full address, so its key has to be that same string.
        info.downloadUrlMacX86 = info.downloadUrlMac = server.baseUrl() + path;
        if (sha256.isNotEmpty())
            info.downloadSha256.set (info.downloadUrlMac, sha256);

        parent.setSize (800, 600);
        card = std::make_unique<UpdateDialog> (info, false);
        card->machine = { false, juce::File ("/nonexistent/program"), juce::File ("/nonexistent/Application.app") };
        parent.addAndMakeVisible (*card);
        card->onDownloadFinished = [this] { finished = true; };
        card->getDownloadButton().onClick();
        // The click handler is called directly, so the card has to be busy and its button locked
        // by the time it returns; the end of the download needs the message loop. These are
        // EXPECTs because a fatal gtest assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE (card->isDownloading());
        EXPECT_FALSE (card->getDownloadButton().isEnabled());
        EXPECT_TRUE (pumpUntil ([this] { return ! card->isDownloading(); }, 20000));
        return card->getStatusLabel().getText();
    }

    juce::StringArray downloadedFiles() const
    {
        juce::StringArray names;
        // Hidden files are listed too, so a partial download left in this folder under any name
        // makes an emptiness check fail.
        for (const auto& f : downloads.findChildFiles (juce::File::findFiles, false))
            names.add (f.getFileName());
        return names;
    }

    FakeAccountServer server;
    RecordingOpener opener;
    juce::File downloads = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");
    juce::Component parent;
    std::unique_ptr<UpdateDialog> card;
    bool finished = false;
};
} // namespace

TEST_F (UpdateDownloadTest, TheInstallerLandsInTheHomeDownloadsFolderAndTheCardClosesLater)
{
    const auto hash = juce::SHA256 (fakeBody (200000)).toHexString();
    EXPECT_EQ (download ("downloads/BrisolanLimiter.dmg", hash), "DOWNLOAD COMPLETE");
    EXPECT_EQ (downloadedFiles(), juce::StringArray { "BrisolanLimiter.dmg" });
    EXPECT_EQ (downloads.getChildFile ("BrisolanLimiter.dmg").getSize(), 200000);
    EXPECT_EQ (card->getDownloadButton().getButtonText(), "DOWNLOAD COMPLETE");
    EXPECT_EQ (card->getDownloadProgress(), 1.0);
    EXPECT_EQ (opener.opened, juce::StringArray { juce::URL (downloads).toString (false) }) << "the folder is shown";

    EXPECT_TRUE (pumpUntil ([this] { return finished; }));
    // The card takes itself out of its parent but is not deleted: the fixture owns it, so it can
    // still be asked here.
    EXPECT_EQ (card->getParentComponent(), nullptr);
}

TEST_F (UpdateDownloadTest, TruncatedOrWrongHashDownloadsFailAndLeaveNoInstaller)
{
    // Loopback http is no address for the system browser, so nothing is opened for a plain failure; an
    // https address on the configured host would be. An installer that failed its check is never offered
    // again: the download page is.
    struct Case { const char* name; const char* script; juce::String hash; const char* status; juce::StringArray opened; };
    // The truncated reply is set to 200000 bytes and cut after 50000. Thirty-two times "ab" is 64
    // hex digits, a well-formed SHA-256 that does not match, and gets the text for a failed check.
    // Text that is no digest ends as a plain failure and does not bring up the download page.
    const Case cases[] = {
        { "truncated", R"({"GET /downloads/*": {"status": 200, "bytes": 200000, "truncate_after": 50000}})", {}, "DOWNLOAD FAILED", {} },
        { "wrong hash", R"({"GET /downloads/*": {"status": 200, "bytes": 200000}})", juce::String::repeatedString ("ab", 32),
          "DOWNLOAD FAILED ITS CHECK", { InstallerChoice::downloadPageAddress() } },
        { "malformed hash", R"({"GET /downloads/*": {"status": 200, "bytes": 200000}})", "not-a-digest", "DOWNLOAD FAILED", {} },
        { "error page", R"({"GET /downloads/*": {"status": 500, "text": "broken"}})", {}, "DOWNLOAD FAILED", {} },
    };
    for (const auto& c : cases)
    {
        server.script (c.script);
        opener.opened.clear();
        EXPECT_EQ (download ("downloads/BrisolanLimiter.dmg", c.hash), c.status) << c.name;
        EXPECT_TRUE (downloadedFiles().isEmpty()) << c.name << ": " << downloadedFiles().joinIntoString (", ");
        EXPECT_EQ (opener.opened, c.opened) << c.name;
    }
}

// The card that closes itself after a success (1.5 s) must not take a failure with it before it can be
// read: the failure stays until the user acts, closing the card, or trying again on a forced update's
// card, which cannot be closed.
TEST_F (UpdateDownloadTest, AFailedDownloadStaysOnItsCardUntilTheUserActs)
{
    struct Case { const char* name; const char* script; juce::String hash; const char* status; bool forced; };
    const Case cases[] = {
        { "wrong hash", R"({"GET /downloads/*": {"status": 200, "bytes": 200000}})", juce::String::repeatedString ("ab", 32), "DOWNLOAD FAILED ITS CHECK", false },
        { "error page", R"({"GET /downloads/*": {"status": 500, "text": "broken"}})", {}, "DOWNLOAD FAILED", false },
        { "forced, wrong hash", R"({"GET /downloads/*": {"status": 200, "bytes": 200000}})", juce::String::repeatedString ("ab", 32), "DOWNLOAD FAILED ITS CHECK", true },
        { "forced, error page", R"({"GET /downloads/*": {"status": 500, "text": "broken"}})", {}, "DOWNLOAD FAILED", true },
    };
    for (const auto& c : cases)
    {
        server.script (c.script);
        finished = false;
        ASSERT_EQ (download ("downloads/BrisolanLimiter.dmg", c.hash, c.forced), c.status) << c.name;
        bool dismissed = false;
        card->onDismiss = [&dismissed] { dismissed = true; };

        // Twice as long as the card takes to go after a success, timers and posted calls delivered.
        EXPECT_FALSE (pumpUntil ([this] { return finished || card->getParentComponent() == nullptr; }, 3000)) << c.name;
        EXPECT_EQ (card->getParentComponent(), &parent) << c.name;
        EXPECT_EQ (card->getStatusLabel().getText(), c.status) << c.name;

        if (c.forced)
        {
            // The only way on from a forced card is another try on the same card. The server still
            // has the same script, so the second attempt has to end in the same text.
            EXPECT_EQ (card->getDismissButton(), nullptr) << c.name;
            EXPECT_TRUE (card->getDownloadButton().isEnabled()) << c.name;
            card->getDownloadButton().onClick();
            EXPECT_TRUE (card->isDownloading()) << c.name << ": the download is tried again";
            EXPECT_TRUE (pumpUntil ([this] { return ! card->isDownloading(); }, 20000)) << c.name;
            EXPECT_EQ (card->getStatusLabel().getText(), c.status) << c.name;
            EXPECT_EQ (card->getParentComponent(), &parent) << c.name;
            continue;
        }

        ASSERT_NE (card->getDismissButton(), nullptr);
        EXPECT_TRUE (card->getDismissButton()->isEnabled()) << c.name;
        card->getDismissButton()->onClick();
        EXPECT_TRUE (pumpUntil ([&dismissed] { return dismissed; })) << c.name;
        EXPECT_EQ (card->getParentComponent(), nullptr) << c.name;
    }
}

TEST_F (UpdateDownloadTest, AnInstallerOffTheConfiguredHostsIsNeverFetchedNorOpened)
{
    auto info = infoWith ({});
    info.downloadUrlMac = info.downloadUrlMacX86 = "https://elsewhere.example.test/BrisolanLimiter.dmg";
    UpdateDialog offHost (info, false);
    offHost.machine = { false, {}, {} };
    parent.addAndMakeVisible (offHost);
    offHost.getDownloadButton().onClick();
    // The wait ends at once if the card turned the address down without starting. Unlike a failed
    // check, this does not lead to the download page.
    ASSERT_TRUE (pumpUntil ([&] { return ! offHost.isDownloading(); }));
    EXPECT_EQ (offHost.getStatusLabel().getText(), "DOWNLOAD FAILED");
    EXPECT_TRUE (opener.opened.isEmpty());
    EXPECT_TRUE (downloadedFiles().isEmpty());
    parent.removeChildComponent (&offHost);
}

TEST_F (UpdateDownloadTest, WithoutAnInstallerForThisMachineTheDownloadPageOpens)
{
    struct Case { const char* name; bool browserOpens; const char* status; };
    const Case cases[] {
        { "browser", true, "DOWNLOAD PAGE OPENED IN BROWSER" },
        { "no_browser", false, "DOWNLOAD FAILED" },
    };
    for (const auto& c : cases)
    {
        opener.opened.clear();
        opener.succeeds = c.browserOpens;
        UpdateDialog none (infoWith ({}), false);
        none.machine = { false, {}, {} };
        // Nothing is pumped: with no address to fetch, the click itself has to hand the page to
        // the opener and set the text before it returns. The page is tried in both cases; the
        // opener's answer decides the text.
        none.getDownloadButton().onClick();
        EXPECT_FALSE (none.isDownloading()) << c.name;
        EXPECT_TRUE (none.getStatusLabel().isVisible()) << c.name;
        EXPECT_EQ (none.getStatusLabel().getText(), c.status) << c.name;
        EXPECT_EQ (opener.opened, juce::StringArray { InstallerChoice::downloadPageAddress() }) << c.name;
        EXPECT_TRUE (downloadedFiles().isEmpty()) << c.name;
    }
}

// The download is a job of the process-wide services: when the last hold on them goes (the last processor
// of a plug-in about to be unloaded) it is aborted and waited for there and then, instead of waiting on
// for its answer, in code that may no longer be mapped when it wakes.
TEST (UpdateDownloadOwnership, TheLastHoldOnTheServicesAbortsADownloadUnderWayAndWaitsForIt)
{
    LocaleManager::getInstance().initialize ("en");
    const brisolan::test::SilentServer server;
    ASSERT_TRUE (server.isRunning());
    const auto base = "http://127.0.0.1:" + juce::String (server.getPort()) + "/";
    // The download has to be on the configured host, or it would be refused before any connection
    // is made and there would be nothing to abort.
    ASSERT_TRUE (ServerAddress::setBaseUrlOverride (base));

    auto hold = holdProcessServices();
    ASSERT_EQ (TaskManager::getInstance().getReferenceCount(), 1) << "another hold would keep the services";

    auto info = infoWith ({});
    info.downloadUrlMacX86 = info.downloadUrlMac = base + "downloads/BrisolanLimiter.dmg";
    juce::Component parent;
    parent.setSize (800, 600);
    UpdateDialog card (info, false);
    card.machine = { false, juce::File ("/nonexistent/program"), juce::File ("/nonexistent/Application.app") };
    parent.addAndMakeVisible (card);
    card.getDownloadButton().onClick();
    // Releasing the hold earlier could catch a download that has not connected yet. From here on
    // it waits for an answer that does not come.
    ASSERT_TRUE (pumpUntil ([&] { return server.connectionsTaken() == 1; }, 20000));

    {
        // Well below the download's own time-out.
        const brisolan::test::Watchdog watchdog ("releasing the last hold on the services", std::chrono::seconds (30));
        // Blocks until the job has stopped, with no message pumped meanwhile, so a job that needed
        // the message thread in order to finish would hang here.
        hold.reset();
    }

    EXPECT_TRUE (pumpUntil ([&] { return server.connectionsClosedByClients() == 1; }, 20000))
        << "the download still waits for its answer";

    parent.removeChildComponent (&card);
}
