// The account card: its stacked layout, the delete accordion, the status rows, the e-mail preference and
// account deletion against the fake account server, and the editor's account drawer.
#include "AccountTestSupport.h"

#include "account/AccountRequests.h"
#include "account/LoginUtilities.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/ExternalOpener.h"
#include "platform/files/PathConstants.h"
#include "presets/migration/MigrationRegistry.h"
#include "fakes/FakeAccountServer.h"
#include "support/X11TestDisplay.h"
#include "ui/account/AccountPanelComponent.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "ui/locale/LocaleTypeface.h"
#include "update/NoUpdateDialog.h"
#include "update/UpdateDialog.h"
#include "update/VersionManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace account_test;

namespace
{
using PanelRect = juce::Rectangle<int>;

// Builds a card with no overlay behind it, in English, since the tests compare literal label
// texts. An empty e-mail means signed out: isLoggedIn is derived from it. The state is set and
// refreshed, and the accordion toggled if asked, before the size is given, so the layout that
// setSize runs already sees which rows are shown.
std::unique_ptr<AccountPanelComponent> makeCard (int width, int height, const juce::String& email, bool open)
{
    LocaleManager::getInstance().loadLocale ("en");
    auto card = std::make_unique<AccountPanelComponent> (nullptr, false);
    card->useSectionCards = true;
    card->userEmail = email;
    card->isLoggedIn = email.isNotEmpty();
    card->refreshInfo();
    if (open)
        card->toggleDeleteAccordion();
    card->setSize (width, height);
    return card;
}

juce::var panelTokenFile() { return TokenFile::read (PathConstants::getPaidTokenDataFile()); }

// Writes a session that is valid now: access lasts one more hour (3600000 ms) and refresh two. The
// token "acc" is what later checks expect in the Authorization header. A failed ASSERT returns
// from this helper alone, not from the test that called it.
void writeSignedInTokenFile()
{
    // The object is reference counted: the juce::var made from it in the write call takes it over
    // and frees it, so there is no delete here.
    auto* object = new juce::DynamicObject();
    object->setProperty ("token", "acc");
    object->setProperty ("refreshToken", "ref");
    object->setProperty ("expirationTime", juce::Time::currentTimeMillis() + 3600000);
    object->setProperty ("refreshTokenExpirationTime", juce::Time::currentTimeMillis() + 7200000);
    object->setProperty ("userFullName", "Ada Tester");
    object->setProperty ("userEmailAddress", "ada@example.test");
    ASSERT_TRUE (TokenFile::write (PathConstants::getPaidTokenDataFile(), juce::var (object)));
}
} // namespace

//==============================================================================
struct StackCase
{
    // Becomes the last part of the test name through the lambda given to the instantiation, so it
    // has to be unique and made of letters, digits or underscores.
    const char* name;
    int width, height;
    const char* email;
    bool open;
    // Tops are in card coordinates and in the same order as the cards array in the test. The
    // delete accordion is not a section card, so it has its own field, although it sits between
    // the second and third entries.
    int cardTops[5];    // account, e-mail, contact, software, about
    // The account card is the one section card whose height varies between cases: 60 signed in, 38
    // without the 22 pixel e-mail row, and 74 for a private relay address.
    int accordionTop, accountHeight;
};

class AccountPanelStack : public ::testing::TestWithParam<StackCase> {};

TEST_P (AccountPanelStack, CardsStackFromTheTopWithFixedHeights)
{
    const auto& c = GetParam();
    auto card = makeCard (c.width, c.height, c.email, c.open);

    // The order must match cardTops and the heights below, as one index is used for all three.
    const AccountPanelComponent::SectionCard* cards[] = { &card->accountCard, &card->emailCard, &card->contactCard, &card->softwareCard, &card->aboutCard };
    const int heights[] = { c.accountHeight, 66, 72, 74, 88 };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        // Each card is inset 15 pixels on both sides, hence width minus 30. Full heights are
        // expected even where the panel is too short: in HiddenAddressOpenCut the last card runs
        // from 508 to 596 in a panel 520 high, so it is cut off, not squeezed.
        EXPECT_EQ (cards[i]->getBounds(), PanelRect (15, c.cardTops[i], c.width - 30, heights[i]));
        EXPECT_TRUE (cards[i]->isVisible());
    }
    // Open, the accordion is 106 pixels taller (145 against 39), which is how far the three cards
    // below it move: the contact card goes from 232 to 338.
    EXPECT_EQ (card->deleteAccordion.getBounds(), PanelRect (15, c.accordionTop, c.width - 30, c.open ? 145 : 39));
}

