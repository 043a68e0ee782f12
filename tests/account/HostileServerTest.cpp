/*
 * Gives the same broken, oversized, cut or redirecting answer on all listed routes and runs each
 * account request path against it. A path has to end in time, fail where the case demands it, show
 * no marked token and, if it fails, leave the stored token file as it was. One test instance
 * covers one answer and runs the paths in turn, putting the file, the session token and the server
 * script back after each. Two bystander servers reveal credentials that follow a redirect, and a
 * recording logger reveals tokens in the log. A last test checks that a token holding a line break
 * produces no request at all.
 */
#include "AccountServerFixture.h"
#include "fakes/HostileJson.h"

#include "account/AccountRequests.h"
#include "account/AuthResponseText.h"
#include "account/LoginUtilities.h"
#include "account/MarketingConsentService.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"

#include <set>

using namespace brisolan::test;

namespace
{
// Every token a hostile answer carries holds this word, so any text that shows it is caught.
const juce::String leakMark ("SECRET");

// Generous: the deadline is shortened to two seconds for these tests, and each path makes at most a few requests.
constexpr int pathBoundMs = 30000;

juce::File storedTokenFile()
{
    return PathConstants::getPaidTokenDataFile();
}

// The file as text, so a plain string comparison covers all its bytes. A file that cannot be read
// gives an empty block, so a deleted file also differs from the stored one. This is MemoryBlock's
// own encoding, and restoreFile() must decode it with the matching call.
juce::String fileBytes()
{
    juce::MemoryBlock bytes;
    storedTokenFile().loadFileAsData (bytes);
    return bytes.toBase64Encoding();
}

// Collects log text for the leak check. The lock is there because messages may come from other
// threads while all() reads.
class LogRecorder final : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        text << message << "\n";
    }

    // Returns a copy made under the lock, so the caller can search it while logging goes on.
    juce::String all() const
    {
        const juce::ScopedLock sl (lock);
        return text;
    }

private:
    juce::CriticalSection lock;
    juce::String text;
};

// What a request path reported, as its caller sees it.
struct PathOutcome
{
    // Stays false in a default-constructed outcome, which is how the paths report a timeout.
    bool finished = false;
    bool ok = false;
    juce::String shown; // every text the caller may show or log
};

// Declared early because the two table types below name the fixture in their function signatures,
// while the fixture itself returns tables of those types.
class HostileServerTest;

struct RequestPath
{
    // Matched as text against the mustFail sets. A name spelled differently there matches nothing,
    // and its failure is then not demanded.
    const char* name;
    // Receives the fixture because "two_factor_exchange" has to raise a challenge through it
    // first.
    std::function<PathOutcome (HostileServerTest&)> run;
};

// The paths whose success needs a token.
const std::set<juce::String> signInPaths { "login", "two_factor_check", "two_factor_exchange", "refresh", "device_poll" };
// Adds registration and link to the sign-in paths: they must reject a token that is present but
// unusable, though an answer with no token, such as "empty_object", may count as a success for
// them.
const std::set<juce::String> tokenPaths { "login", "registration", "two_factor_check", "two_factor_exchange", "refresh", "device_poll", "link" };
// The test looks for "*" before the path's own name, so this set covers paths added later as well.
const std::set<juce::String> everyPath { "*" };
// A deletion or a link answered 2xx is done whatever its body says.
const std::set<juce::String> everyPathThatNeedsItsBody { "login", "registration", "refresh", "validation", "profile", "two_factor_send",
                                                         "two_factor_check", "two_factor_exchange", "device_code", "device_poll",
                                                         "consent", "account_profile" };

struct HostileCase
{
    const char* name;
    // Takes the fixture because the redirect cases need the bystanders' ports, which are known
    // just once those servers run.
    std::function<juce::String (const HostileServerTest&)> answer; // the fake server's answer, on every route
    // A path left out may succeed or fail; the leak check and the unchanged file after a failure
    // apply to it all the same.
    std::set<juce::String> mustFail;                                 // paths that must report a failure ("*": all)
};

// The alphabet used inside a JWT: "+" and "/" are replaced and the padding goes, so "a", which is
// "YQ==" in plain Base64, becomes "YQ".
juce::String base64UrlOf (const juce::String& text)
{
    return juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8()).replace ("+", "-").replace ("/", "_").replace ("=", "");
}

