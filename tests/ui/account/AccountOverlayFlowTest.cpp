/*
 * Runs the account overlay against a fake server and checks three things: what the form shows,
 * what the token file holds and which requests were sent. The fixture records account events from
 * before the overlay opens, and the tests search that record. A typical test scripts the server's
 * answer, picks a view, types and clicks, then pumps the message loop until a condition holds.
 * Answers arrive while the loop runs, so a check that depends on the server must come after such a
 * wait. The fixture opens the overlay with the terms not accepted, so tests that start at the form
 * set `termsAccepted` themselves.
 */
#include "AccountTestSupport.h"

#include "account/AppState.h"
#include "account/AuthTaskDispatcher.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"
#include "fakes/FakeAccountServer.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/locale/LocaleTypeface.h"

// A user's first session against the fake account server, driven by clicks sent through the display:
// accept the terms, choose the sync mode, sign up, sign out, log in with a wrong password and then the
// right one. The token file and the account events are checked after each step.

namespace
{
using namespace account_test;
using View = AuthLandingOverlay::View;

// Reads the file anew on each call. The result is a snapshot, so a test has to call again after a
// step that writes.
juce::var tokenFile()
{
    return TokenFile::read (PathConstants::getPaidTokenDataFile());
}


class AccountOverlayFlow : public OverlayFlowFixture
{
protected:
    void SetUp() override
    {
        OverlayFlowFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;

        // `this` is the key that TearDown uses to unsubscribe. Subscribing before the overlay
        // opens means events raised during opening are recorded too.
        TaskManager::getInstance().auth()->getEvents().addListener (this, [this] (AuthEvent event, juce::var payload)
        {
            events.push_back ({ event, payload });
        });

        // A first run: no terms accepted yet.
        openOverlay ([] (LoginUtilities& session) { session.termsAccepted = false; });
        pumpMessages();
    }

    void TearDown() override
    {
        // The callback captures this fixture, while the dispatcher is reached through a singleton,
        // so the subscription must end before the fixture is destroyed.
        TaskManager::getInstance().auth()->getEvents().removeListener (this);
        // GoogleTest calls TearDown even when SetUp failed, so there may be no overlay yet.
        if (overlay != nullptr)
            overlay->setVisible (false);
        OverlayFlowFixture::TearDown();
    }

    bool sawEvent (AuthEvent event) const
    {
        // Searches everything since the test began or since the last `events.clear()`, whatever
        // the order or number of matches.
        return std::any_of (events.begin(), events.end(), [event] (const auto& e) { return e.first == event; });
    }

    bool sawLoggedIn (bool state) const
    {
        // The event type must be tested first. A payload without `isLoggedIn` converts to false,
        // so an unrelated event would otherwise count as a match for `state == false`.
        return std::any_of (events.begin(), events.end(), [state] (const auto& e)
        {
            return e.first == AuthEvent::LoggedInStateChanged && (bool) e.second["isLoggedIn"] == state;
        });
    }

    bool errorOnScreen()
    {
        // A non-null pointer is not enough: the form still holds the dialog after it is dismissed,
        // so `isShowing` tells an open one from a closed one.
        return form().getErrorDialog() != nullptr && form().getErrorDialog()->isShowing();
    }

    void dismissError()
    {
        // This ASSERT leaves the helper, not the calling test, which carries on with its next
        // line.
        ASSERT_NE (form().getErrorDialog(), nullptr);
        click (form().getErrorDialog()->getOkButton());
        EXPECT_EQ (form().getErrorDialog()->getParentComponent(), nullptr);
    }