// Every top follows from the one above: its top, plus its height, plus a gap of 5. For
// SignedInClosed that is 52 + 60 + 5 = 117, 117 + 66 + 5 = 188 for the accordion, 188 + 39 + 5 =
// 232, 232 + 72 + 5 = 309 and 309 + 74 + 5 = 388. A changed height therefore means new numbers for
// everything below it.
INSTANTIATE_TEST_SUITE_P (Cards, AccountPanelStack, ::testing::Values (
    StackCase { "SignedInClosed", 420, 740, "ada@example.test", false, { 52, 117, 232, 309, 388 }, 188, 60 },
    StackCase { "SignedInOpen", 420, 740, "ada@example.test", true, { 52, 117, 338, 415, 494 }, 188, 60 },
    StackCase { "SignedOut", 420, 740, "", false, { 52, 95, 210, 287, 366 }, 166, 38 },
    StackCase { "HiddenAddressOpenCut", 420, 520, "x1@privaterelay.appleid.com", true, { 52, 131, 352, 429, 508 }, 202, 74 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (AccountPanelLayout, HeaderRowsAndLinksSitAtTheirPlaces)
{
    auto card = makeCard (420, 740, "ada@example.test", false);
    // The header is laid out from the right edge: the cross ends 10 pixels before 420, then LOG
    // OUT ends at 372 and sign-in at 274, each 8 pixels before its neighbour.
    EXPECT_EQ (card->closeButton->getBounds(), PanelRect (380, 10, 30, 30));
    EXPECT_EQ (card->logoutButton->getBounds(), PanelRect (282, 11, 90, 28));
    EXPECT_EQ (card->signInButton->getBounds(), PanelRect (184, 11, 90, 28));
    EXPECT_EQ (card->titleLabel.getBounds(), PanelRect (12, 12, 200, 28));
    // Rows start 12 pixels inside their card, so x is 15 + 12 = 27 and a full row is 390 - 24 =
    // 366 wide. The status row starts at 82, right below the 22 pixel e-mail row.
    EXPECT_EQ (card->emailLabel.getBounds(), PanelRect (27, 60, 366, 22));
    EXPECT_EQ (card->loginStatusLabel.getBounds(), PanelRect (27, 82, 366, 22));
    EXPECT_EQ (card->emailOptInTitleLabel.getBounds(), PanelRect (27, 125, 366, 16));
    EXPECT_EQ (card->emailOptInDropdown->getBounds(), PanelRect (27, 145, 180, 30));
    EXPECT_EQ (card->contactEmailLink.getBounds(), PanelRect (213, 240, 180, 22));
    EXPECT_EQ (card->contactTitleLabel.getBounds(), PanelRect (27, 240, 178, 22));
    EXPECT_EQ (card->communityChatLink.getBounds(), PanelRect (27, 266, 178, 24));
    // Two links share the 366 pixel row with a gap of 10 between them: (366 - 10) / 2 = 178 each,
    // which puts the second at 27 + 178 + 10 = 215.
    EXPECT_EQ (card->websiteLink.getBounds(), PanelRect (215, 266, 178, 24));
    EXPECT_EQ (card->checkForUpdatesButton->getBounds(), PanelRect (27, 343, 180, 30));
    EXPECT_EQ (card->asioTrademarkLabel.getBounds(), PanelRect (27, 441, 366, 15));

    // Cards are at the back, every row above them.
    const AccountPanelComponent::SectionCard* backToFront[] = { &card->aboutCard, &card->softwareCard, &card->contactCard, &card->emailCard, &card->accountCard };
    // Child index 0 is the component furthest back in JUCE. A card placed further forward would
    // paint over the labels and buttons that are its siblings, not its children.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (card->getIndexOfChildComponent (backToFront[i]), i);
}

// At 50 pixels a section card is 50 - 30 = 20 wide, less than the 24 pixels of inner margin. Row
// widths must stop at zero here and not turn negative, including the dropdown that is normally 180
// wide.
TEST (AccountPanelLayout, NarrowCardCollapsesRowsButKeepsCards)
{
    auto card = makeCard (50, 740, "ada@example.test", false);
    EXPECT_EQ (card->loginStatusLabel.getWidth(), 0);
    EXPECT_EQ (card->emailOptInDropdown->getWidth(), 0);
    EXPECT_EQ (card->emailCard.getWidth(), 20);
}

TEST (AccountPanelLayout, AccordionHeadingSplitsLabelAndButton)
{
    // In both cases the label ends exactly where the button starts: 10 + 187 = 197 in the wider
    // card and 10 + 74 = 84 in the narrower one. The button ends 10 pixels before the accordion's
    // edge, so it is 93 and 56 pixels wide.
    for (auto [width, labelWidth, buttonX] : { std::tuple { 330, 187, 197 }, std::tuple { 180, 74, 84 } })
    {
        SCOPED_TRACE (width);
        auto card = makeCard (width, 740, "ada@example.test", true);   // accordion width = card width - 30
        EXPECT_EQ (card->deleteHeaderLabel.getBounds(), PanelRect (10, 8, labelWidth, 23));
        EXPECT_EQ (card->deleteHeaderButton.getX(), buttonX);
        EXPECT_EQ (card->deleteHeaderButton.getRight(), width - 30 - 10);
    }

    auto card = makeCard (420, 740, "ada@example.test", true);
    // These positions are relative to the accordion, not the card, so the width is 390 - 20 = 370.
    // The last button ends at 107 + 30 = 137, and 8 more pixels make the open height of 145.
    EXPECT_EQ (card->deleteInfoLabel.getBounds(), PanelRect (10, 31, 370, 36));
    EXPECT_EQ (card->deleteConfirmToggle.getBounds(), PanelRect (10, 71, 370, 28));
    EXPECT_EQ (card->deleteAccountButton->getBounds(), PanelRect (10, 107, 200, 30));
}

//==============================================================================
TEST (AccountPanelAccordion, DeletionNeedsTheSectionOpenAndTheToggleTicked)
{
    auto card = makeCard (420, 740, "ada@example.test", false);
    int deletions = 0;
    card->onDeleteAccount = [&deletions] { ++deletions; };

    EXPECT_FALSE (card->deleteInfoLabel.isVisible());
    // triggerClick posts the click, and JUCE drops it on arrival if the button is disabled.
    // Without pumping messages the count would be read before the click had any chance to act.
    card->deleteAccountButton->triggerClick();
    pumpMessages();
    EXPECT_EQ (deletions, 0);
    EXPECT_FALSE (card->deleteAccountButton->isEnabled());
    // The tolerance is needed because JUCE keeps a component's alpha in 8 bits: 0.45 comes back as
    // 115 / 255, about 0.451.
    EXPECT_NEAR (card->deleteAccountButton->getAlpha(), 0.45f, 0.01f);

    card->deleteHeaderButton.triggerClick();
    pumpMessages();
    EXPECT_TRUE (card->deleteConfirmToggle.isVisible());
    // Opening the section is not enough: with the toggle still unticked the click must go nowhere.
    card->deleteAccountButton->triggerClick();
    pumpMessages();
    EXPECT_EQ (deletions, 0);

    card->deleteConfirmToggle.triggerClick();
    pumpMessages();
    EXPECT_TRUE (card->deleteAccountButton->isEnabled());
    EXPECT_NEAR (card->deleteAccountButton->getAlpha(), 1.0f, 0.01f);
    brisolan::test::saveScreenshotOnDarkBackground (*card, "account-panel-delete-open");
    card->deleteAccountButton->triggerClick();
    pumpMessages();
    EXPECT_EQ (deletions, 1);

    // Closing unticks: opening again asks for the confirmation once more.
    card->toggleDeleteAccordion();
    card->toggleDeleteAccordion();
    EXPECT_FALSE (card->deleteConfirmToggle.getToggleState());
    EXPECT_FALSE (card->deleteAccountButton->isEnabled());
    // The reopened section pushes the contact card down at once, without another setSize, so
    // toggling has to lay the card out itself.
    EXPECT_EQ (card->contactCard.getY(), 338);
}

// Covers the third condition for deletion, being signed in. The section is open and the toggle
// ticked throughout, so any change in the button comes from isLoggedIn alone.
TEST (AccountPanelAccordion, DeletionIsOfferedOnlyWhileSignedIn)
{
    auto card = makeCard (420, 740, "", true);
    int deletions = 0;
    card->onDeleteAccount = [&deletions] { ++deletions; };
    card->deleteConfirmToggle.triggerClick();
    pumpMessages();
    EXPECT_FALSE (card->deleteAccountButton->isEnabled());
    card->deleteAccountButton->triggerClick();
    pumpMessages();
    EXPECT_EQ (deletions, 0);

    // Signing in with the toggle ticked enables it; signing out disables it again.
    card->isLoggedIn = true;
    // isLoggedIn is a plain field: setting it changes nothing on screen until refreshInfo works
    // out the button's state again. The toggle keeps its tick across the refresh, which is why no
    // further click is needed.
    card->refreshInfo();
    EXPECT_TRUE (card->deleteAccountButton->isEnabled());
    card->isLoggedIn = false;
    card->refreshInfo();
    EXPECT_FALSE (card->deleteAccountButton->isEnabled());
    EXPECT_NEAR (card->deleteAccountButton->getAlpha(), 0.45f, 0.01f);
}

TEST (AccountPanelLinks, ContactLinksAreOnTheProductDomainAndOpenThroughTheOpener)
{
    auto card = makeCard (420, 740, "", false);
    struct LinkCase
    {
        // A reference to a link the card owns, so the cases may not be used after the card is
        // destroyed.
        juce::HyperlinkButton& link;
        juce::String address;
    };
    const LinkCase cases[] = { { card->contactEmailLink, "mailto:" + ExternalOpener::supportAddress() },
                               { card->communityChatLink, "https://brisolan.audio/community" },
                               { card->websiteLink, "https://brisolan.audio" } };
    for (const auto& c : cases)
    {
        // The addresses are checked with ASSERT before the launcher is replaced. A failure here
        // leaves the test early, and the launcher installed below would otherwise stay behind with
        // a reference to a dead local.
        ASSERT_EQ (c.link.getURL().toString (true), c.address);
        ASSERT_TRUE (ExternalOpener::isAcceptable (c.address)) << c.address;
    }
    EXPECT_EQ (card->contactEmailLink.getButtonText(), ExternalOpener::supportAddress());
    EXPECT_EQ (card->websiteLink.getButtonText(), "brisolan.audio");

    juce::StringArray opened;
    // Stands in for the system's opener, so no browser or mail program starts. The address is the
    // second argument, and returning true reports a successful launch.
    ExternalOpener::setLauncher ([&opened] (const juce::StringArray& arguments) { opened.add (arguments[1]); return true; });
    for (const auto& c : cases)
        c.link.triggerClick();
    // The clicks were posted, so they must be delivered while the recording launcher is still
    // installed.
    pumpMessages();
    // The launcher is static and captures the local list by reference. It has to be taken out
    // before the test returns, or a later launch would write to a list that no longer exists.
    ExternalOpener::setLauncher ({});
    EXPECT_EQ (opened, (juce::StringArray { cases[0].address, cases[1].address, cases[2].address }));
}

TEST (AccountPanelVersion, EveryPlaceShowsTheVersionTheUpdateCheckCompares)
{
    const auto shown = "Version " + VersionManager::installedVersion();
    auto card = makeCard (420, 740, "", false);
    EXPECT_EQ (card->versionLabel.getText(), shown);

    // Declared before the overlay, which is built on its state, so that the tree is destroyed
    // after it.
    ParameterTree tree;
    AuthLandingOverlay overlay (tree.state, false);
    EXPECT_EQ (overlay.getVersionLabel().getText(), shown);

    // The update check treats its own version as current, and anything above it as newer.
    EXPECT_FALSE (VersionManager::isNewer (VersionManager::installedVersion(), VersionManager::installedVersion()));
    EXPECT_TRUE (VersionManager::isNewer (VersionManager::installedVersion() + ".1", VersionManager::installedVersion()));
}

TEST (AccountPanelAccordion, OutlineOnlyForDarkText)
{
    using A = AccountPanelComponent::DeleteAccountAccordionPanel;
    EXPECT_NEAR (A::perceivedBrightness (juce::Colours::white), 1.0f, 1e-5f);
    EXPECT_NEAR (A::perceivedBrightness (juce::Colours::black), 0.0f, 1e-5f);
    EXPECT_NEAR (A::perceivedBrightness (juce::Colour (0xFF808080)), 0.502f, 1e-3f);
}

TEST (AccountPanelInfo, StatusRowsAndButtonsFollowTheSession)
{
    auto card = makeCard (420, 740, "", false);
    EXPECT_FALSE (card->emailLabel.isVisible());
    EXPECT_EQ (card->loginStatusLabel.getText(), "LOG IN STATUS: LOGGED OUT");
    EXPECT_FALSE (card->logoutButton->isEnabled());
    EXPECT_TRUE (card->signInButton->isEnabled());
    EXPECT_NEAR (card->logoutButton->getAlpha(), 0.4f, 0.01f);

    // Mixed case and surrounding spaces are deliberate: the address must still be recognised as a
    // private relay one, yet be shown exactly as stored. That is why the expected text below has
    // two spaces after the colon, one from the label and one from the address.
    card->userEmail = " X@PrivateRelay.AppleID.com ";
    card->isLoggedIn = true;
    card->isOffline = true;
    card->refreshInfo();
    EXPECT_TRUE (card->emailLabel.isVisible());
    EXPECT_TRUE (card->emailLabel.getText().startsWith ("ACCOUNT EMAIL:  X@PrivateRelay.AppleID.com \n"));
    EXPECT_EQ (card->emailLabel.findColour (juce::Label::textColourId), TemplateConstantsV2::CorePalette::PURPLE_MAGENTA);
    // The taller card, 74 instead of 60, shows that the address was recognised. The extra 14
    // pixels go with the second line that follows the line break in the e-mail label.
    EXPECT_EQ (card->accountCard.getHeight(), 74);
    // Being offline is added to the status and does not replace it: the user still counts as
    // logged in and can still log out.
    EXPECT_TRUE (card->loginStatusLabel.getText().startsWith ("LOG IN STATUS: LOGGED IN"));
    EXPECT_TRUE (card->loginStatusLabel.getText().contains ("OFFLINE"));
    EXPECT_TRUE (card->logoutButton->isEnabled());
    EXPECT_FALSE (card->signInButton->isEnabled());
}

//==============================================================================
class AccountPanelServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocaleTypeface::installAsDefault();
        ASSERT_TRUE (server.isRunning());
        // The token file and the TempSession token outlive a single test, so both are cleared
        // here. A session left by an earlier test would otherwise sign this one in.
        PathConstants::getPaidTokenDataFile().deleteFile();
        TempSession::setToken ({});
    }

    void TearDown() override { TempSession::setToken ({}); }

    // GoogleTest builds a new fixture for each test, so every test gets its own server. As a
    // member of the base class it is destroyed after the members of any derived fixture.
    brisolan::test::FakeAccountServer server;
};

TEST_F (AccountPanelServer, EmailPreferenceIsSentAndKeptOrRevertedOnRefusal)
{
    // This card has no overlay to take a session from, so the token set here is the one expected
    // in the request's Authorization header.
    TempSession::setToken ("acc");
    auto card = makeCard (420, 740, "ada@example.test", false);
    auto& combo = card->emailOptInDropdown->getComboBox();
    ASSERT_EQ (combo.getSelectedItemIndex(), 1);

    // The synchronous notification runs the change handler inside this call, so the dropdown is
    // already disabled on the next line. It stays disabled until the answer arrives, which is what
    // the waits use as their signal.
    combo.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_FALSE (card->emailOptInDropdown->isEnabled());
    ASSERT_TRUE (pumpUntil ([&card] { return card->emailOptInDropdown->isEnabled(); }, 10000));
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);

    const auto sent = server.requestsTo ("/api/v1/profile/marketing/consent/");
    ASSERT_EQ (sent.size(), 1);
    EXPECT_EQ (sent[0]["method"].toString(), "PUT");
    EXPECT_EQ (brisolan::test::FakeAccountServer::headerValue (sent[0], "Authorization"), "Bearer acc");
    const auto body = juce::JSON::parse (sent[0]["body"].toString());
    // Index 0 stands for consent and index 1 for none, so choosing index 0 must send enabled as
    // true.
    EXPECT_TRUE ((bool) body["enabled"]);
    EXPECT_EQ (body["source"].toString(), "desktop_app");

    server.script (R"({"PUT /api/v1/profile/marketing/consent/": {"status": 500, "json": {"detail": "down"}}})");
    combo.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil ([&card] { return card->emailOptInDropdown->isEnabled(); }, 10000));
    // The refused choice goes back to the last value the server accepted, index 0, not to the
    // index 1 the card started with.
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);
    // One request per choice made by the user. Putting the old value back must not send a third.
    EXPECT_EQ (server.requestsTo ("/api/v1/profile/marketing/consent/").size(), 2);
}