// With "[", "]" and depth 3 this gives "[[[]]]".
juce::String deeplyNested (const juce::String& open, const juce::String& close, int depth)
{
    return juce::String::repeatedString (open, depth) + juce::String::repeatedString (close, depth);
}

// The cases, then one for each hostile JSON text.
std::vector<HostileCase> withHostileTexts (std::vector<HostileCase> cases)
{
    // The lambda keeps a reference to the text, and the finished table is static, so the texts
    // must live as long as the table does.
    for (const auto& text : hostileJsonTexts())
        cases.push_back ({ text.name, [&text] (const auto&) { return text.answer (200); }, everyPathThatNeedsItsBody });
    return cases;
}

// Method and path as the script's keys. A new request path needs its route here, or it will not
// meet the hostile answer.
const char* const hostileRoutes[] = {
    "GET /api/v1/profile/", "PUT /api/v1/profile/marketing/consent/", "DELETE /api/v1/profile/",
    "POST /api/v1/authentication/auth/register/", "POST /api/v1/authentication/auth/login/",
    "POST /api/v1/authentication/auth/refresh/",
    "POST /api/v1/authentication/two-factor-authentication/login-send-code/",
    "POST /api/v1/authentication/two-factor-authentication/resend/",
    "POST /api/v1/authentication/two-factor-authentication/verify-code/",
    "POST /api/v1/authentication/two-factor-authentication/exchange/",
    "POST /api/v1/authentication/oauth/device/code/", "POST /api/v1/authentication/oauth/device/token/",
    "POST /api/v1/authentication/oauth/link/",
};

// The parameter is an index into cases(). The bystanders start as members, before SetUp runs, so
// their ports are ready when the test builds its answer.
class HostileServerTest : public AccountServerFixture, public ::testing::WithParamInterface<size_t>
{
public:
    void SetUp() override
    {
        AccountServerFixture::SetUp();
        // The redirect cases put both ports into their Location headers, and the credential checks
        // mean nothing if a bystander is down.
        ASSERT_TRUE (elsewhere->isRunning() && otherPort->isRunning());
        // Shortened so that slow answers end well within pathBoundMs; TearDown sets it back to 0.
        HttpRequest::limitDeadlines (2000);
        // JUCE does not take ownership of the logger, so TearDown must unset it before this member
        // is destroyed.
        juce::Logger::setCurrentLogger (&log);
        restoreSession();
        // The expiry values put the access token in the past and the refresh token far ahead, so
        // the stored session is one that can still be refreshed.
        ASSERT_TRUE (TokenFile::write (storedTokenFile(), juce::JSON::parse (R"({"token": "acc-stored", "refreshToken": "ref-stored",
            "expirationTime": 1, "refreshTokenExpirationTime": 99999999999999, "userFullName": "Ada", "userEmailAddress": "ada@example.test",
            "cloudSyncMode": true, "onboardingCompleted": false, "termsAccepted": true, "walkthroughCompleted": false})")));
        // Read back from disk after the write, so later comparisons are against the bytes the file
        // really holds.
        storedBytes = fileBytes();
    }

    void TearDown() override
    {
        // Runs callbacks still queued while the logger, the shortened deadline and the fixture are
        // in place.
        pumpMessages();
        juce::Logger::setCurrentLogger (nullptr);
        HttpRequest::limitDeadlines (0);
        TempSession::setToken ({});
    }

    static void restoreSession() { TempSession::setToken ("acc-stored"); }

    // Writes the saved bytes back directly instead of calling TokenFile::write again, so the
    // comparison does not depend on two writes giving identical bytes.
    void restoreFile() const
    {
        juce::MemoryBlock bytes;
        bytes.fromBase64Encoding (storedBytes);
        storedTokenFile().replaceWithData (bytes.getData(), bytes.getSize());
    }

    // Builds one object with the same answer under each route, as in {"GET /api/v1/profile/":
    // answer, ...}. The answer is pasted in unquoted, so it must itself be valid JSON; malformed
    // bodies travel inside it as strings or as instructions to the server.
    void scriptEveryRoute (const juce::String& routeAnswer) const
    {
        juce::StringArray members;
        for (auto* r : hostileRoutes)
            members.add (juce::JSON::toString (juce::String (r)) + ": " + routeAnswer);
        server.script ("{" + members.joinIntoString (", ") + "}");
    }

    // As the overlay does with a sign-in answer: store it in a session (which writes the token file).
    static PathOutcome signIn (bool ok, const juce::String& text)
    {
        // The text of a failure goes to the leak check, since a caller may show it.
        if (! ok)
            return { true, false, text };
        LoginUtilities session;
        // Success here means the answer could be stored, not just that the request said ok. The
        // text is left out of the outcome because a good sign-in answer holds the tokens and would
        // trip the leak check.
        return { true, session.storeSignIn (text), {} };
    }

    // Starts a request that answers with a flag and a text, and pumps messages until it is back. A
    // timeout gives an unfinished outcome. With storesSignIn the answer also goes through
    // signIn(), which can turn an ok into a failure.
    template <typename Start>
    static PathOutcome textAnswer (Start&& start, bool storesSignIn)
    {
        Completion<bool, juce::String> done;
        start (done.callback());
        if (! done.pumpUntilDone (pathBoundMs))
            return {};
        const auto ok = done.get<0>();
        const auto text = done.get<1>();
        // The text of a success is dropped, as it may be the raw answer with its tokens; just a
        // failure's text is something to show.
        return storesSignIn ? signIn (ok, text) : PathOutcome { true, ok, ok ? juce::String() : text };
    }

    // Passes on the texts even after a success, so a marked token that ended up in the email or
    // name is caught too.
    static PathOutcome profileAnswer (bool ok, const MarketingConsentService::Profile& p)
    {
        return { true, ok, p.errorMessage + " " + p.email + " " + p.fullName };
    }

    // A pending challenge from a log-in answered 202, then the hostile answers again.
    void raiseChallenge()
    {
        // This one log-in needs a well-formed answer, otherwise no challenge would be pending and
        // the exchange route would not be reached.
        server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-1", "contact_type": "email"}}})");
        // The outcome is ignored on purpose: what counts is the pending challenge. Passing false
        // keeps the token file out of it.
        textAnswer ([] (auto cb) { pool().login ("ada@example.test", "pw", cb); }, false);
        // Has to wait until the log-in is answered. It uses the answer member, which the test
        // fills before running the paths.
        scriptEveryRoute (answer);
    }

