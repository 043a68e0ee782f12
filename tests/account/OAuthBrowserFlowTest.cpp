/*
 * Runs OAuthBrowserFlow against a scripted account server and checks how a sign-in starts, polls,
 * slows down and ends. A test scripts the server's answers, starts the flow and pumps messages
 * until the session answer is in, then calls the flow's timer callback itself, so a poll goes out
 * exactly when the test wants one. What the flow does comes back through its two callbacks, which
 * fill started and results, and through a replaced launcher, which fills opened. Answers must be
 * scripted before the request that needs them is sent.
 */
#include "AccountServerFixture.h"

#include "account/OAuthBrowserFlow.h"
#include "platform/ExternalOpener.h"

using namespace brisolan::test;

namespace
{
// The script's key for the poll request is method and path together; requestsTo takes the path
// without the method.
const char* const deviceToken = "POST /api/v1/authentication/oauth/device/token/";

class OAuthBrowserFlowTest : public AccountServerFixture
{
public:
    void SetUp() override
    {
        AccountServerFixture::SetUp();
        // Nothing is really launched: the command's words are joined with spaces into one entry,
        // and true tells the flow that the launch worked.
        ExternalOpener::setLauncher ([this] (const juce::StringArray& args) { opened.add (args.joinIntoString (" ")); return true; });
        // A long server interval keeps the flow's own timer out of the way; the test ticks it by hand.
        server.script (R"({"POST /api/v1/authentication/oauth/device/code/": {"status": 200, "json": {
            "device_code": "dc-9", "user_code": "WXYZ", "verification_uri": "https://accounts.example.test/device",
            "verification_uri_complete": "https://accounts.example.test/device?user_code=WXYZ", "interval": 30, "expires_in": 120}}})");
    }

    // The launcher holds a pointer to this fixture, so it is taken out before the fixture goes;
    // left in place, a later launch would write into a destroyed array.
    void TearDown() override { ExternalOpener::setLauncher ({}); }

    OAuthBrowserFlow::Callbacks callbacks()
    {
        // Filled by position: the session callback first, the result callback second.
        return { [this] (const AuthTaskDispatcher::DeviceCodeSession& s) { started.add (s.userCode); },
                 [this] (const social::SignInResult& r) { results.push_back (r); } };
    }

    void startAndWaitForSession (OAuthBrowserFlow& flow, OAuthBrowserFlow::Presentation presentation = OAuthBrowserFlow::Presentation::Browser)
    {
        flow.start (social::Provider::Google, "Brisolan Limiter on studio", callbacks(), presentation);
        // Either outcome ends the wait, so a refused session request returns as soon as its result
        // is in. A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE (pumpUntil ([&] { return flow.isPolling() || ! results.empty(); })) << "the session request never came back";
    }

    // One poll tick and its answer.
    void tick (OAuthBrowserFlow& flow)
    {
        // Sends the poll before it returns; the answer needs the message loop, hence the pumping
        // below.
        flow.timerCallback();
        ASSERT_TRUE (pumpUntil ([&] { return ! flow.isPollInFlight(); })) << "the poll never came back";
    }

    juce::StringArray opened, started;
    // A list rather than a single value, so a run that reported its end twice would show as two
    // entries.
    std::vector<social::SignInResult> results;
};
} // namespace