TEST_F (AccountPanelServer, StoredConsentIsReadFromTheProfile)
{
    TempSession::setToken ("acc");
    server.script (R"({"GET /api/v1/profile/": {"status": 200, "json": {"email": "a@b.test", "isEmailNotificationsEnabled": true}}})");
    bool answered = false, ok = false, consent = false;
    // The callback writes to locals by reference, so the test has to wait for the answer before
    // those locals go out of scope.
    AccountRequests::readProfileAsync ([&] (bool success, const MarketingConsentService::Profile& p) { answered = true; ok = success; consent = p.emailNotificationsEnabled; });
    ASSERT_TRUE (pumpUntil ([&answered] { return answered; }, 10000));
    EXPECT_TRUE (ok);
    EXPECT_TRUE (consent);
    EXPECT_TRUE (server.requestsTo ("/api/v1/profile/marketing").isEmpty());
}

struct DeletionCase
{
    const char* name;
    // JSON handed to the fake server as it is, keyed by method and path.
    const char* route;     // empty: the default answer (204)
    // The expected outcome, which also decides whether the token file may still exist afterwards.
    bool deleted;
};

// Joins the server fixture with the case values. WithParamInterface adds only the parameter, as
// the ::testing::Test base already comes from AccountPanelServer.
class AccountDeletion : public AccountPanelServer, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P (AccountDeletion, TokenFileGoesOnlyAfterTheServerConfirmed)
{
    const auto& c = GetParam();
    writeSignedInTokenFile();
    if (juce::String (c.route).isNotEmpty())
        server.script (c.route);

