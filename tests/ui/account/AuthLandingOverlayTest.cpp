/*
 * Drives the sign-in overlay as a child of a plain component that is not on the desktop, through
 * direct calls rather than mouse events sent to a window. State reaches the overlay by four routes
 * that outlive a single object: the parameter tree, the LocaleManager singleton, the token held by
 * TempSession and the session file on disk. Tests prepare those first and then build the overlay,
 * because it reads the stored language and session as it starts. Work the overlay posts is handled
 * when messages are pumped, so checks on results that arrive later follow a pump or a bounded
 * wait.
 */
#include "AccountTestSupport.h"

#include "account/ServerAddress.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"
#include "fakes/FakeAccountServer.h"
#include "support/FileSizeLimit.h"
#include "support/LogRecorder.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"

// The overlay's views, its language menu, and what it does with the stored session: restore, sign-out and
// the terms acceptance.

namespace
{
using namespace account_test;
using View = AuthLandingOverlay::View;

// The session file the overlay reads and writes; set-up and checks go through this one helper so
// that both mean the same path.
juce::File tokenPath()
{
    return PathConstants::getPaidTokenDataFile();
}

// The overlay is not a member: a test holds it in a local pointer, so it is destroyed before the
// tree it refers to and the parent it sits in.
class AuthLandingOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The locale is shared by the whole process, and some checks compare fixed English or
        // German names, so the starting language has to be known.
        LocaleManager::getInstance().loadLocale ("en");
        // A file left by an earlier test would be restored as a session by the next overlay built.
        tokenPath().deleteFile();
        // The token in TempSession is separate from the file and survives its deletion, so it is
        // emptied on its own.
        TempSession::setToken ({});
        parent.setBounds (0, 0, 1200, 800);
    }

    // Tests here end in German, Japanese or Russian; going back to English keeps that from
    // reaching the next suite. TearDown also runs after a failed ASSERT, which a reset at the end
    // of a test body would not.
    void TearDown() override { LocaleManager::getInstance().loadLocale ("en"); }

    // Builds the overlay over the whole parent and handles what its construction posted, so the
    // caller sees a settled state. The adjust function goes to the constructor and changes the
    // session the overlay starts with; the terms test uses it to withdraw the acceptance.
    std::unique_ptr<AuthLandingOverlay> build (std::function<void (LoginUtilities&)> adjust = {})
    {
        auto overlay = std::make_unique<AuthLandingOverlay> (tree.state, false, adjust);
        parent.addAndMakeVisible (*overlay);
        overlay->setBounds (parent.getLocalBounds());
        pumpMessages();
        return overlay;
    }

    // An overlay whose session (Ada's) is signed in and saved in the session file.
    std::unique_ptr<AuthLandingOverlay> buildSignedIn()
    {
        auto overlay = build();
        // The session is filled in after the build, so the overlay was constructed signed out and
        // its restore path plays no part in the tests that use this.
        auto& session = overlay->getLoginUtilities();
        session.accessToken = "acc";
        session.refreshTokenText = "ref";
        session.accessTokenExpiry = session.now() + 100000;
        // The opposite of the choice a fresh card starts with, so a sign-out that reset it to
        // cloud sync would show.
        session.cloudSyncMode = false;
        session.userFullName = "Ada";
        // Saving comes after the fields are set, since it writes the tokens the session holds at
        // that moment. The shared token is then set separately, as the next step.
        session.saveTokenData ("Ada", "ada@example.test");
        TempSession::setToken ("acc");
        return overlay;
    }

    // The tree is declared first and so destroyed last, after the parent.
    ParameterTree tree;
    juce::Component parent;
};

TEST_F (AuthLandingOverlayTest, ViewsShowTheirChildren)
{
    auto overlay = build();
    int handovers = 0;
    // Attached after the build, so the count covers only the view changes made below.
    overlay->onAuthenticated = [&handovers] { ++handovers; };

    // A loaded session has its terms accepted: no terms panel, the sign-up form first.
    EXPECT_EQ (overlay->getTermsDialog(), nullptr);
    EXPECT_EQ (overlay->getCurrentView(), View::signUp);
    EXPECT_TRUE (overlay->getSignupDialog()->isVisible());

    overlay->setView (View::landing);
    EXPECT_FALSE (overlay->getSignupDialog()->isVisible());
    EXPECT_TRUE (overlay->getTitleLabel().isVisible());
    EXPECT_TRUE (overlay->getLanguageDropdown()->isVisible());

    // Entering this view is what hands over to the owner: one setView, one call. Of the children
    // checked, the background alone stays visible.
    overlay->setView (View::signedIn);
    EXPECT_EQ (handovers, 1);
    EXPECT_TRUE (overlay->getBackground().isVisible());
    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common type could be deduced.
    for (auto* c : std::initializer_list<juce::Component*> { overlay->getSignupDialog(), &overlay->getTitleLabel(), overlay->getLanguageDropdown(),
                                                             &overlay->getNoticeLabel(), &overlay->getVersionLabel() })
        EXPECT_FALSE (c->isVisible());
}