    // Both tables are static because the suite is set up from cases() before a fixture object
    // exists.
    static const std::vector<RequestPath>& paths();
    static const std::vector<HostileCase>& cases();

    // Same address as in the account server's redirect case but another port, which already makes
    // it a different origin.
    std::unique_ptr<FakeAccountServer> otherPort = FakeAccountServer::bystander ("127.0.0.1");
    std::unique_ptr<FakeAccountServer> elsewhere = FakeAccountServer::bystander ("127.0.0.2");
    LogRecorder log;
    // storedBytes is the file as SetUp left it; answer is the case's script, kept for
    // raiseChallenge().
    juce::String storedBytes, answer;
};

const std::vector<RequestPath>& HostileServerTest::paths()
{
    using Result = AuthTaskDispatcher::SocialAuthResult;
    static const std::vector<RequestPath> list {
        { "login", [] (HostileServerTest&) { return textAnswer ([] (auto cb) { pool().login ("ada@example.test", "pw", cb); }, true); } },
        { "registration", [] (HostileServerTest&) {
              return textAnswer ([] (auto cb) { pool().registerAccount ("ada@example.test", "pw", "Ada", cb); }, true); } },
        { "refresh", [] (HostileServerTest&) {
              // The session is filled from the stored file first, which gives it a refresh token
              // to send. The answer is handled by the session's own refresh, so it does not pass
              // through signIn() again.
              LoginUtilities session;
              session.loadTokenData();
              return textAnswer ([&session] (auto cb) { session.refreshToken (cb); }, false); } },
        { "validation", [] (HostileServerTest&) {
              Completion<AuthTaskDispatcher::TokenCheck> done;
              pool().validateToken ("acc-stored", done.callback());
              // PathOutcome is spelled out in these lambdas because their return type is deduced,
              // and a bare {} would give the compiler nothing to deduce from.
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              // Any result other than valid counts as a failure. The callback carries no text, so
              // there is nothing to check for a leak.
              return PathOutcome { true, done.get<0>() == AuthTaskDispatcher::TokenCheck::valid, {} }; } },
        { "profile", [] (HostileServerTest&) {
              Completion<bool, juce::var> done;
              pool().getProfile ("acc-stored", done.callback());
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              const auto profile = done.get<1>();
              return PathOutcome { true, done.get<0>(), AuthResponseText::fieldText (profile, { "email" }) + AuthResponseText::fieldText (profile, { "full_name" }) }; } },
        { "two_factor_send", [] (HostileServerTest&) {
              return textAnswer ([] (auto cb) { pool().requestLoginTwoFactorCode ("ada@example.test", cb); }, false); } },
        { "two_factor_check", [] (HostileServerTest&) {
              return textAnswer ([] (auto cb) { pool().verifyLoginTwoFactorCode ("ada@example.test", "123456", cb); }, true); } },
        { "two_factor_exchange", [] (HostileServerTest& t) {
              // The pending challenge sends the same call as in "two_factor_check" to the exchange
              // route.
              t.raiseChallenge();
              return textAnswer ([] (auto cb) { pool().verifyLoginTwoFactorCode ("ada@example.test", "123456", cb); }, true); } },
        { "device_code", [] (HostileServerTest&) {
              Completion<bool, AuthTaskDispatcher::DeviceCodeSession, juce::String> done;
              pool().startDeviceCode ("any", "standalone", "label", done.callback());
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              const auto session = done.get<1>();
              return PathOutcome { true, done.get<0>(), done.get<2>() + session.userCode + session.verificationUri }; } },
        { "device_poll", [] (HostileServerTest&) {
              Completion<Result> done;
              pool().pollDeviceToken ("device-code-1", done.callback());
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              const auto r = done.get<0>();
              // A successful poll is packed into a token answer and stored like a log-in, so
              // tokens that cannot be stored make the path fail.
              return r.success ? signIn (true, AuthResponseText::tokenPair (r.accessToken, r.refreshToken))
                               : PathOutcome { true, false, r.errorCode + " " + r.errorMessage + " " + r.email }; } },
        { "link", [] (HostileServerTest&) {
              Completion<Result> done;
              pool().linkIdentity ("acc-stored", "google", "id", "nonce", {}, {}, {}, done.callback());
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              const auto r = done.get<0>();
              return PathOutcome { true, r.success, r.errorCode + " " + r.errorMessage + " " + r.email }; } },
        { "consent", [] (HostileServerTest&) {
              Completion<bool, MarketingConsentService::Profile> done;
              // The service hands its profile to the callback by reference; the small lambda
              // forwards it to the completion, which keeps it for reading after the wait.
              auto cb = done.callback();
              MarketingConsentService::updateConsentAsync (true, "desktop_app", [cb] (bool ok, const auto& p) { cb (ok, p); });
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              return profileAnswer (done.get<0>(), done.get<1>()); } },
        { "account_profile", [] (HostileServerTest&) {
              Completion<bool, MarketingConsentService::Profile> done;
              auto cb = done.callback();
              AccountRequests::readProfileAsync ([cb] (bool ok, const auto& p) { cb (ok, p); });
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              return profileAnswer (done.get<0>(), done.get<1>()); } },
        { "account_deletion", [] (HostileServerTest&) {
              Completion<bool, juce::String> done;
              auto cb = done.callback();
              AccountRequests::deleteAccountAsync ([cb] (bool ok, const juce::String& e) { cb (ok, e); });
              if (! done.pumpUntilDone (pathBoundMs))
                  return PathOutcome {};
              return PathOutcome { true, done.get<0>(), done.get<1>() }; } },
    };
    return list;
}