    bool answered = false, deleted = false;
    AccountRequests::deleteAccountAsync ([&] (bool ok, const juce::String&) { answered = true; deleted = ok; });
    ASSERT_TRUE (pumpUntil ([&answered] { return answered; }, 10000));

    EXPECT_EQ (deleted, c.deleted);
    // The file must be gone after a confirmed deletion and still there after a refused one, since
    // a refusal leaves the account, and so the session, in place.
    EXPECT_EQ (PathConstants::getPaidTokenDataFile().existsAsFile(), ! c.deleted);
    const auto sent = server.requestsTo ("/api/v1/profile/");
    ASSERT_EQ (sent.size(), 1);
    EXPECT_EQ (sent[0]["method"].toString(), "DELETE");
    // SetUp cleared TempSession and this test wrote only the file, so the token sent here was
    // taken from the token file.
    EXPECT_EQ (brisolan::test::FakeAccountServer::headerValue (sent[0], "Authorization"), "Bearer acc");
}

// A success status alone does not confirm a deletion. SuccessFalse answers 200 with success set to
// false and must be treated as refused, while NoContent has no body at all and counts as
// confirmed.
INSTANTIATE_TEST_SUITE_P (Answers, AccountDeletion, ::testing::Values (
    DeletionCase { "NoContent", "", true },
    DeletionCase { "OkWithSuccess", R"({"DELETE /api/v1/profile/": {"status": 200, "json": {"success": true}}})", true },
    DeletionCase { "Forbidden", R"({"DELETE /api/v1/profile/": {"status": 403, "json": {"detail": "no"}}})", false },
    DeletionCase { "ServerError", R"({"DELETE /api/v1/profile/": {"status": 500, "text": "oops"}})", false },
    DeletionCase { "SuccessFalse", R"({"DELETE /api/v1/profile/": {"status": 200, "json": {"success": false, "error": "busy"}}})", false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (AccountPanelServer, DeletionWithoutATokenSendsNothing)
{
    // The result starts as true, so the check below passes only if the callback really reported
    // false.
    bool answered = false, deleted = true;
    AccountRequests::deleteAccountAsync ([&] (bool ok, const juce::String&) { answered = true; deleted = ok; });
    // Nothing pumps messages before this line: without a token the callback has to run inside
    // deleteAccountAsync, before it returns.
    EXPECT_TRUE (answered);
    EXPECT_FALSE (deleted);
    EXPECT_TRUE (server.requests().isEmpty());
}

//==============================================================================
// The drawer in the editor, with the overlay's session signed in.
class AccountDrawer : public AccountPanelServer
{
protected:
    void SetUp() override
    {
        // The base goes first: it clears the stored session and checks that the server is running
        // before the editor is created, and the editor contacts that server as it starts up.
        AccountPanelServer::SetUp();
        LocaleManager::getInstance().loadLocale ("en");
        processor = editor_test::makeProcessor();
        master.reset (dynamic_cast<MasterEditor*> (processor->createEditor()));
        ASSERT_NE (master, nullptr);
        master->setSize (1200, 800);
        pumpMessages();
    }

    void TearDown() override
    {
        // JUCE requires an editor to be deleted before the processor that made it, so this order
        // must stay. Resetting a pointer that a test has already emptied does nothing.
        master.reset();
        processor.reset();
        AccountPanelServer::TearDown();
    }

    // Signs in without the sign-in page: the file is written, the overlay's own session loads it,
    // and TempSession gets the same token. An open card does not follow by itself, so the tests
    // call showAccountPanelPopup after this. It returns void because ASSERT needs that.
    void signIn()
    {
        writeSignedInTokenFile();
        auto& session = master->getAuthOverlay()->getLoginUtilities();
        ASSERT_TRUE (session.loadTokenData());
        TempSession::setToken ("acc");
    }

    // Opens the drawer and waits until it has stopped moving. EXPECT is used because ASSERT cannot
    // return from a function that returns a reference, so after a timeout the test carries on with
    // whatever panel exists.
    AccountPanelComponent& openDrawer()
    {
        editor().showAccountPanelPopup();
        EXPECT_TRUE (drawerSettled()) << "the account drawer never finished opening";
        return *editor().getAccountPanel();
    }

    bool drawerSettled()
    {
        // The host may not exist yet when this is first asked, so null counts as not settled.
        return pumpUntil ([this] { auto* h = editor().getDrawerHost (Editor::Drawer::account); return h != nullptr && ! h->isAnimating(); });
    }

    using Editor = IXENLimiterAudioProcessorEditorV2;
    Editor& editor() { return *master->getMainEditor(); }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    std::unique_ptr<MasterEditor> master;
};

TEST_F (AccountDrawer, ConfirmedSessionShowsTheUserAndTheStoredConsent)
{
    signIn();
    server.script (R"({"GET /api/v1/profile/": {"status": 200, "json": {"email": "ada@example.test", "isEmailNotificationsEnabled": true}}})");
    auto& card = openDrawer();
    EXPECT_TRUE (card.isLoggedIn);
    EXPECT_EQ (card.userEmail, "ada@example.test");
    // Opening the drawer asks the server for the profile, so the stored consent arrives later. It
    // is true here, which the dropdown shows as index 0.
    ASSERT_TRUE (pumpUntil ([&card] { return card.emailOptInDropdown->getComboBox().getSelectedItemIndex() == 0; }, 10000));
    // Leaves time for an unwanted write to go out. Without the pause the check that nothing was
    // sent could pass too early.
    pumpFor (300);
    EXPECT_FALSE (card.isOffline);
    EXPECT_TRUE (server.requestsTo ("/api/v1/profile/marketing").isEmpty());   // showing the stored value sends nothing
    brisolan::test::saveScreenshotOnDarkBackground (card, "account-panel-signed-in");
}

// A 503 says nothing about whether the token is valid, so it may only mark the card offline. The
// token must survive in both places, the overlay's session and the token file.
TEST_F (AccountDrawer, UnreachableServerKeepsTheSessionAndShowsItOffline)
{
    signIn();
    server.script (R"({"GET /api/v1/profile/": {"status": 503, "text": "maintenance"}})");
    auto& card = openDrawer();
    ASSERT_TRUE (pumpUntil ([&card] { return card.isOffline; }, 10000));
    EXPECT_TRUE (card.isLoggedIn);
    EXPECT_TRUE (card.loginStatusLabel.getText().contains ("OFFLINE"));
    EXPECT_EQ (master->getAuthOverlay()->getLoginUtilities().accessToken, "acc");
    EXPECT_EQ (panelTokenFile()["token"].toString(), "acc");
    brisolan::test::saveScreenshotOnDarkBackground (card, "account-panel-offline");
}

// A 401 does say that the token is no good, unlike the 503 above. One refresh is tried, and
// because that is refused with 401 as well the session ends in the card, in the overlay and in the
// token file.
TEST_F (AccountDrawer, RejectedSessionIsSignedOutAfterOneRefreshAttempt)
{
    signIn();
    server.script (R"({"GET /api/v1/profile/": {"status": 401, "json": {"detail": "expired"}},
                       "POST /api/v1/authentication/auth/refresh/": {"status": 401, "json": {"detail": "no"}}})");
    auto& card = openDrawer();
    ASSERT_TRUE (pumpUntil ([&card] { return ! card.isLoggedIn; }, 10000));
    // Loading the session runs its own check too, so one or two refreshes are tried, never none.
    EXPECT_GE (server.requestsTo ("/api/v1/authentication/auth/refresh/").size(), 1);
    EXPECT_TRUE (master->getAuthOverlay()->getLoginUtilities().accessToken.isEmpty());
    EXPECT_FALSE (panelTokenFile().hasProperty ("token"));
    EXPECT_FALSE (card.emailLabel.isVisible());
    brisolan::test::saveScreenshotOnDarkBackground (card, "account-panel-signed-out");
}

TEST_F (AccountDrawer, LogoutAndDeletionEndTheSession)
{
    signIn();
    auto& card = openDrawer();
    // Opening the drawer starts a profile request. The pause lets it be answered before the
    // logout.
    pumpFor (300);
    card.logoutButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&card] { return ! card.isLoggedIn; }));
    EXPECT_FALSE (panelTokenFile().hasProperty ("token"));

    // Deletion through the card: the request goes out and the session ends only once it is confirmed.
    signIn();
    server.reset();
    server.script (R"({"DELETE /api/v1/profile/": {"status": 403, "json": {"detail": "no"}}})");
    editor().showAccountPanelPopup();
    // The same card object is used across both sign-ins: opening the drawer again brings the
    // existing card up to date instead of building a new one.
    ASSERT_TRUE (pumpUntil ([&card] { return card.isLoggedIn; }));
    card.toggleDeleteAccordion();
    // Both clicks are posted and handled in order, so the toggle has enabled the button by the
    // time the button's own click arrives.
    card.deleteConfirmToggle.triggerClick();
    card.deleteAccountButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&card] { return card.deleteErrorLabel.isVisible(); })) << "the refused deletion never reached the card";
    EXPECT_TRUE (card.isLoggedIn);
    EXPECT_EQ (panelTokenFile()["token"].toString(), "acc");

    // Drops the 403 script so that the deletion now gets the default answer, which confirms it.
    // The section is still open and the toggle still ticked after the refusal, so a second click
    // on the button is enough.
    server.reset();
    card.deleteAccountButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&card] { return ! card.isLoggedIn; }, 10000));
    bool deleteSent = false;
    // Other requests may be recorded around the deletion, so the list is searched instead of being
    // compared as a whole.
    for (const auto& r : server.requests())
        deleteSent = deleteSent || r["method"].toString() == "DELETE";
    EXPECT_TRUE (deleteSent);
    EXPECT_FALSE (panelTokenFile().hasProperty ("token"));
}