TEST_F (AuthLandingOverlayTest, BackgroundIsTheAnimatedContainerThatFollowsTheAnimationSetting)
{
    auto overlay = build();
    auto* background = dynamic_cast<DynamicBackgroundContainer*> (&overlay->getBackground());
    ASSERT_NE (background, nullptr);
    EXPECT_EQ (background->getBounds(), overlay->getLocalBounds());
    // The tree's paused parameter starts as true, so the still picture needs no set-up here.
    EXPECT_TRUE (background->isSnapshotMode()) << "paused: one still picture";

    // Parameters take a normalised value, so 0.0f is false, that is, playing. The change may reach
    // the background only once messages run, hence the wait.
    tree.state.getParameter ("bgAnimationPaused")->setValueNotifyingHost (0.0f);
    ASSERT_TRUE (pumpUntil ([background] { return ! background->isSnapshotMode(); })) << "playing: the page's background moves";
    EXPECT_NE (background->getBackground(), nullptr);
    EXPECT_TRUE (background->getBackground()->isVisible());
}

TEST_F (AuthLandingOverlayTest, StoredLanguageIsSelectedAndLoaded)
{
    // The parameter runs from 0 to 6, so index 4 is the normalised value 4/6. It is set before the
    // build because the overlay picks the language up at the start.
    tree.state.getParameter ("current_language")->setValueNotifyingHost (4.0f / 6.0f);
    auto overlay = build();
    pumpMessages();
    auto& combo = overlay->getLanguageDropdown()->getComboBox();
    EXPECT_EQ (combo.getText(), "DEUTSCH (DE)");
    EXPECT_EQ (LocaleManager::getInstance().getCurrentLanguage(), "de");

    int changes = 0;
    overlay->onLanguageChanged = [&changes] { ++changes; };
    // The synchronous notification runs the menu's handler before this call returns. Item 2 must
    // then show up in five places: the callback, the loaded locale, the tree property, the
    // parameter (2/6) and the form's texts.
    combo.setSelectedItemIndex (2, juce::sendNotificationSync);
    pumpMessages();
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (LocaleManager::getInstance().getCurrentLanguage(), "jp");
    // This is a property on the tree's root, which is apart from the child node where the value
    // tree state keeps the parameter itself; both are checked because either could fall behind.
    EXPECT_EQ ((int) tree.state.state["current_language"], 2);
    EXPECT_NEAR (tree.state.getParameter ("current_language")->getValue(), 2.0f / 6.0f, 1e-4f);
    EXPECT_EQ (overlay->getSignupDialog()->signupButton->getButtonText(), LocaleManager::getInstance().getString ("signupform_sign_up"));
}

TEST_F (AuthLandingOverlayTest, SignOutKeepsOnlyTheSyncChoice)
{
    auto overlay = buildSignedIn();
    auto& session = overlay->getLoginUtilities();

    overlay->signOut();
    pumpMessages();
    // Read back from disk, so the check covers what the next start would find and not just the
    // session in memory.
    const auto file = TokenFile::read (tokenPath());
    ASSERT_NE (file.getDynamicObject(), nullptr);
    EXPECT_EQ (file.getDynamicObject()->getProperties().size(), 1);
    EXPECT_FALSE ((bool) file["cloudSyncMode"]);
    // The shared token and the session's own copy are cleared separately, so each has its own
    // check.
    EXPECT_TRUE (TempSession::getToken().isEmpty());
    EXPECT_TRUE (session.accessToken.isEmpty());
    EXPECT_EQ (session.accessTokenExpiry, 0);
    EXPECT_TRUE (session.userFullName.isEmpty()) << "the next account must not inherit the name";
}

// A sign-out the disk has no room for still ends the session: the file that held it is removed, and nothing
// writes one after.
TEST_F (AuthLandingOverlayTest, ASignOutOnAFullDiskLeavesNoSessionBehind)
{
    auto overlay = buildSignedIn();
    // Without a file to begin with, the final check would pass whatever signOut() did.
    ASSERT_TRUE (tokenPath().existsAsFile());
    {
        // A limit of 0 leaves no room for a write. It is lifted at the end of the block, before
        // the pump, so a save posted by the sign-out would succeed and be caught below.
        const brisolan::test::ScopedFileSizeLimit noRoom (0);
        overlay->signOut();
    }
    pumpMessages();
    EXPECT_FALSE (tokenPath().exists()) << tokenPath().loadFileAsString();
}

