/*
 * Drives an IdentityClaim through its states with hand-made sign-in, log-in, link, credential and
 * code answers, then compares the state and the requests that come back. A table holds the cases:
 * a row gives the calls that lead up to a state, one event and the expected outcome, and a
 * parameterised test runs it on a claim of its own. No request is carried out here, so the rows
 * supply the answers themselves, in the order the claim waits for them. A separate test follows
 * the password held by the claim from one claim to the next.
 */
#include "ui/account/IdentityClaim.h"

#include <gtest/gtest.h>

// The claim's transitions without a window: the events that lead up to a state, one event more, and the
// state and requests that follow.

namespace
{
using State = IdentityClaim::State;
using Kind = IdentityClaim::Request::Kind;
using Requests = IdentityClaim::Requests;

// Builds three dot-separated parts with the email in the middle one. Identity tokens use the URL
// form of Base64, hence + to -, / to _ and no trailing =. The email goes into the JSON unescaped,
// so it must not contain a quote or a backslash.
juce::String claimToken (const juce::String& email)
{
    const auto payload = juce::Base64::toBase64 ("{\"email\": \"" + email + "\"}").replaceCharacter ('+', '-').replaceCharacter ('/', '_')
                             .trimCharactersAtEnd ("=");
    return "eyJhbGciOiJub25lIn0." + payload + ".sig";
}

// The nonce and the name are fixed values, so later checks can tell that they travelled through
// the claim into the link and finishWithLogin requests.
social::SignInResult accountExists (social::Provider provider, const juce::String& email = "ada@example.test")
{
    social::SignInResult result;
    result.outcome = social::Outcome::AccountExists;
    result.provider = provider;
    result.credential.identityToken = claimToken (email);
    result.credential.nonce = "n-1";
    result.credential.fullName = "Ada Tester";
    return result;
}

// Status and code are passed together, as in the rows for a wrong password (403), an identity of
// another account (409) and a rejected proof (400 or 401). The message can be left out where its
// text does not matter.
AuthTaskDispatcher::SocialAuthResult linkAnswer (bool success, int status, const juce::String& code, const juce::String& message = {})
{
    AuthTaskDispatcher::SocialAuthResult answer;
    answer.success = success;
    answer.statusCode = status;
    answer.errorCode = code;
    answer.errorMessage = message;
    return answer;
}

// Body of a successful log-in or code check. The checks look for these two values in storeLogin
// and signInWith, which shows that the claim has parsed the text.
const juce::String tokens = R"({"token": "acc-1", "refresh_token": "ref-1"})";

// The steps that lead to a state.
void atPassword (IdentityClaim& c, social::Provider provider) { c.begin (accountExists (provider)); }
// Builds on the step before it, so the claim reaches its state through ordinary calls. Requests
// returned on the way are dropped; only those of the row's event are compared.
void loggingIn (IdentityClaim& c, social::Provider provider) { atPassword (c, provider); c.passwordEntered ("Secret123"); }
// With Google a successful log-in goes straight on to the link, with the credential given to
// begin.
void linking (IdentityClaim& c) { loggingIn (c, social::Provider::Google); c.loginAnswered (true, tokens); }
// The same calls as in linking, but with Apple the claim stops in State::credential and asks for a
// fresh credential before it links.
void askingApple (IdentityClaim& c) { loggingIn (c, social::Provider::Apple); c.loginAnswered (true, tokens); }
// This text on a failed log-in moves the claim to State::secondFactor, whereas a text such as
// "Locked." is shown and leads back to the password.
void atCode (IdentityClaim& c) { loggingIn (c, social::Provider::Google); c.loginAnswered (false, "TWO_FACTOR_REQUIRED"); }
// Dropping the claim at the code step leads to State::codeOnly and not to idle, so a code verified
// afterwards can still sign the user in.
void codeOnly (IdentityClaim& c) { atCode (c); c.claimCancelled(); }

// One row of the table. The check looks inside the requests where their kinds alone do not say
// enough.
struct ClaimStep
{
    using Check = std::function<void (const Requests&)>;