TEST_F (AccountDrawer, DeletionNeedsTheSignedInSessionAndShowsTheServersRefusal)
{
    // A stored token whose access has lapsed is no signed-in user: nothing may be deleted with it.
    writeSignedInTokenFile();
    // The var shares its object, so the setProperty calls change what stale holds and the write
    // stores it. Access ended one second ago and no refresh token is left, so the session cannot
    // be renewed either.
    auto stale = panelTokenFile();
    stale.getDynamicObject()->setProperty ("expirationTime", juce::Time::currentTimeMillis() - 1000);
    stale.getDynamicObject()->setProperty ("refreshToken", "");
    ASSERT_TRUE (TokenFile::write (PathConstants::getPaidTokenDataFile(), stale));
    ASSERT_FALSE (master->getAuthOverlay()->getLoginUtilities().loadTokenData()) << "a lapsed token with no refresh signs nobody in";

    auto& card = openDrawer();
    ASSERT_FALSE (card.isLoggedIn);
    card.toggleDeleteAccordion();
    card.deleteConfirmToggle.triggerClick();
    EXPECT_FALSE (card.deleteAccountButton->isEnabled());
    card.deleteAccountButton->triggerClick();
    card.onDeleteAccount();   // even a direct call from a walkthrough or a stale click sends nothing
    pumpMessages();           // the posted clicks

    // Signed in, the server refuses: the card says why and the session stays.
    signIn();
    server.script (R"({"DELETE /api/v1/profile/": {"status": 409, "json": {"detail": "Cancel your subscription first."}}})");
    editor().showAccountPanelPopup();
    ASSERT_TRUE (pumpUntil ([&card] { return card.isLoggedIn; })) << "the signed-in session never reached the card";
    // The toggle was ticked while signed out and has kept its tick, so signing in is enough to
    // enable the button.
    ASSERT_TRUE (card.deleteAccountButton->isEnabled());
    card.deleteAccountButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&card] { return card.deleteErrorLabel.isVisible(); }, 10000));
    EXPECT_EQ (card.deleteErrorLabel.getText(), "Not deleted: Cancel your subscription first.");
    const auto requests = server.requests();
    // The server was not reset since the start of the test, so this count also covers the
    // signed-out attempts. Exactly one means that only the signed-in click got through.
    const auto deletes = std::count_if (requests.begin(), requests.end(), [] (const juce::var& r) { return r["method"].toString() == "DELETE"; });
    EXPECT_EQ (deletes, 1) << "the signed-out attempts sent a deletion too";
    EXPECT_TRUE (card.isLoggedIn);
    // A refusal leaves the button usable, so the user can try again without ticking the toggle
    // once more.
    EXPECT_TRUE (card.deleteAccountButton->isEnabled());
    EXPECT_EQ (panelTokenFile()["token"].toString(), "acc");
    brisolan::test::saveScreenshotOnDarkBackground (card, "account-panel-delete-refused");

    // Closing the section clears the refusal.
    card.toggleDeleteAccordion();
    EXPECT_FALSE (card.deleteErrorLabel.isVisible());
}