    // Pairs of event and payload in order of arrival.
    std::vector<std::pair<AuthEvent, juce::var>> events;
};

// The steps share one session and rely on their order. `authenticated` goes from 0 to 1 at sign up
// and to 2 at the successful log in, and the sync choice made early is looked for in the file
// later.
TEST_F (AccountOverlayFlow, TermsSyncModeSignUpAndLogIn)
{
    // Landing page with the terms panel over the card.
    overlay->setView (View::landing);
    pumpFor (100);
    auto* terms = overlay->getTermsDialog();
    ASSERT_NE (terms, nullptr);
    EXPECT_TRUE (terms->isVisible());
    EXPECT_FALSE (form().isVisible());

    // Continue does nothing until the box is ticked.
    click (terms->getContinueButton());
    // The missing file shows that the first click stored nothing. The same click with the box
    // ticked creates the file, with `termsAccepted` in it.
    EXPECT_FALSE (PathConstants::getPaidTokenDataFile().existsAsFile());
    click (terms->getAgreeBox());
    EXPECT_TRUE (terms->getContinueButton().isEnabled());
    click (terms->getContinueButton());

    EXPECT_EQ (overlay->getCurrentView(), View::signUp);
    EXPECT_FALSE (terms->isVisible());
    EXPECT_TRUE (form().isVisible());
    EXPECT_TRUE ((bool) tokenFile()["termsAccepted"]);

    // The sync choice: shown here for the run (the product keeps it hidden with cloud sync chosen).
    form().syncChoiceHidden = false;
    // The form was laid out with the choice hidden. Resizing and applying the same mode again lets
    // it take up the changed flag before the toggle is clicked.
    overlay->resized();
    form().applyMode (AuthSignupDialog::Mode::signUp);
    EXPECT_EQ (form().getHeight(), 700);
    ASSERT_TRUE (form().localSyncToggle->isShowing());
    click (*form().localSyncToggle);
    // The session follows the click at once, and the two toggles exclude each other.
    EXPECT_FALSE (overlay->getLoginUtilities().cloudSyncMode);
    EXPECT_TRUE (form().localSyncToggle->getToggleState());
    EXPECT_FALSE (form().cloudSyncToggle->getToggleState());
    EXPECT_TRUE (form().signupButton->isEnabled());

    click (*form().syncInfoButton);
    auto* info = overlay->getSyncModeInfoPanel();
    ASSERT_NE (info, nullptr);
    // The bounds are compared only after the progress reaches 1, since a panel still opening may
    // not have its final place.
    ASSERT_TRUE (pumpUntil ([info] { return info->getProgress() >= 1.0f; })) << "the sync-mode panel never finished opening";
    EXPECT_EQ (info->getBounds(), overlay->syncPanelBounds());
    click (info->getCloseButton());
    EXPECT_TRUE (pumpUntil ([info] { return ! info->isVisible(); })) << "the sync-mode panel never closed";

    // A form without a name names the name.
    type (*form().emailField, "ada@example.test");
    type (*form().passwordField, "Secret123");
    type (*form().confirmPasswordField, "Secret123");
    click (*form().signupButton);
    ASSERT_NE (form().getErrorDialog(), nullptr);
    EXPECT_EQ (form().getErrorDialog()->getMessage(), "Please enter your full name.");
    // An empty request list shows that the missing name was caught in the form, before anything
    // was sent.
    EXPECT_TRUE (server.requestsTo ("/api/v1/authentication/auth/register/").isEmpty());
    dismissError();

    // Sign up.
    type (*form().fullNameField, "Ada Tester");
    // Checked before the loop runs again: a quick server may have answered by then.
    pressAndRelease (*form().signupButton, form().signupButton->getLocalBounds().getCentre());
    EXPECT_EQ (form().signupButton->getButtonText(), "Creating account...");
    ASSERT_TRUE (pumpUntil ([this] { return authenticated == 1; }, 10000));
    EXPECT_EQ (overlay->getCurrentView(), View::signedIn);
    EXPECT_FALSE (form().isVisible());
    // Success also resets the hidden form, so the typed password does not linger in it.
    EXPECT_TRUE (form().passwordField->isEmpty());
    EXPECT_EQ (form().signupButton->getButtonText(), "SIGN UP");

    const auto registered = server.requestsTo ("/api/v1/authentication/auth/register/");
    // Fatal on a mismatch because `registered[0]` is read next. A count of 1 also confirms that
    // the attempt without a name sent nothing.
    ASSERT_EQ (registered.size(), 1);
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (registered[0])["email"].toString(), "ada@example.test");
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (registered[0])["password"].toString(), "Secret123");
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (registered[0])["full_name"].toString(), "Ada Tester");

    // `authenticated` can rise before the user's details reach the file, so the name and address
    // need a wait of their own.
    ASSERT_TRUE (pumpUntil ([] { return tokenFile()["userEmailAddress"].toString().isNotEmpty(); }, 10000));
    auto file = tokenFile();
    EXPECT_TRUE (file["token"].toString().isNotEmpty());
    EXPECT_TRUE (file["refreshToken"].toString().isNotEmpty());
    EXPECT_EQ (file["userFullName"].toString(), "Ada Tester");
    EXPECT_FALSE ((bool) file["cloudSyncMode"]);
    EXPECT_TRUE ((bool) file["termsAccepted"]);
    EXPECT_EQ (TempSession::getToken(), file["token"].toString());
    EXPECT_TRUE (AppState::getInstance().isLoggedIn());
    EXPECT_TRUE (sawLoggedIn (true));
    EXPECT_FALSE (file.toString().contains ("Secret123"));

    // Sign out: the file keeps the sync choice alone.
    overlay->signOut();
    pumpMessages();
    file = tokenFile();
    ASSERT_NE (file.getDynamicObject(), nullptr);
    // Counting the properties catches leftovers without naming them: the tokens, the name, the
    // address and `termsAccepted` were all there before.
    EXPECT_EQ (file.getDynamicObject()->getProperties().size(), 1);
    EXPECT_FALSE ((bool) file["cloudSyncMode"]);
    EXPECT_TRUE (TempSession::getToken().isEmpty());
    EXPECT_TRUE (sawLoggedIn (false));

    // Log in: a wrong password first.
    server.script (R"({"POST /api/v1/authentication/auth/login/": [
        {"status": 401, "json": {"detail": "No active account found"}},
        {"status": 200, "json": {"token": "$access", "refresh_token": "$refresh"}}]})");
    // Sign up already recorded a logged-in event. If it stayed in the list, `sawLoggedIn (true)`
    // at the end would pass without a new log in.
    events.clear();
    overlay->setView (View::logIn);
    ASSERT_TRUE (form().isVisible());
    ASSERT_TRUE (form().loginEmailField->isShowing());

    type (*form().loginEmailField, "ada@example.test");
    type (*form().loginPasswordField, "Wrong-one1");
    click (*form().signInButton);
    EXPECT_EQ (form().loginPasswordField->getText(), "Wrong-one1") << "kept for another try";
    ASSERT_TRUE (pumpUntil ([this] { return errorOnScreen(); }, 10000));
    EXPECT_EQ (form().getErrorDialog()->getMessage(), "No active account found");
    EXPECT_EQ (overlay->getPendingLoginEmail(), "ada@example.test");
    EXPECT_TRUE (sawEvent (AuthEvent::LoginFailed));
    // Still 1 from the sign up: the refused log in must not count.
    EXPECT_EQ (authenticated, 1);
    dismissError();

    // The address is still there; the password is typed anew.
    EXPECT_EQ (form().loginEmailField->getText(), "ada@example.test");
    // The refused password was kept in the field. It is cleared so that the second request carries
    // "Secret123" alone, as checked below.
    form().loginPasswordField->setText ({});
    type (*form().loginPasswordField, "Secret123");
    click (*form().signInButton);
    ASSERT_TRUE (pumpUntil ([this] { return authenticated == 2; }, 10000));
    EXPECT_TRUE (sawEvent (AuthEvent::LoginSucceeded));
    EXPECT_TRUE (sawLoggedIn (true));

    const auto logins = server.requestsTo ("/api/v1/authentication/auth/login/");
    ASSERT_EQ (logins.size(), 2);
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (logins[0])["password"].toString(), "Wrong-one1");
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (logins[1])["password"].toString(), "Secret123");

    ASSERT_TRUE (pumpUntil ([] { return tokenFile()["userEmailAddress"].toString() == "ada@example.test"; }, 10000));
    file = tokenFile();
    EXPECT_TRUE (file["token"].toString().isNotEmpty());
    EXPECT_EQ (file["token"].toString(), overlay->getLoginUtilities().accessToken);
    EXPECT_TRUE (file["refreshToken"].toString().isNotEmpty());
    // The log-in form asks for no name and sign out removed the stored one, so this name has to
    // come from the server.
    EXPECT_EQ (file["userFullName"].toString(), "Ada Tester");
}