    // A row without a check leaves c an empty std::function, which the test compares with nullptr
    // before calling it.
    ClaimStep (const char* n, std::function<void (IdentityClaim&)> b, std::function<Requests (IdentityClaim&)> e, State s,
               std::vector<Kind> r, Check c = {})
        : name (n), before (std::move (b)), event (std::move (e)), state (s), requests (std::move (r)), check (std::move (c))
    {
    }

    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void (IdentityClaim&)> before;
    std::function<Requests (IdentityClaim&)> event;
    State state;
    // Compared in order, so a row also pins that the login is stored before the link is requested.
    std::vector<Kind> requests;
    Check check;
};

const auto google = social::Provider::Google;
const auto apple = social::Provider::Apple;
const auto nothing = [] (IdentityClaim&) {};

// Rows do not depend on each other. In password_logs_in, for example, atPassword calls begin, the
// event passes " spaced ", and the claim must then be in loggingIn with a single logIn request
// whose password still has both spaces.
const ClaimStep claimSteps[] = {
    { "begin_asks_for_the_password", nothing,
      [] (IdentityClaim& c) { return c.begin (accountExists (google)); },
      State::password, { Kind::showClaimDialog },
      [] (const Requests& r) { EXPECT_EQ (r[0].email, "ada@example.test"); } },
    { "a_second_begin_replaces_the_claim", [] (IdentityClaim& c) { atPassword (c, apple); },
      [] (IdentityClaim& c) { return c.begin (accountExists (google)); },
      State::password, { Kind::closeClaimDialog, Kind::showClaimDialog } },
    { "no_email_in_the_token_is_refused_without_a_request", [] (IdentityClaim& c) { c.begin (accountExists (google, "")); },
      [] (IdentityClaim& c) { return c.passwordEntered ("Secret123"); },
      State::password, { Kind::showClaimError },
      [] (const Requests& r) { EXPECT_EQ (r[0].text, "social_error_no_email Google"); } },
    { "password_logs_in", [] (IdentityClaim& c) { atPassword (c, google); },
      [] (IdentityClaim& c) { return c.passwordEntered (" spaced "); },
      State::loggingIn, { Kind::logIn },
      [] (const Requests& r) { EXPECT_EQ (r[0].email, "ada@example.test"); EXPECT_EQ (r[0].password, " spaced "); } },

    { "google_login_is_stored_then_linked", [] (IdentityClaim& c) { loggingIn (c, google); },
      [] (IdentityClaim& c) { return c.loginAnswered (true, tokens); },
      State::linking, { Kind::storeLogin, Kind::setClaimBusy, Kind::link },
      [] (const Requests& r)
      {
          // Indexes follow the row's list: 0 is storeLogin, 1 is setClaimBusy, 2 is link. The test
          // body has matched the kinds by now, so an index cannot run past the end.
          EXPECT_EQ (r[0].accessToken, "acc-1");
          EXPECT_EQ (r[0].refreshToken, "ref-1");
          // The password typed for the log-in goes out again with the link, so the claim has to
          // keep it until then.
          EXPECT_EQ (r[2].password, "Secret123");
          EXPECT_EQ (r[2].credential.nonce, "n-1");
          // False because the link uses the credential from begin; the row with a newly obtained
          // Apple credential expects true.
          EXPECT_FALSE (r[2].fresh);
      } },
    { "apple_login_is_stored_then_asks_for_a_fresh_credential", [] (IdentityClaim& c) { loggingIn (c, apple); },
      [] (IdentityClaim& c) { return c.loginAnswered (true, tokens); },
      State::credential, { Kind::storeLogin, Kind::setClaimBusy, Kind::obtainCredential } },
    { "login_answer_without_a_token_fails", [] (IdentityClaim& c) { loggingIn (c, google); },
      [] (IdentityClaim& c) { return c.loginAnswered (true, "{}"); },
      State::password, { Kind::showClaimError },
      [] (const Requests& r) { EXPECT_EQ (r[0].text, "landingoverlay_login_failed {provider}"); } },
    { "refused_login_shows_the_server_text", [] (IdentityClaim& c) { loggingIn (c, google); },
      [] (IdentityClaim& c) { return c.loginAnswered (false, "Locked."); },
      State::password, { Kind::showClaimError },
      [] (const Requests& r) { EXPECT_EQ (r[0].text, "Locked."); } },
    { "second_factor_opens_the_code_dialog_and_sends_a_code", [] (IdentityClaim& c) { loggingIn (c, google); },
      [] (IdentityClaim& c) { return c.loginAnswered (false, "TWO_FACTOR_REQUIRED"); },
      State::secondFactor, { Kind::openCodeDialog, Kind::sendCode },
      [] (const Requests& r) { EXPECT_EQ (r[1].email, "ada@example.test"); } },

    { "linked_signs_in_with_the_stored_login", linking,
      [] (IdentityClaim& c) { return c.linkAnswered (linkAnswer (true, 200, {})); },
      State::idle, { Kind::closeClaimDialog, Kind::finishWithLogin },
      [] (const Requests& r) { EXPECT_EQ (r[1].email, "ada@example.test"); EXPECT_EQ (r[1].fullName, "Ada Tester"); } },
    { "wrong_password_at_link_time_keeps_the_claim", linking,
      [] (IdentityClaim& c) { return c.linkAnswered (linkAnswer (false, 403, "password_incorrect")); },
      State::password, { Kind::showClaimError } },
    { "identity_of_another_account_ends_the_claim", linking,
      [] (IdentityClaim& c) { return c.linkAnswered (linkAnswer (false, 409, "identity_claimed_by_other_account", "Linked elsewhere.")); },
      State::idle, { Kind::closeClaimDialog, Kind::endBusy, Kind::showError },
      [] (const Requests& r) { EXPECT_EQ (r[2].text, "Linked elsewhere."); } },
    { "rejected_proof_asks_the_provider_once", linking,
      [] (IdentityClaim& c) { return c.linkAnswered (linkAnswer (false, 401, "http_401")); },
      State::credential, { Kind::obtainCredential } },
    { "rejected_proof_twice_shows_the_generic_text",
      [] (IdentityClaim& c)
      {
          linking (c);
          // The first rejection uses up the single retry and asks for a new credential. The second
          // one, in the event, must return to the password, with the generic text in place of the
          // server's "Unauthorized".
          c.linkAnswered (linkAnswer (false, 401, "http_401"));
          c.credentialAnswered (true, false, {}, {});
      },
      [] (IdentityClaim& c) { return c.linkAnswered (linkAnswer (false, 401, "http_401", "Unauthorized")); },
      State::password, { Kind::showClaimError },
      [] (const Requests& r) { EXPECT_EQ (r[0].text, "social_error_generic Google"); } },
    { "cancelled_credential_after_a_rejected_proof_clears_the_error",
      [] (IdentityClaim& c) { linking (c); c.linkAnswered (linkAnswer (false, 400, "proof_invalid")); },
      [] (IdentityClaim& c) { return c.credentialAnswered (false, true, {}, "ignored"); },
      State::password, { Kind::showClaimError },
      [] (const Requests& r) { EXPECT_TRUE (r[0].text.isEmpty()); } },
    { "fresh_apple_credential_links_with_it", askingApple,
      [] (IdentityClaim& c)
      {
          // Differs from the credential given to begin, so the check can tell which of the two the
          // link carries.
          social::NativeCredential fresh;
          fresh.identityToken = "fresh-token";
          fresh.authorizationCode = "code-1";
          return c.credentialAnswered (true, false, fresh, {});
      },
      State::linking, { Kind::setClaimBusy, Kind::link },
      [] (const Requests& r) { EXPECT_TRUE (r[1].fresh); EXPECT_EQ (r[1].credential.authorizationCode, "code-1"); } },
    { "no_apple_credential_signs_in_without_linking", askingApple,
      [] (IdentityClaim& c) { return c.credentialAnswered (false, true, {}, {}); },
      State::idle, { Kind::closeClaimDialog, Kind::finishWithLogin } },

    { "code_is_verified_for_the_claims_email", atCode,
      [] (IdentityClaim& c) { return c.codeEntered ("424242"); },
      State::secondFactor, { Kind::verifyCode },
      [] (const Requests& r) { EXPECT_EQ (r[0].email, "ada@example.test"); EXPECT_EQ (r[0].code, "424242"); } },
    { "verified_code_is_a_sign_in_then_links", atCode,
      [] (IdentityClaim& c) { return c.codeAnswered (true, tokens); },
      State::linking, { Kind::closeCodeDialog, Kind::storeLogin, Kind::setClaimBusy, Kind::link },
      [] (const Requests& r) { EXPECT_EQ (r[1].accessToken, "acc-1"); EXPECT_EQ (r[1].refreshToken, "ref-1"); } },
    { "refused_code_keeps_the_dialog", atCode,
      [] (IdentityClaim& c) { return c.codeAnswered (false, "Expired."); },
      State::secondFactor, { Kind::showError },
      [] (const Requests& r) { EXPECT_EQ (r[0].text, "landingoverlay_verification_failed {provider} Expired."); } },
    { "cancelled_code_ends_the_claim", atCode,
      [] (IdentityClaim& c) { return c.codeCancelled(); },
      State::idle, { Kind::closeCodeDialog, Kind::closeClaimDialog, Kind::endBusy } },
    { "dropped_claim_leaves_the_code_dialog", atCode,
      [] (IdentityClaim& c) { return c.claimCancelled(); },
      State::codeOnly, { Kind::closeClaimDialog, Kind::endBusy } },
    { "verified_code_after_the_claim_was_dropped_signs_in_with_its_tokens", codeOnly,
      [] (IdentityClaim& c) { return c.codeAnswered (true, tokens); },
      State::idle, { Kind::closeCodeDialog, Kind::endBusy, Kind::signInWith },
      [] (const Requests& r)
      {
          // The tokens travel inside signInWith because no storeLogin precedes it here, unlike in
          // the rows that end with finishWithLogin.
          EXPECT_EQ (r[2].accessToken, "acc-1");
          EXPECT_EQ (r[2].refreshToken, "ref-1");
          // The email must outlive the dropped claim, since the sign-in still needs it.
          EXPECT_EQ (r[2].email, "ada@example.test");
      } },
    { "leaving_the_page_closes_both_dialogs", atCode,
      [] (IdentityClaim& c) { return c.abandon(); },
      State::idle, { Kind::closeCodeDialog, Kind::closeClaimDialog } },

    { "answers_for_a_claim_that_is_gone_do_nothing", [] (IdentityClaim& c) { linking (c); c.claimCancelled(); },
      [] (IdentityClaim& c)
      {
          // Gathers what four late calls return into one list, so the row's empty list of kinds
          // covers them all. A single request from any of them fails the row.
          auto all = c.passwordEntered ("again");
          // The calls in a braced list run from left to right, so the late answers arrive in this
          // order.
          for (auto more : { c.loginAnswered (true, tokens), c.linkAnswered (linkAnswer (true, 200, {})),
                             c.credentialAnswered (true, false, {}, {}) })
              all.insert (all.end(), more.begin(), more.end());
          return all;
      },
      State::idle, {} },
};

class IdentityClaimSteps : public ::testing::TestWithParam<ClaimStep> {};

TEST_P (IdentityClaimSteps, LeadToTheStateAndRequests)
{
    const auto& step = GetParam();
    // Stands in for the translations: it returns the key with a placeholder behind it.
    // "social_error_no_email Google" thus proves both the chosen key and the filled-in provider,
    // while "landingoverlay_login_failed {provider}" shows a text passed on unfilled.
    IdentityClaim claim ([] (const char* key) { return juce::String (key) + " {provider}"; });
    step.before (claim);
    const auto requests = step.event (claim);

    std::vector<Kind> kinds;
    for (const auto& request : requests)
        kinds.push_back (request.kind);

    EXPECT_EQ (claim.getState(), step.state);
    // ASSERT and not EXPECT: a mismatch leaves the test here, before a check can index a request
    // that does not exist.
    ASSERT_EQ (kinds, step.requests);
    if (step.check != nullptr)
        step.check (requests);
}

INSTANTIATE_TEST_SUITE_P (Table, IdentityClaimSteps, ::testing::ValuesIn (claimSteps),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (IdentityClaim, AnEndedClaimForgetsItsPassword)
{
    IdentityClaim claim ([] (const char* key) { return juce::String (key); });
    loggingIn (claim, google);
    // Stops the test on a null claim, which the next line would dereference.
    ASSERT_NE (claim.getClaim(), nullptr);
    EXPECT_EQ (claim.getClaim()->password, "Secret123");

    claim.claimCancelled();
    EXPECT_EQ (claim.getClaim(), nullptr);
    // A new claim for the same account must not start with the password of the one that was
    // cancelled.
    claim.begin (accountExists (google));
    EXPECT_TRUE (claim.getClaim()->password.isEmpty());
}
} // namespace