TEST_F (AccountDrawer, SignInTheUserOpenedClosesByItsCrossOrEscapeAndStaysSignedOut)
{
    brisolan::test::prepareX11ForWindows();
    // Keyboard focus and key presses need a native window, and getPeer returns null until the
    // editor has one of its own.
    master->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    master->setVisible (true);
    pumpMessages();
    auto* overlay = master->getAuthOverlay();
    auto& card = openDrawer();

    card.signInButton->triggerClick();   // a posted click
    ASSERT_TRUE (pumpUntil ([overlay] { return overlay->isVisible(); }, 10000));
    ASSERT_TRUE (overlay->getCloseButton().isShowing());
    EXPECT_FALSE (overlay->getCloseButton().getBounds().intersects (overlay->getLanguageDropdown()->getBounds()));
    pumpFor (100);
    saveScreenshot (*master, "account_overlay_closable_en");

    // A phone sign-in waiting in its own dialog over the window ends with the page.
    auto& form = *overlay->getSignupDialog();
    form.applyMode (AuthSignupDialog::Mode::social);
    click (*form.phoneButton);
    // The phone dialog has a window of its own and appears some time after the click, so the test
    // waits until it is really showing.
    ASSERT_TRUE (pumpUntil ([&form] { return form.getPhoneDialog() != nullptr && form.getPhoneDialog()->isShowing(); }, 10000));
    click (overlay->getCloseButton());
    EXPECT_FALSE (overlay->isVisible());
    // Checked straight after the click on the cross, with no waiting: closing the page has to take
    // the phone dialog down and clear the busy state in the same step.
    EXPECT_EQ (form.getPhoneDialog(), nullptr);
    EXPECT_FALSE (form.isSocialBusy());
    EXPECT_TRUE (overlay->getLoginUtilities().accessToken.isEmpty());

    // Escape typed into a field of the form closes it too.
    editor().showAccountPanelPopup();
    ASSERT_TRUE (drawerSettled()) << "the account drawer never opened again";
    editor().getAccountPanel()->signInButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([overlay] { return overlay->isVisible(); }, 10000));
    auto& field = *overlay->getSignupDialog()->loginEmailField;
    click (field);
    // The peer offers a key first to the focused component and then to its parents. With the focus
    // in the field, this proves that Escape gets past the text editor and reaches the page.
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    master->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages();
    EXPECT_FALSE (overlay->isVisible());
    // Passes when the panel no longer exists as well as when it exists and is signed out.
    EXPECT_FALSE (editor().getAccountPanel() != nullptr && editor().getAccountPanel()->isLoggedIn);

    // Shown by the product itself, the page keeps the user until a sign-in.
    master->showAuthOverlay (AuthLandingOverlay::View::logIn, MasterEditor::OverlayOpening::byProduct);
    EXPECT_FALSE (overlay->getCloseButton().isVisible());
    // Puts the focus inside the page, so that a press of Escape without effect shows a refusal to
    // close and not a key that went elsewhere.
    overlay->grabKeyboardFocus();
    master->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages();
    EXPECT_TRUE (overlay->isVisible());
    master->removeFromDesktop();
}

