/*
 * Plays social sign-ins through the real overlay and its dialogs, with a fake account server
 * answering. A test scripts the server's answers where the defaults will not do, hands the form a
 * finished provider result, types and clicks in the dialogs, and pumps messages until the outcome
 * shows. It then compares the dialogs, the claim the form holds, the stored tokens and the
 * requests the server recorded. Scripts have to be in place before the step that sends the
 * request. The last test needs no window and checks how the email is read from an identity token.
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

// What follows a social sign-in that met an existing account (the password claim, with and without a
// second factor) or a hidden relay address, against the fake account server.

namespace
{
using namespace account_test;
using View = AuthLandingOverlay::View;

// Used to look up recorded requests. The scripts below spell the same paths out after "POST ", so
// a changed path has to be changed in both places.
const juce::String login = "/api/v1/authentication/auth/login/";
const juce::String link = "/api/v1/authentication/oauth/link/";


// Puts a space on each side of the email inside the JSON. The tests expect the address without
// them, so they also prove that the reader trims it.
juce::String identityToken (const juce::String& email)
{
    const auto payload = juce::Base64::toBase64 ("{\"email\": \" " + email + " \"}").replaceCharacter ('+', '-').replaceCharacter ('/', '_')
                             .trimCharactersAtEnd ("=");
    return "eyJhbGciOiJub25lIn0." + payload + ".sig";
}

// Each test starts with the log-in form open in its social mode and no claim pending.
class SocialClaimFlow : public OverlayFlowFixture
{
protected:
    void SetUp() override
    {
        OverlayFlowFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked for here before the form is used.
        if (HasFatalFailure())
            return;
        openLogIn();
        form().applyMode (AuthSignupDialog::Mode::social);
        pumpMessages();
    }

    // Gives the form the result directly, so no provider's sign-in window takes part. The pumping
    // lets the claim dialog appear before the test looks for it.
    void claim (social::Provider provider)
    {
        social::SignInResult result;
        result.outcome = social::Outcome::AccountExists;
        result.provider = provider;
        result.credential.identityToken = identityToken ("ada@example.test");
        result.credential.nonce = "n-1";
        result.credential.fullName = "Ada Tester";
        form().handleSocialResult (result);
        pumpMessages();
    }

    // Does not wait for the server, so callers pump for the outcome they expect. A missing dialog
    // fails the test but only leaves this helper.
    void submitPassword (const juce::String& password)
    {
        auto* dialog = form().getClaimDialog();
        ASSERT_NE (dialog, nullptr);
        type (dialog->getPasswordField(), password);
        click (dialog->getConnectButton());
    }

    // Waits for the signed-in view first, and only then compares the token on disk with the one in
    // the session. The last condition is needed because two empty tokens would also be equal.
    bool signedIn()
    {
        return pumpUntil ([this] { return overlay->getCurrentView() == View::signedIn; }, 10000)
            && TokenFile::read (PathConstants::getPaidTokenDataFile())["token"].toString() == TempSession::getToken()
            && TempSession::getToken().isNotEmpty();
    }

};

TEST_F (SocialClaimFlow, GoogleClaimLogsInLinksOnceAndSignsIn)
{
    claim (social::Provider::Google);
    auto* dialog = form().getClaimDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isShowing());
    EXPECT_FALSE (dialog->getAppleNote().isVisible());
    // The Apple dialog is 426 high, so its note accounts for 54 more than here.
    EXPECT_EQ (dialog->getHeight(), 372);
    EXPECT_TRUE (form().isSocialBusy());
    saveScreenshot (window, "social_claim_google_en");

    // An empty password is refused without a request.
    click (dialog->getConnectButton());
    EXPECT_EQ (dialog->getErrorLabel().getText(), "Please enter a password.");
    // Has to be checked before a real password is submitted, as the server keeps its record for
    // the whole test.
    EXPECT_TRUE (server.requestsTo (login).isEmpty());

    // The outer and inner spaces must reach both the log-in and the link unchanged, because
    // trimming would alter the user's password.
    submitPassword ("  spaced pass ");
    ASSERT_TRUE (signedIn());
    const auto logins = server.requestsTo (login);
    // Exactly one also proves that the refused empty password has not sent a late request.
    ASSERT_EQ (logins.size(), 1);
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (logins[0])["email"].toString(), "ada@example.test");
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (logins[0])["password"].toString(), "  spaced pass ");

    const auto links = server.requestsTo (link);
    ASSERT_EQ (links.size(), 1);
    const auto sent = brisolan::test::FakeAccountServer::requestBody (links[0]);
    EXPECT_EQ (sent["provider"].toString(), "google");
    EXPECT_EQ (sent["nonce"].toString(), "n-1");
    EXPECT_EQ (sent["password"].toString(), "  spaced pass ");
    // These two fields must be absent for Google, not merely empty.
    EXPECT_FALSE (sent.hasProperty ("authorization_code"));
    EXPECT_FALSE (sent.hasProperty ("client_id"));
    // The link is made on behalf of the account that has just logged in, so it carries a bearer
    // token.
    EXPECT_TRUE (server.headerValue (links[0], "Authorization").startsWith ("Bearer "));

    // With the claim gone, the form no longer holds the password through it.
    EXPECT_EQ (form().getPendingClaim(), nullptr);
    EXPECT_EQ (form().getClaimDialog(), nullptr);
    EXPECT_FALSE (form().isSocialBusy());
    EXPECT_EQ (authenticated, 1);
}

TEST_F (SocialClaimFlow, AppleClaimShowsTheNoteAndSignsInWithoutLinking)
{
    claim (social::Provider::Apple);
    auto* dialog = form().getClaimDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->getAppleNote().isVisible());
    EXPECT_EQ (dialog->getHeight(), 426);
    saveScreenshot (window, "social_claim_apple_en");

    submitPassword ("Secret123");
    ASSERT_TRUE (signedIn());
    // The log-in alone completes the sign-in. Not one link request may go out, and the claim still
    // has to be cleared.
    EXPECT_TRUE (server.requestsTo (link).isEmpty());
    EXPECT_EQ (form().getPendingClaim(), nullptr);
}

TEST_F (SocialClaimFlow, ClaimEndsAndForgetsThePasswordWhateverTheOutcome)
{
    // Refused as linked elsewhere: the claim ends, the server's text is shown.
    server.script (R"({"POST /api/v1/authentication/oauth/link/": {"status": 409, "json": {"detail": {"code": "identity_claimed_by_other_account", "message": "Linked to another account."}}}})");
    claim (social::Provider::Google);
    submitPassword ("Secret123");
    // The claim is pending from the moment it was opened, so its disappearance marks the server's
    // refusal as handled.
    ASSERT_TRUE (pumpUntil ([this] { return form().getPendingClaim() == nullptr; }, 10000));
    EXPECT_EQ (form().getClaimDialog(), nullptr);
    EXPECT_FALSE (form().isSocialBusy());
    ASSERT_NE (form().getErrorDialog(), nullptr);
    // The log-in itself was accepted and only the link refused, yet the overlay must not move on
    // to the signed-in view.
    EXPECT_NE (overlay->getCurrentView(), View::signedIn);

    // A wrong password at link time keeps the claim open for another try.
    server.script (R"({"POST /api/v1/authentication/oauth/link/": {"status": 403, "json": {"detail": {"code": "password_incorrect", "message": "no"}}}})");
    claim (social::Provider::Google);
    submitPassword ("Wrong");
    // This claim stays open, so the end of the busy state is the signal to wait for. The dialog is
    // tested for null first because the condition runs repeatedly while messages are pumped.
    ASSERT_TRUE (pumpUntil ([this] { return form().getClaimDialog() != nullptr && ! form().getClaimDialog()->isBusy(); }, 10000));
    EXPECT_EQ (form().getClaimDialog()->getErrorLabel().getText(), "That password is not correct. Please try again.");
    ASSERT_NE (form().getPendingClaim(), nullptr);
    // Only the link is scripted to fail, so this password passes the log-in and is refused
    // afterwards. It stays in the claim as long as the claim is open.
    EXPECT_EQ (form().getPendingClaim()->password, "Wrong");

    // Cancel ends it.
    click (form().getClaimDialog()->getCancelButton());
    pumpMessages();
    EXPECT_EQ (form().getPendingClaim(), nullptr);
    EXPECT_EQ (form().getClaimDialog(), nullptr);
    EXPECT_FALSE (form().isSocialBusy());
}

TEST_F (SocialClaimFlow, SecondFactorDuringAClaimLinksWithoutAskingAgain)
{
    // A 202 with a challenge in place of tokens is what brings up the code dialog.
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-9", "contact_type": "email"}}})");
    claim (social::Provider::Google);
    submitPassword ("Secret123");
    ASSERT_TRUE (pumpUntil ([this] { return form().getTwoFactorDialog() != nullptr && form().getTwoFactorDialog()->isShowing(); }, 10000));
    auto* code = form().getTwoFactorDialog();
    // JUCE paints children in index order, so the higher index lies in front. Behind the claim
    // dialog the code field could not be reached.
    EXPECT_GT (code->getParentComponent()->getIndexOfChildComponent (code),
               code->getParentComponent()->getIndexOfChildComponent (form().getClaimDialog())) << "the code dialog is in front of the claim";

    type (code->getCodeField(), "424242");
    click (code->getVerifyButton());
    ASSERT_TRUE (signedIn());
    // Verifying the code must finish the log-in already begun and not start another.
    EXPECT_EQ (server.requestsTo (login).size(), 1);
    const auto links = server.requestsTo (link);
    ASSERT_EQ (links.size(), 1);
    // The link needs the password typed before the code step, so the claim has to carry it across
    // the second factor.
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (links[0])["password"].toString(), "Secret123");
    EXPECT_EQ (form().getPendingClaim(), nullptr);
}

TEST_F (SocialClaimFlow, VerifiedCodeDuringAClaimIsASignInWhateverTheLinkAnswers)
{
    // Two answers in one script: the log-in asks for a code, and the link that follows the
    // verified code is refused with 409.
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-12", "contact_type": "email"}},
                       "POST /api/v1/authentication/oauth/link/": {"status": 409, "json": {"detail": {"code": "identity_claimed_by_other_account", "message": "Linked to another account."}}}})");
    claim (social::Provider::Google);
    submitPassword ("Secret123");
    ASSERT_TRUE (pumpUntil ([this] { return form().getTwoFactorDialog() != nullptr && form().getTwoFactorDialog()->isShowing(); }, 10000));
    type (form().getTwoFactorDialog()->getCodeField(), "424242");
    click (form().getTwoFactorDialog()->getVerifyButton());

    // The link is refused and the claim ends; the verified login stays, and everything says so.
    ASSERT_TRUE (pumpUntil ([this] { return form().getPendingClaim() == nullptr; }, 10000));
    // The token is taken from the login once and then compared with the session and the file, so
    // all of them must agree on the same sign-in.
    const auto token = overlay->getLoginUtilities().accessToken;
    ASSERT_TRUE (token.isNotEmpty());
    EXPECT_TRUE (AppState::getInstance().isLoggedIn());
    EXPECT_EQ (TempSession::getToken(), token);
    EXPECT_EQ (TokenFile::read (PathConstants::getPaidTokenDataFile())["token"].toString(), token);
    // The profile arrives after the claim has ended, so the file is read again and again until the
    // email is in it.
    ASSERT_TRUE (pumpUntil ([] { return TokenFile::read (PathConstants::getPaidTokenDataFile())["userEmailAddress"].toString() == "ada@example.test"; }, 10000))
        << "the profile of the verified login is fetched and saved";
    // The profile has to be fetched with the verified login's token, even though the link was
    // refused.
    EXPECT_EQ (brisolan::test::FakeAccountServer::headerValue (server.requestsTo ("/api/v1/profile/")[0], "Authorization"), "Bearer " + token);
}

TEST_F (SocialClaimFlow, VerifiedCodeAfterTheClaimWasDroppedSignsInWithTheVerifiedTokens)
{
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-10", "contact_type": "email"}}})");
    claim (social::Provider::Google);
    submitPassword ("Secret123");
    ASSERT_TRUE (pumpUntil ([this] { return form().getTwoFactorDialog() != nullptr && form().getTwoFactorDialog()->isShowing(); }, 10000));

    // The claim goes away while the code dialog is open (its cancel button lies under the code dialog).
    form().getClaimDialog()->setBusy (false);
    // Calls the button's handler directly, as a click at its position would meet the code dialog
    // in front of it.
    form().getClaimDialog()->getCancelButton().onClick();
    pumpMessages();
    ASSERT_EQ (form().getPendingClaim(), nullptr);

    // The code dialog must survive the end of the claim, otherwise the code already sent could not
    // be used.
    auto* code = form().getTwoFactorDialog();
    ASSERT_NE (code, nullptr);
    type (code->getCodeField(), "424242");
    click (code->getVerifyButton());
    // The claim took its password with it, so only the tokens from the code check can complete
    // this sign-in.
    ASSERT_TRUE (signedIn());
    EXPECT_EQ (server.requestsTo (login).size(), 1) << "no second log-in, and none with an empty password";
    EXPECT_TRUE (server.requestsTo (link).isEmpty());
}

TEST_F (SocialClaimFlow, CancelledCodeDialogEndsTheClaim)
{
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-11", "contact_type": "email"}}})");
    claim (social::Provider::Google);
    submitPassword ("Secret123");
    ASSERT_TRUE (pumpUntil ([this] { return form().getTwoFactorDialog() != nullptr && form().getTwoFactorDialog()->isShowing(); }, 10000));
    // Cancelling here takes the claim down too, whereas cancelling the claim leaves the code
    // dialog open.
    click (form().getTwoFactorDialog()->getCancelButton());
    pumpMessages();
    EXPECT_EQ (form().getTwoFactorDialog(), nullptr);
    EXPECT_EQ (form().getPendingClaim(), nullptr);
    EXPECT_EQ (form().getClaimDialog(), nullptr);
    EXPECT_FALSE (form().isSocialBusy());
}

TEST_F (SocialClaimFlow, HiddenRelayAddressIsShownCopiedAndThenSignsIn)
{
    social::SignInResult result;
    result.outcome = social::Outcome::Success;
    result.provider = social::Provider::Apple;
    result.accessToken = "acc-relay";
    result.refreshToken = "ref-relay";
    // Mixed case and a trailing space: the address must still be recognised as a relay address,
    // while the label, the clipboard and the hand-over keep it exactly as received.
    result.email = "x7k2p9@PrivateRelay.AppleID.com ";
    form().handleSocialResult (result);
    pumpMessages();

    auto* notice = form().getEmailNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isShowing());
    // Sign-in is held back until the notice is answered, so the form stays busy meanwhile.
    EXPECT_TRUE (form().isSocialBusy());
    EXPECT_EQ (notice->getEmailLabel().getText(), result.email);
    saveScreenshot (window, "social_email_notice_en");

    click (notice->getCopyButton());
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), result.email);
    EXPECT_EQ (notice->getCopyButton().getButtonText(), "COPIED");

    juce::String handedOver;
    // Takes the place of the form's success handler, so the test sees the hand-over itself. It
    // writes to a local by reference and may therefore run only while this test does.
    form().onAuthSuccess = [&handedOver] (const juce::String&, const juce::String& email, const juce::String& password, const juce::String& answer)
    {
        // A social sign-in has no password to pass on; the tokens come in the answer as JSON.
        EXPECT_TRUE (password.isEmpty());
        handedOver = email + "|" + juce::JSON::parse (answer)["token"].toString();
    };
    click (notice->getContinueButton());
    pumpMessages();
    EXPECT_EQ (form().getEmailNotice(), nullptr);
    EXPECT_EQ (handedOver, result.email + "|acc-relay");
    EXPECT_FALSE (form().isSocialBusy());
}

TEST (IdentityTokenEmail, Table)
{
    EXPECT_EQ (social::emailFromIdentityToken (identityToken ("a@b.test")), "a@b.test");
    // The bad inputs fail at different stages: no payload part at all, a payload that is not
    // Base64, and one that decodes to valid JSON but is an array and not an object.
    EXPECT_EQ (social::emailFromIdentityToken ("no-dots"), "");
    EXPECT_EQ (social::emailFromIdentityToken ("x.%%%.y"), "");
    // The addresses that follow make JSON of 20, 21, 22 and 23 bytes, which encodes to 27, 28, 30
    // and 31 characters without padding, so the reader has to cope with the missing = signs.
    EXPECT_EQ (social::emailFromIdentityToken ("x." + juce::Base64::toBase64 ("[1]") + ".y"), "");
    // Payload lengths of every remainder modulo 4 decode.
    for (const auto* address : { "a@b.c", "ab@b.c", "abc@b.c", "abcd@b.c" })
        EXPECT_EQ (social::emailFromIdentityToken (identityToken (address)), address);
}
} // namespace