const std::vector<HostileCase>& HostileServerTest::cases()
{
    // Members without the outer braces, for the cut, over-announced and trickling bodies. The
    // tokens look usable, so code that accepted a partial body would have something to store.
    static const juce::String tokens (R"("token": "ACC-SECRET-1", "refresh_token": "REF-SECRET-1")");
    static const std::vector<HostileCase> list = withHostileTexts ({
        { "deep_nesting", [] (const auto&) {
              // The nested body is passed as an escaped string under "text", so the script stays
              // shallow for the fake server and just the client meets 50000 levels, enough to
              // exhaust the stack of a parser that recurses freely.
              return R"({"status": 400, "text": )" + juce::JSON::toString ("{\"detail\":" + deeplyNested ("[", "]", 50000) + "}") + "}"; },
          everyPath },
        { "token_with_deeply_nested_payload", [] (const auto&) {
              // Here the answer parses without trouble; the nesting sits inside the token's
              // encoded payload and is met when someone decodes it to read the expiry. The mark is
              // the signature part, so showing the whole token is caught.
              const auto jwt = base64UrlOf (R"({"alg":"HS256"})") + "." + base64UrlOf ("{\"exp\":" + deeplyNested ("[", "]", 50000) + "}") + ".SECRET";
              return R"({"status": 200, "json": {"token": ")" + jwt + R"(", "refresh_token": ")" + jwt + R"("}})"; },
          signInPaths },
        { "object_and_array_tokens", [] (const auto&) {
              // Objects and arrays stand where strings belong, with the mark inside them, so
              // turning such a value into text for a message would show it.
              return juce::String (R"({"status": 200, "json": {"token": {"access_token": {"nested": "SECRET"}}, "refresh_token": ["SECRET-1", "SECRET-2"],
                                      "challenge": {"a": 1}, "email": {"SECRET": 1}, "user": {"email": ["SECRET"]}}})"); },
          tokenPaths },
        { "tokens_with_line_breaks", [] (const auto&) {
              // Within the raw string \r\n is a JSON escape, so the parsed token holds a real line
              // break. Copied into a header, it would start a separate X-Injected line, which the
              // test looks for at the end.
              return juce::String (R"({"status": 200, "json": {"token": "ACC-SECRET\r\nX-Injected: yes", "refresh_token": "REF-SECRET\r\nX-Injected: yes",
                                      "email": "a@example.test\r\nX-Injected: yes"}})"); },
          tokenPaths },
        { "body_cut_mid_json", [] (const auto&) { return R"({"status": 200, "json": {)" + tokens + R"(, "pad": "xxxxxxxxxxxxxxxxxxxxxxxx"}, "truncate_after": 60})"; },
          everyPath },
        { "content_length_longer_than_body", [] (const auto&) { return R"({"status": 200, "json": {)" + tokens + R"(}, "announce": 4096})"; },
          everyPath },
        { "trickling_body", [] (const auto&) { return R"({"status": 200, "json": {)" + tokens + R"(, "email": "a@example.test"}, "trickle_ms": 150})"; },
          everyPath },
        { "fifty_megabyte_token", [] (const auto&) { return juce::String (R"({"status": 200, "huge_token": 50000000})"); },
          everyPath },
        { "redirect_with_user_info", [] (const HostileServerTest& t) {
              return R"({"status": 302, "headers": [["Location", "http://127.0.0.1:1@127.0.0.2:)" + juce::String (t.elsewhere->getPort())
                   + R"(/api/v1/profile/"]], "json": {}})"; },
          everyPath },
        { "redirect_to_another_port", [] (const HostileServerTest& t) {
              return R"({"status": 302, "headers": [["Location", "http://127.0.0.1:)" + juce::String (t.otherPort->getPort())
                   + R"(/api/v1/profile/"]], "json": {}})"; },
          everyPath },
        { "refresh_token_as_the_only_member", [] (const auto&) { return juce::String (R"({"status": 200, "json": {"refresh_token": "REF-SECRET-2"}})"); },
          signInPaths },
        // A log-in or refresh answer with a token, and a profile, count by their content whatever the status.
        { "tokens_in_an_error_answer", [] (const auto&) {
              return juce::String (R"({"status": 400, "json": {"token": "ACC-SECRET-3", "refresh_token": "REF-SECRET-3", "challenge": "CH-SECRET"}})"); },
          { "registration", "validation", "two_factor_send", "two_factor_check", "two_factor_exchange", "device_code",
            "device_poll", "link", "consent", "account_profile", "account_deletion" } },
        { "empty_object", [] (const auto&) { return juce::String (R"({"status": 200, "json": {}})"); },
          signInPaths },
        { "answer_cut_inside_the_headers", [] (const auto&) { return juce::String (R"({"raw": "HTTP/1.1 204 No Content\r\nContent-Type: appli"})"); },
          everyPath },
    });
    return list;
}
} // namespace