TEST_F (AccountDrawer, PresetCorrectionsSignInActionOpensTheClosableSignInPage)
{
    const auto* move = processor->getMigrationRegistry().find ("2026-09-soft-column-presets-v1");
    ASSERT_NE (move, nullptr);
    // Points into the migration registry, which belongs to the processor. It therefore stays valid
    // after the editor is destroyed further down.
    const Migration::Precondition* signIn = nullptr;
    for (const auto& p : move->preconditions)
        if (juce::String (p.actionKey) == "migration_action_sign_in")
            signIn = &p;
    ASSERT_NE (signIn, nullptr);
    ASSERT_TRUE (signIn->action);

    auto* overlay = master->getAuthOverlay();
    ASSERT_FALSE (overlay->isVisible());
    // The action has to act at once: the overlay is checked on the next line without pumping
    // messages.
    signIn->action();
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_EQ (overlay->getCurrentView(), AuthLandingOverlay::View::logIn);
    EXPECT_TRUE (overlay->isUserDismissible());

    // With the editor closed the request has nobody to ask and does nothing.
    master.reset();
    // No check follows, as returning normally is the result wanted: the stored action must cope
    // with an editor that has been deleted.
    signIn->action();
}

TEST_F (AccountDrawer, CheckForUpdatesButtonStartsAManualCheck)
{
    // The editor's own check at start-up goes first: it is a daily one and clears the flag as it starts.
    ASSERT_TRUE (pumpUntil ([this] { return server.requestsTo ("/frellix/version/").size() == 1; }, 10000));
    // The answer to the click is held back, so the flag the click set is still there to be read.
    server.script (R"({"GET /frellix/version/": {"status": 503, "text": "offline", "delay_ms": 60000}})");
    auto& card = openDrawer();
    ASSERT_NE (editor().getVersionManager(), nullptr);
    // Cleared by hand so that a true value at the end can come only from the click.
    editor().getVersionManager()->manualCheck = false;
    card.checkForUpdatesButton->triggerClick();
    // The first request was the start-up check, so the second is the one the button sent. Its
    // answer is delayed by 60 seconds, well beyond this 10 second wait.
    ASSERT_TRUE (pumpUntil ([this] { return server.requestsTo ("/frellix/version/").size() == 2; }, 10000));
    EXPECT_TRUE (editor().getVersionManager()->manualCheck);
}

TEST_F (AccountDrawer, CheckForUpdatesKeepsItsTextAndAFailureStaysUntilClosed)
{
    // The editor's own check at start-up goes first, so that its answer cannot land among ours.
    ASSERT_TRUE (pumpUntil ([this] { return server.requestsTo ("/frellix/version/").size() == 1; }, 10000));
    // Looks through the editor's direct children afresh on each call. A notice can be deleted
    // whenever messages are pumped, so the returned pointers should be used at once and not kept.
    const auto notices = [this]
    {
        std::vector<NoUpdateDialog*> found;
        for (auto* child : editor().getChildren())
            if (auto* notice = dynamic_cast<NoUpdateDialog*> (child))
                found.push_back (notice);
        return found;
    };
    // With no script set, the server offers a newer version, so the start-up check ends in an
    // update dialog. Waiting for it keeps it from turning up later among the notices being
    // counted.
    ASSERT_TRUE (pumpUntil ([this] { return editor().getVersionManager()->getActiveDialog() != nullptr; }, 10000));
    pumpFor (300);
    brisolan::test::saveScreenshot (editor(), "update-dialog-newer-version");

    auto& card = openDrawer();
    auto& button = *card.checkForUpdatesButton;
    server.script (R"({"GET /frellix/version/": {"status": 503, "text": "offline"}})");
    button.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return notices().size() == 1; }, 10000)) << "a failed check the user asked for says so";
    EXPECT_EQ (notices()[0]->getTitleLabel().getText(), "Update Check Failed");
    EXPECT_EQ (button.getButtonText(), "CHECK FOR UPDATES");
    EXPECT_FALSE (button.getToggleState());
    brisolan::test::saveScreenshot (editor(), "update-check-failed-notice");

    // Well past the up-to-date notice's three seconds, the failure is still there to be read.
    pumpFor (NoUpdateDialog::autoCloseMs + 700);
    ASSERT_EQ (notices().size(), 1u);

    // Asked again, the failure is replaced, not stacked; its OK closes it.
    button.triggerClick();
    // Three requests by now: the start-up check and two clicks. The script stays in force, so the
    // second click fails too.
    ASSERT_TRUE (pumpUntil ([this] { return server.requestsTo ("/frellix/version/").size() == 3; }, 10000));
    // The server records a request before the editor has handled the answer. The pause lets the
    // new failure arrive, so that a stacked second notice would be seen.
    pumpFor (200);
    ASSERT_EQ (notices().size(), 1u);
    notices()[0]->getOkButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return notices().empty(); }));

    // Up to date: the notice closes by itself, and the button still reads its text in another language.
    LocaleManager::getInstance().loadLocale ("fr");
    // The installed version is spliced between two raw strings to form valid JSON. Version 1.2.3
    // would give "current_version": "1.2.3", which equals the running version and so is not newer.
    server.script (R"({"GET /frellix/version/": {"status": 200, "json": {"current_version": ")" + VersionManager::installedVersion() + R"("}}})");
    pumpMessages();
    button.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return notices().size() == 1; }, 10000));
    EXPECT_EQ (button.getButtonText(), LocaleManager::getInstance().getString ("accountpanel_check_for_updates"));
    brisolan::test::saveScreenshot (editor(), "update-check-up-to-date-notice-fr");
    EXPECT_NE (button.getButtonText(), "checkForUpdates");
    // No button is pressed here. The notice has to go away by its own timer, with 5 seconds of
    // slack for a slow machine.
    EXPECT_TRUE (pumpUntil ([&] { return notices().empty(); }, NoUpdateDialog::autoCloseMs + 5000));
    EXPECT_FALSE (button.getToggleState());
    brisolan::test::saveScreenshotOnDarkBackground (card, "account-panel-after-update-check-fr");
    // LocaleManager is one shared instance, so French would otherwise carry over into later tests.
    LocaleManager::getInstance().loadLocale ("en");
}