// The second user's profile request is made to fail on purpose. A good answer would overwrite the
// name and hide one left over from the first user.
TEST_F (AccountOverlayFlow, SignOutForgetsTheUserAndTheNextLoginStartsWithoutTheirName)
{
    overlay->getLoginUtilities().termsAccepted = true;
    auto& session = overlay->getLoginUtilities();
    auto logIn = [this] (const juce::String& email)
    {
        // The counter is never reset, so the wait is relative: the first call waits for 1, the
        // second for 2.
        const auto before = authenticated;
        overlay->setView (View::logIn);
        type (*form().loginEmailField, email);
        type (*form().loginPasswordField, "Secret123");
        click (*form().signInButton);
        return pumpUntil ([this, before] { return authenticated == before + 1; }, 10000);
    };

    ASSERT_TRUE (logIn ("ada@example.test"));
    // Waits until the first user's name is stored; otherwise sign out might have nothing to
    // forget.
    ASSERT_TRUE (pumpUntil ([] { return tokenFile()["userFullName"].toString() == "Ada Tester"; }, 10000));

    overlay->signOut();
    EXPECT_TRUE (session.userFullName.isEmpty());
    EXPECT_TRUE (session.userEmailAddress.isEmpty());

    // Another user logs in while the profile cannot be read.
    server.script (R"({"GET /api/v1/profile/": {"status": 500, "text": "down"}})");
    // Log in must succeed on the tokens alone, although the profile answers 500.
    ASSERT_TRUE (logIn ("bob@example.test"));
    const auto file = tokenFile();
    EXPECT_TRUE (file["token"].toString().isNotEmpty());
    EXPECT_EQ (file["userFullName"].toString(), "");
    EXPECT_EQ (file["userEmailAddress"].toString(), "");
    // One profile request per log in makes 2. The failed answer changes nothing that could be
    // waited for, so a fixed pause gives it time to be handled.
    ASSERT_TRUE (pumpUntil ([this] { return server.requestsTo ("/api/v1/profile/").size() == 2; }, 10000));
    pumpFor (200);
    EXPECT_TRUE (session.userFullName.isEmpty()) << "the drawer would name the previous user";
    EXPECT_TRUE (session.userEmailAddress.isEmpty());
}