TEST_F (OAuthBrowserFlowTest, PollsThroughPendingAndSlowDownUntilApproved)
{
    // The four answers are used in order, one a poll. The session answer scripted in SetUp still
    // holds beside them.
    server.script (juce::String ("{\"") + deviceToken + R"(": [
        {"status": 400, "json": {"error": "authorization_pending"}},
        {"status": 400, "json": {"error": "slow_down", "interval": 40}},
        {"status": 400, "json": {"detail": {"code": "slow_down", "message": "Slow down"}}},
        {"status": 200, "json": {"token": "acc-d", "refresh_token": "ref-d", "user": {"email": "ada@example.test"}, "approved_via": "Apple"}}]})");

    OAuthBrowserFlow flow;
    startAndWaitForSession (flow);
    EXPECT_EQ (opened, juce::StringArray { "xdg-open https://accounts.example.test/device?user_code=WXYZ" });
    EXPECT_EQ (started, juce::StringArray { "WXYZ" });
    // The server gives seconds and the flow keeps milliseconds: 30 becomes 30000.
    EXPECT_EQ (flow.getPollIntervalMs(), 30000);

    tick (flow);
    EXPECT_EQ (flow.getPollIntervalMs(), 30000) << "pending keeps the period";
    tick (flow);
    EXPECT_EQ (flow.getPollIntervalMs(), 40000) << "slow_down takes the server's interval when it is longer";
    tick (flow);
    // The five seconds go on top of the period now in force, not the first one: 40000 + 5000 =
    // 45000. The code is also found here under "detail" instead of "error".
    EXPECT_EQ (flow.getPollIntervalMs(), 45000) << "slow_down without an interval adds five seconds";
    tick (flow);

    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].outcome, social::Outcome::Success);
    EXPECT_EQ (results[0].accessToken, "acc-d");
    EXPECT_EQ (results[0].refreshToken, "ref-d");
    EXPECT_EQ (results[0].email, "ada@example.test");
    // The run was started for Google; the answer's "approved_via" decides which provider is
    // reported.
    EXPECT_EQ (results[0].provider, social::Provider::Apple);
    EXPECT_FALSE (flow.isActive());

    const auto sessionRequest = server.requestsTo ("/api/v1/authentication/oauth/device/code/").getFirst();
    EXPECT_EQ (juce::JSON::parse (sessionRequest["body"].toString())["provider_hint"].toString(), "google");
    for (const auto& poll : server.requestsTo ("/api/v1/authentication/oauth/device/token/"))
        EXPECT_EQ (juce::JSON::parse (poll["body"].toString())["device_code"].toString(), "dc-9");
}

TEST_F (OAuthBrowserFlowTest, TheDeadlineEndsTheRunWithoutAnotherPoll)
{
    OAuthBrowserFlow flow;
    juce::int64 now = 1'000'000;
    // Set before the start, so that the deadline is reckoned on this clock: 1000000 + 120 s =
    // 1120000.
    flow.setClock ([&now] { return now; });
    startAndWaitForSession (flow);

    now += 120'000;
    flow.timerCallback();
    EXPECT_TRUE (flow.isPollInFlight()) << "at the deadline it still polls";
    ASSERT_TRUE (pumpUntil ([&] { return ! flow.isPollInFlight(); })) << "the poll never came back";

    // One millisecond past the deadline, 1120001, the tick reports the time-out itself instead of
    // asking the server.
    now += 1;
    flow.timerCallback();
    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].outcome, social::Outcome::TimedOut);
    EXPECT_EQ (results[0].errorCode, "expired_token");
    EXPECT_EQ (results[0].errorMessage, "Browser sign-in timed out.");
    // The single request is the poll made exactly at the deadline.
    EXPECT_EQ (server.requestsTo ("/api/v1/authentication/oauth/device/token/").size(), 1);
}

namespace
{
struct EndCase
{
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* answer;
    social::Outcome outcome;
    const char* code;
    const char* message;
};

const std::vector<EndCase>& endCases()
{
    // The error code may stand at the top level or under "detail". An answer with no body falls
    // back to its status, so 500 gives "http_500" and "HTTP 500"; a denial carries no message.
    static const std::vector<EndCase> cases {
        { "server_expired", R"({"status": 400, "json": {"error": "expired_token"}})", social::Outcome::TimedOut, "expired_token", "Browser sign-in timed out." },
        { "denied", R"({"status": 400, "json": {"error": "access_denied"}})", social::Outcome::Cancelled, "access_denied", "" },
        { "other_code", R"({"status": 400, "json": {"detail": {"code": "invalid_grant", "message": "Bad grant"}}})", social::Outcome::Failed, "invalid_grant", "Bad grant" },
        { "server_error", R"({"status": 500})", social::Outcome::Failed, "http_500", "HTTP 500" },
    };
    return cases;
}

class OAuthBrowserFlowEnds : public OAuthBrowserFlowTest, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (OAuthBrowserFlowEnds, EachFinalPollAnswerEndsTheRunOnce)
{
    const auto& c = endCases()[GetParam()];
    server.script (juce::String ("{\"") + deviceToken + "\": " + c.answer + "}");
    OAuthBrowserFlow flow;
    startAndWaitForSession (flow);
    tick (flow);
    // A tick after the end, as from a timer event already on its way, must send nothing.
    flow.timerCallback();
    EXPECT_FALSE (flow.isPollInFlight()) << "an ended run polls no more";
    // Gives a second result, if one were queued, the chance to arrive before the count is checked.
    pumpMessages();
    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].outcome, c.outcome);
    EXPECT_EQ (results[0].errorCode, juce::String (c.code));
    EXPECT_EQ (results[0].errorMessage, juce::String (c.message));
    EXPECT_EQ (results[0].provider, social::Provider::Google);
}