// Accepting the terms adds them to the session file; a file that is there but could not be read (a cut or
// damaged session, which may still be mended by hand) is never written over: the terms count in memory, and
// the log says why the file was left.
TEST_F (AuthLandingOverlayTest, AcceptingTheTermsKeepsTheRestOfTheFileAndNeverWritesOverOneThatCouldNotBeRead)
{
    // One content of the session file; readable says whether the reader accepts it, and so whether
    // the file should be merged into or left as it is.
    struct Case
    {
        const char* name;
        const char* text;
        bool readable;
    };

    for (const auto& c : { Case { "a_session", R"({"token": "acc", "refreshToken": "ref"})", true },
                           Case { "a_cut_session", R"({"token": "acc", "refreshToken": "re)", false },
                           Case { "not_json", "not json", false },
                           // Names the reader refuses: a session file holding one is not read, so not rewritten.
                           Case { "a_zero_as_a_name", R"({"\u0000": 1, "token": "acc", "termsAccepted": true})", false },
                           Case { "a_zero_in_a_name", R"({"token": "acc", "token\u0000": "x", "termsAccepted": true})", false } })
    {
        SCOPED_TRACE (c.name);
        tokenPath().getParentDirectory().createDirectory();
        tokenPath().replaceWithText (c.text);
        // Recording starts before the overlay exists, so lines logged while it loads the file are
        // kept too.
        const brisolan::test::LogRecorder log;
        // With the terms accepted there would be no panel to click, as the first test shows.
        auto overlay = build ([] (LoginUtilities& s) { s.termsAccepted = false; });
        ASSERT_NE (overlay->getTermsDialog(), nullptr);
        overlay->setView (View::landing);

        auto& terms = *overlay->getTermsDialog();
        // Agreeing comes before continuing, and each has its own pump because triggerClick() posts
        // the click instead of running it.
        terms.getAgreeBox().triggerClick();
        pumpMessages();
        terms.getContinueButton().triggerClick();
        pumpMessages();

        EXPECT_EQ (overlay->getCurrentView(), View::signUp);
        EXPECT_FALSE (terms.isVisible());

        if (c.readable)
        {
            const auto file = TokenFile::read (tokenPath());
            ASSERT_NE (file.getDynamicObject(), nullptr);
            EXPECT_EQ (file["token"].toString(), "acc");
            EXPECT_EQ (file["refreshToken"].toString(), "ref");
            EXPECT_TRUE ((bool) file["termsAccepted"]);
        }
        else
        {
            // The whole text is compared, so even a rewrite with equivalent JSON would fail.
            EXPECT_EQ (tokenPath().loadFileAsString(), c.text);
            EXPECT_TRUE (log.lineWith (tokenPath().getFullPathName()).contains ("could not be read")) << log.all().joinIntoString ("\n");
        }
    }
}

TEST_F (AuthLandingOverlayTest, RestorePublishesALiveTokenAndRefreshesALapsedOne)
{
    // Started before any overlay and kept for the whole test, so its request count covers both
    // restores.
    brisolan::test::FakeAccountServer server;
    ASSERT_TRUE (server.isRunning());
    {
        // This object serves only to write the file; the overlay gets the session from disk, as
        // after a restart.
        LoginUtilities stored;
        stored.accessToken = "live";
        stored.refreshTokenText = "ref";
        // Times are in milliseconds: the access token has ten minutes left, the refresh token a
        // hundred.
        stored.accessTokenExpiry = juce::Time::currentTimeMillis() + 600000;
        stored.refreshTokenExpiry = juce::Time::currentTimeMillis() + 6000000;
        stored.saveTokenData ("Ada", "ada@example.test");
    }
    {
        auto overlay = build();
        EXPECT_EQ (TempSession::getToken(), "live");
    }
    // Handles what the destroyed overlay left in the queue before the file is replaced.
    pumpMessages();

    {
        LoginUtilities stored;
        stored.accessToken = "old";
        stored.refreshTokenText = "ref";
        // Expired a second ago while the refresh token is still good, which is the case that calls
        // for a refresh.
        stored.accessTokenExpiry = juce::Time::currentTimeMillis() - 1000;
        stored.refreshTokenExpiry = juce::Time::currentTimeMillis() + 6000000;
        stored.saveTokenData ("Ada", "ada@example.test");
    }
    // The first half left "live" here; kept, it would end the wait below at once.
    TempSession::setToken ({});
    auto overlay = build();
    ASSERT_TRUE (pumpUntil ([] { return TempSession::getToken().isNotEmpty(); }, 10000));
    EXPECT_NE (TempSession::getToken(), "old");
    // One request in total: the lapsed token caused it, and the live one caused none.
    EXPECT_EQ (server.requestsTo ("/api/v1/authentication/auth/refresh/").size(), 1);
    // The file is waited for separately, since the new token may be published before it is saved.
    ASSERT_TRUE (pumpUntil ([] { return TokenFile::read (tokenPath())["token"].toString() != "old"; }));
    EXPECT_EQ (TokenFile::read (tokenPath())["userFullName"].toString(), "Ada");
}
} // namespace