// The server accepts the account but returns only an id, so there is no session to start. The form
// changes its mode while the overlay's view stays `signUp`: the two are separate states.
TEST_F (AccountOverlayFlow, SignUpAnswerWithoutTokensSwitchesToLogIn)
{
    overlay->getLoginUtilities().termsAccepted = true;
    server.script (R"({"POST /api/v1/authentication/auth/register/": {"status": 201, "json": {"id": 7}}})");
    overlay->setView (View::signUp);
    type (*form().fullNameField, "Ada Tester");
    type (*form().emailField, "ada@example.test");
    type (*form().passwordField, "Secret123");
    type (*form().confirmPasswordField, "Secret123");
    click (*form().signupButton);

    ASSERT_TRUE (pumpUntil ([this] { return form().mode == AuthSignupDialog::Mode::logIn; }, 10000));
    EXPECT_EQ (authenticated, 0);
    EXPECT_EQ (overlay->getCurrentView(), View::signUp);
    EXPECT_FALSE (PathConstants::getPaidTokenDataFile().existsAsFile());
}

TEST_F (AccountOverlayFlow, FailedSignUpKeepsTheFormAndNamesTheAnswer)
{
    overlay->getLoginUtilities().termsAccepted = true;
    server.script (R"({"POST /api/v1/authentication/auth/register/": {"status": 400, "json": {"detail": "Email taken"}}})");
    overlay->setView (View::signUp);
    type (*form().fullNameField, "Ada Tester");
    type (*form().emailField, "ada@example.test");
    type (*form().passwordField, "Secret123");
    type (*form().confirmPasswordField, "Secret123");
    click (*form().signupButton);

    ASSERT_TRUE (pumpUntil ([this] { return errorOnScreen(); }, 10000));
    // The fixed opening and the server's detail are checked apart, which leaves the text between
    // them free to change.
    EXPECT_TRUE (form().getErrorDialog()->getMessage().startsWith ("Sign up failed. Please try again. "));
    EXPECT_TRUE (form().getErrorDialog()->getMessage().contains ("Email taken"));
    EXPECT_EQ (form().fullNameField->getText(), "Ada Tester");
    // The button must be usable again, with its caption restored from "Creating account...", so
    // the user can retry.
    EXPECT_TRUE (form().signupButton->isEnabled());
    EXPECT_EQ (form().signupButton->getButtonText(), "SIGN UP");
}

TEST_F (AccountOverlayFlow, TwoFactorAnswerGoesToTheTwoFactorHook)
{
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-1", "contact_type": "email"}}})");
    juce::String askedFor;
    overlay->onTwoFactorRequired = [&askedFor] (const juce::String& email) { askedFor = email; };
    overlay->getLoginUtilities().termsAccepted = true;
    overlay->setView (View::logIn);
    type (*form().loginEmailField, "ada@example.test");
    type (*form().loginPasswordField, "Secret123");
    click (*form().signInButton);

    ASSERT_TRUE (pumpUntil ([&askedFor] { return askedFor.isNotEmpty(); }, 10000));
    // The scripted answer holds no address, so the hook must receive the one typed into the form.
    EXPECT_EQ (askedFor, "ada@example.test");
    // A 202 challenge is neither a failure nor a session: no dialog, and the counter stays at 0.
    EXPECT_EQ (form().getErrorDialog(), nullptr);
    EXPECT_EQ (authenticated, 0);
}
} // namespace