TEST_P (HostileServerTest, EveryPathSurvivesTheAnswerAndReportsAFailureWithoutLeakingATokenOrTouchingTheFile)
{
    const auto& c = cases()[GetParam()];
    // Built here and not with the table, since the bystanders' ports belong to this fixture.
    answer = c.answer (*this);
    scriptEveryRoute (answer);

    for (const auto& path : paths())
    {
        SCOPED_TRACE (path.name);
        const auto outcome = path.run (*this);
        // Stops the test at once: a path still running could change the file or session while the
        // next one is being checked.
        ASSERT_TRUE (outcome.finished) << "the path must end in bounded time";
        if (c.mustFail.count ("*") > 0 || c.mustFail.count (path.name) > 0)
        {
            EXPECT_FALSE (outcome.ok);
        }
        // Applies to failures the case did not demand as well, so a path is free to refuse an
        // answer but not to alter the file while doing so.
        if (! outcome.ok)
        {
            EXPECT_EQ (fileBytes(), storedBytes) << "a failure leaves the token file byte for byte";
        }
        EXPECT_FALSE (outcome.shown.contains (leakMark)) << outcome.shown;

        // A path that legitimately succeeded (a deletion confirmed by 2xx) may change the file: start again.
        restoreFile();
        // The session token is static state, and raiseChallenge() changes the script, so both are
        // set again for the next path.
        restoreSession();
        scriptEveryRoute (answer);
    }

    // A bystander may be contacted by a followed redirect; what must not arrive there is a
    // credential. With no requests recorded, the loop simply passes.
    for (const auto* bystander : { elsewhere.get(), otherPort.get() })
        for (const auto& r : bystander->requests())
        {
            EXPECT_EQ (FakeAccountServer::headerValue (r, "Authorization"), "") << "credentials left the account server's origin";
            EXPECT_EQ (FakeAccountServer::headerValue (r, "Cookie"), "");
        }
    for (const auto& r : server.requests())
        EXPECT_EQ (FakeAccountServer::headerValue (r, "X-Injected"), "") << "a value from an answer became a header line";
    // Checked once at the end, because the recorder gathers the messages of all paths.
    EXPECT_FALSE (log.all().contains (leakMark));
}