// A card over the editor holds the panel behind it: while it waits for its answer a click beside it reaches
// nothing, the card itself still takes its own; once it is answered the panel takes clicks again.
TEST_F (AccountDrawer, ACardOverTheEditorHoldsThePanelBehindItUntilItIsAnswered)
{
    Window window ({ 0, 0, 1200, 800 });
    window.addAndMakeVisible (*master);
    ASSERT_TRUE (pumpUntil ([this] { return editor().getVersionManager()->getActiveDialog() != nullptr; }, 10000))
        << "the start-up check finds the newer version";
    auto& card = openDrawer();
    // Whether a click on the DELETE ACCOUNT header opened or closed its section.
    const auto clickDeleteHeader = [&card]
    {
        // Comparing the state before and after makes the helper work in both directions, whether
        // the section was open or closed.
        const auto before = card.deleteAccordionExpanded;
        // The click helper is used here and not triggerClick, which posts straight to the button
        // and would work whatever lay on top of it.
        click (card.deleteHeaderButton);
        return card.deleteAccordionExpanded != before;
    };

    EXPECT_FALSE (clickDeleteHeader()) << "behind the update card";
    auto* updateCard = dynamic_cast<UpdateDialog*> (editor().getVersionManager()->getActiveDialog());
    ASSERT_NE (updateCard, nullptr);
    ASSERT_NE (updateCard->getDismissButton(), nullptr);
    click (*updateCard->getDismissButton());
    ASSERT_TRUE (pumpUntil ([this] { return editor().getVersionManager()->getActiveDialog() == nullptr; }));

    server.script (R"({"GET /frellix/version/": {"status": 503, "text": "offline"}})");
    card.checkForUpdatesButton->triggerClick();
    NoUpdateDialog* failure = nullptr;
    // The predicate also stores the notice it finds, so failure is set once the wait succeeds.
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (auto* child : editor().getChildren())
            if (auto* notice = dynamic_cast<NoUpdateDialog*> (child))
                failure = notice;
        return failure != nullptr;
    }, 10000));
    ASSERT_EQ (failure->getTitleLabel().getText(), "Update Check Failed");
    EXPECT_FALSE (clickDeleteHeader()) << "behind the failure notice";
    brisolan::test::saveScreenshot (*master, "update-check-failed-holds-the-account-panel");

    // The area that holds back clicks must follow the editor's size, or part of the panel would
    // become clickable after a resize.
    master->setSize (1100, 760);
    pumpMessages();
    EXPECT_FALSE (clickDeleteHeader()) << "behind the failure notice, the editor resized";

    // SafePointer turns null when its component is deleted. The raw pointer would be left dangling
    // once OK closes the notice, so it cannot be used to wait for that.
    juce::Component::SafePointer<NoUpdateDialog> closing (failure);
    click (failure->getOkButton());
    ASSERT_TRUE (pumpUntil ([&] { return closing == nullptr; }));
    EXPECT_TRUE (clickDeleteHeader()) << "the notice answered";
}

TEST_F (AccountDrawer, AnEmailPreferenceTheServerDidNotTakeSaysWhyInTheCard)
{
    signIn();
    server.script (R"({"GET /api/v1/profile/": {"status": 200, "json": {"email": "ada@example.test", "isEmailNotificationsEnabled": false}}})");
    auto& card = openDrawer();
    auto& combo = card.emailOptInDropdown->getComboBox();
    // The stored consent is false, which is index 1. This is the value the failed change below has
    // to fall back to.
    ASSERT_EQ (combo.getSelectedItemIndex(), 1);
    EXPECT_FALSE (card.emailOptInErrorLabel.isVisible());

    // The account server goes away (nothing listens on the discard port).
    ASSERT_TRUE (ServerAddress::setBaseUrlOverride ("http://127.0.0.1:9/"));
    combo.setSelectedItemIndex (0, juce::sendNotificationSync);
    // The longer limit leaves room for a connection that fails slowly. The dropdown must be
    // enabled again after a failure too, or the user could not retry.
    ASSERT_TRUE (pumpUntil ([&card] { return card.emailOptInDropdown->isEnabled(); }, 20000));
    EXPECT_EQ (combo.getSelectedItemIndex(), 1) << "the preference the server holds is still shown";
    EXPECT_TRUE (card.emailOptInErrorLabel.isVisible());
    EXPECT_EQ (card.emailOptInErrorLabel.getText(), "Server unreachable: the setting was not changed.");
    // The message has to fit inside the card and keep clear of the dropdown it belongs to.
    EXPECT_TRUE (card.getLocalBounds().contains (card.emailOptInErrorLabel.getBounds()));
    EXPECT_FALSE (card.emailOptInErrorLabel.getBounds().intersects (card.emailOptInDropdown->getBounds()));
    brisolan::test::saveScreenshotOnDarkBackground (card, "account-panel-email-preference-unreachable");

    // The message follows the language, and goes once a change is kept.
    LocaleManager::getInstance().loadLocale ("de");
    // The visible message must be translated again when the language changes, without a new
    // attempt to save. The update may come a little later, so it is waited for.
    ASSERT_TRUE (pumpUntil ([&card] { return card.emailOptInErrorLabel.getText() == LocaleManager::getInstance().getString ("communication_preferences_unreachable"); }));
    LocaleManager::getInstance().loadLocale ("en");
    pumpMessages();
    // Points requests back at the fake server, so that the next change can be accepted and the
    // message cleared.
    ASSERT_TRUE (ServerAddress::setBaseUrlOverride (server.baseUrl()));
    combo.setSelectedItemIndex (0, juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil ([&card] { return card.emailOptInDropdown->isEnabled(); }, 10000));
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);
    EXPECT_FALSE (card.emailOptInErrorLabel.isVisible());

    // Without any session the card asks for a sign-in.
    TempSession::setToken ({});
    // The token file is deleted along with the TempSession token, because a request can also take
    // its token from the file.
    PathConstants::getPaidTokenDataFile().deleteFile();
    combo.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil ([&card] { return card.emailOptInDropdown->isEnabled(); }, 10000));
    // Without a session the choice is put back as after a refusal, here to index 0, the value last
    // accepted.
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);
    EXPECT_EQ (card.emailOptInErrorLabel.getText(), "Sign in to change email updates.");
}