// A language chosen elsewhere (the bottom bar) while the overlay exists is the one its menu names.
TEST_F (AuthLandingOverlayTest, TheLanguageMenuNamesTheLanguageTheInterfaceShows)
{
    auto overlay = build();
    auto& combo = overlay->getLanguageDropdown()->getComboBox();
    ASSERT_EQ (combo.getText(), "ENGLISH (EN)");

    // Both the parameter (index 1 of 0 to 6) and the locale change, with no call to the overlay,
    // so the menu has to follow on its own.
    tree.state.getParameter ("current_language")->setValueNotifyingHost (1.0f / 6.0f);
    LocaleManager::getInstance().loadLocale ("ru");
    pumpMessages();
    // The bytes need fromUTF8 because a juce::String built directly from a char pointer expects
    // ASCII.
    EXPECT_EQ (combo.getText(), juce::String::fromUTF8 ("\xd0\xa0\xd0\xa3\xd0\xa1\xd0\xa1\xd0\x9a\xd0\x98\xd0\x99 (RU)"));
    EXPECT_EQ (LocaleManager::getInstance().getCurrentLanguage(), "ru");
}

// LOG IN with no account server reachable (a closed port on this machine): the card says the server could
// not be reached, in the interface's language, and the fields keep what was typed for another try.
TEST_F (AuthLandingOverlayTest, ASignInWithoutTheServerSaysSoAndKeepsWhatWasTyped)
{
    // Asking for port 0 lets the system pick a free port. The number is read while the listener is
    // open; when the block closes it, nothing listens there and a connection is refused.
    int closedPort = 0;
    {
        juce::StreamingSocket listener;
        ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));
        closedPort = listener.getBoundPort();
    }
    ASSERT_GT (closedPort, 0);
    ASSERT_TRUE (ServerAddress::setBaseUrlOverride ("http://127.0.0.1:" + juce::String (closedPort) + "/"));

    for (const char* language : { "ru", "en" })
    {
        const auto index = juce::String (language) == "ru" ? 1 : 0;
        // Set before the build and matching the locale loaded next, because the overlay loads the
        // stored language at its start and would otherwise replace the one under test.
        tree.state.getParameter ("current_language")->setValueNotifyingHost ((float) index / 6.0f);
        LocaleManager::getInstance().loadLocale (language);
        auto overlay = build();
        ASSERT_EQ (LocaleManager::getInstance().getCurrentLanguage(), language);
        overlay->setView (View::logIn);
        auto& card = *overlay->getSignupDialog();
        card.loginEmailField->setText ("ada@example.test");
        card.loginPasswordField->setText ("Secret123");
        card.submitLogin();

        // The attempt ends some time after submitLogin() returns, so the dialog is waited for. The
        // card belongs to the overlay, which has to live until the checks are done.
        ASSERT_TRUE (pumpUntil ([&card] { return card.getErrorDialog() != nullptr; }, 20000)) << language;
        auto& locale = LocaleManager::getInstance();
        EXPECT_EQ (card.getErrorDialog()->getTitle(), locale.getString ("loginform_sign_in_error_title")) << language;
        EXPECT_EQ (card.getErrorDialog()->getMessage(), locale.getString ("landingoverlay_server_unreachable")) << language;
        EXPECT_NE (card.getErrorDialog()->getMessage(), "Network error");
        EXPECT_EQ (card.loginEmailField->getText(), "ada@example.test") << language;
        EXPECT_EQ (card.loginPasswordField->getText(), "Secret123") << language;
        if (juce::String (language) == "ru")
            saveScreenshot (parent, "sign_in_server_unreachable_ru");
        // The overlay goes before the next language is loaded, and the pump clears what it had
        // posted, so the second round starts without leftovers.
        overlay.reset();
        pumpMessages();
    }
}