// The range leaves out its end, so four rows give the indexes 0 to 3.
INSTANTIATE_TEST_SUITE_P (Answers, OAuthBrowserFlowEnds, ::testing::Range<size_t> (0, endCases().size()),
                          [] (const auto& testInfo) { return std::string (endCases()[testInfo.param].name); });

TEST_F (OAuthBrowserFlowTest, QrPresentationOpensNothingAndAsksForAnyProvider)
{
    OAuthBrowserFlow flow;
    // The helper still passes Google, yet the request must ask for "any".
    startAndWaitForSession (flow, OAuthBrowserFlow::Presentation::QrCode);
    EXPECT_TRUE (opened.isEmpty());
    const auto body = juce::JSON::parse (server.requestsTo ("/api/v1/authentication/oauth/device/code/").getFirst()["body"].toString());
    EXPECT_EQ (body["provider_hint"].toString(), "any");
}

TEST_F (OAuthBrowserFlowTest, AFailedSessionRequestEndsWithDeviceCodeFailed)
{
    // Takes the place of the session answer scripted in SetUp, so the wait below ends by a result
    // and not by polling.
    server.script (R"({"POST /api/v1/authentication/oauth/device/code/": {"status": 503}})");
    OAuthBrowserFlow flow;
    startAndWaitForSession (flow);
    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].outcome, social::Outcome::Failed);
    EXPECT_EQ (results[0].errorCode, "device_code_failed");
    EXPECT_EQ (results[0].errorMessage, "HTTP 503");
}

TEST_F (OAuthBrowserFlowTest, CancelOrDestroyWhileARequestRunsCallsNothing)
{
    const auto sessionRequestsReachTheServer = [this] (int count)
    {
        return pumpUntil ([this, count] { return server.requestsTo ("/api/v1/authentication/oauth/device/code/").size() == count; });
    };
    // Straight through the pool, so it reaches none of the flow's callbacks.
    const auto laterSessionRequest = [] (auto callback) { pool().startDeviceCode ("apple", "standalone", "label", callback); };

    // The delay keeps the answer outstanding while the flow is cancelled or destroyed.
    server.script (R"({"POST /api/v1/authentication/oauth/device/code/": {"status": 200, "delay_ms": 300, "json": {"device_code": "d", "interval": 30}}})");
    {
        OAuthBrowserFlow flow;
        flow.start (social::Provider::Apple, "label", callbacks(), OAuthBrowserFlow::Presentation::Browser);
        flow.cancel();
        ASSERT_TRUE (sessionRequestsReachTheServer (1));
        // This request goes out after the cancelled one and is delayed as long, so once its answer
        // is in, the cancelled one's has had its time to arrive too.
        ASSERT_TRUE (laterAnswerArrives (laterSessionRequest)) << "the later session request never came back";
        EXPECT_FALSE (flow.isPolling());

        flow.start (social::Provider::Apple, "label", callbacks(), OAuthBrowserFlow::Presentation::Browser);
        // The third request, after the cancelled one and the direct one. Waiting for it makes sure
        // that the flow is destroyed after its request was sent.
        ASSERT_TRUE (sessionRequestsReachTheServer (3));
    } // destroyed with its session request in flight
    ASSERT_TRUE (laterAnswerArrives (laterSessionRequest)) << "the later session request never came back";
    // A cancel by the caller is silent: it does not even report a Cancelled result.
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (started.isEmpty());
    EXPECT_TRUE (opened.isEmpty());
}

TEST (OAuthBrowserFlowLabel, LabelNamesTheAppAndComputerInAtMostOneHundredCharacters)
{
    const auto computer = juce::SystemStats::getComputerName().trim();
    const auto label = OAuthBrowserFlow::deviceLabelForThisBuild ("Brisolan Limiter");
    EXPECT_EQ (label, computer.isEmpty() ? juce::String ("Brisolan Limiter") : ("Brisolan Limiter on " + computer).substring (0, 100));
    // The limit counts characters, not bytes: "é" takes two bytes in UTF-8, and 150 of them are
    // cut to 100.
    EXPECT_EQ (OAuthBrowserFlow::deviceLabelForThisBuild (juce::String::repeatedString ("é", 150)).length(), 100);
}