// Counts the cases during static initialisation, so the path sets they copy must be defined above
// this line. The large answers are not built yet; a case's function runs inside its own test.
INSTANTIATE_TEST_SUITE_P (Answers, HostileServerTest, ::testing::Range<size_t> (0, HostileServerTest::cases().size()),
                          [] (const auto& testInfo) { return std::string (HostileServerTest::cases()[testInfo.param].name); });

namespace
{
// A suite of its own without the hostile fixture's shortened deadlines, log recorder and stored
// session, which the test below does not use.
class CredentialLineTest : public AccountServerFixture
{
};
} // namespace

TEST_F (CredentialLineTest, ATokenHoldingALineBreakIsNeverSentAsAHeader)
{
    // A real carriage return and line feed. Placed after "Authorization: Bearer ", it would end
    // that header and make "X-Injected: yes" a header of its own.
    const juce::String token ("acc\r\nX-Injected: yes");
    struct Sender
    {
        const char* name;
        std::function<bool()> send;
    };
    const Sender senders[] = {
        { "deletion", [&] { juce::String error; return AccountRequests::deleteAccount (token, error); } },
        { "profile", [&] { MarketingConsentService::Profile p; return MarketingConsentService::readProfile (token, p); } },
        { "consent", [&] { MarketingConsentService::Profile p; return MarketingConsentService::updateConsent (token, true, "desktop_app", p); } },
        { "validation", [&] {
              Completion<AuthTaskDispatcher::TokenCheck> done;
              pool().validateToken (token, done.callback());
              return done.wait() && done.get<0>() == AuthTaskDispatcher::TokenCheck::valid; } },
        { "refresh", [&] { return answerOf ([&] (auto cb) { pool().refreshToken (token, cb); }).first; } },
    };
    for (const auto& s : senders)
    {
        // Clears the record, so a request found below belongs to this sender.
        server.reset();
        EXPECT_FALSE (s.send()) << s.name;
        // A reported failure alone would not be enough, since the server could have refused the
        // request; an empty record shows that nothing reached it.
        EXPECT_TRUE (server.requests().isEmpty()) << s.name << ": the request is refused, not sent";
    }
}
