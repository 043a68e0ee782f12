/*
 * Starts requests through the dispatcher against a scripted fake server and compares what arrived
 * with a table of expected methods, paths, headers and JSON members. A table row carries a lambda
 * that starts the request and calls back when it is answered; the parameterized test picks the row
 * by index, pumps messages until that callback, then reads the server's record. Rows that depend
 * on an earlier log-in script the server first and wait for those steps inside their lambda. Two
 * further tests cover JSON escaping and the client kind sent from a plug-in wrapper.
 */
#include "AccountServerFixture.h"

#include <juce_audio_processors/juce_audio_processors.h>

using namespace brisolan::test;

namespace
{
// A 202 with a challenge leaves a log-in pending. The "resend" and "exchange" rows rely on it:
// with a challenge pending, the same two-factor calls go to other routes and carry "Bearer ch-1".
const char* const challengeLogin = R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-1", "contact_type": " Email "}}})";

struct RecordedCase
{
    // Becomes the last part of the googletest name, so it must be unique in the table and hold
    // just letters, digits and underscores.
    const char* name;
    const char* scenario; // routes to script first, or nullptr
    // Must call the second argument once the request under test is answered; steps before it are
    // waited for inside the function.
    std::function<void (AuthTaskDispatcher&, std::function<void()>)> run;
    const char* method;
    const char* path;
    std::vector<std::pair<const char*, const char*>> headers; // ours, in the order they must arrive
    // "" demands an empty body, while "{}" goes through the member comparison, as in the refresh
    // row.
    const char* body;                                          // JSON members to expect, in order; "" for none
};

// Blocks until an earlier step of a row has called back, so the next step sees its effect. The
// step's success flag is not looked at; just its arrival is checked.
template <typename Operation>
void waitFor (Operation&& operation)
{
    Completion<bool, juce::String> step;
    operation (step.callback());
    EXPECT_TRUE (step.wait (20000)) << "an earlier step never came back";
}

// Adapts a plain signal to the answer callback and drops both values. A row therefore counts as
// done on a failed answer too, since the table is about what was sent.
std::function<void (bool, juce::String)> then (std::function<void()> done)
{
    return [done] (bool, juce::String) { done(); };
}

// A function-local static, built on first use, because the suite below asks for its size during
// static initialisation. The reference stays valid for the whole run.
const std::vector<RecordedCase>& recordedCases()
{
    // Some inputs differ from what must arrive. In "device_code" an empty provider and client
    // become "any" and "standalone", and the label loses its outer blanks. In "link_without_code"
    // the empty token yields no Authorization header, the empty password and code are left out,
    // and "client-9" goes with the missing code, yet the empty nonce stays.
    static const std::vector<RecordedCase> cases {
        { "profile", nullptr, [] (auto& p, auto done) { p.getProfile ("acc-1", [done] (bool, juce::var) { done(); }); },
          "GET", "/api/v1/profile/", { { "Authorization", "Bearer acc-1" }, { "Accept", "application/json" } }, "" },
        { "validation", nullptr, [] (auto& p, auto done) { p.validateToken ("acc-2", [done] (auto) { done(); }); },
          "GET", "/api/v1/profile/", { { "Authorization", "Bearer acc-2" }, { "Accept", "application/json" } }, "" },
        { "registration", nullptr, [] (auto& p, auto done) { p.registerAccount ("ada@example.test", "p\"w\\d", "Ada T", then (done)); },
          "POST", "/api/v1/authentication/auth/register/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Content-Type", "application/json" }, { "Accept", "application/json" } },
          R"({"email":"ada@example.test","password":"p\"w\\d","confirm_password":"p\"w\\d","full_name":"Ada T"})" },
        { "login", nullptr, [] (auto& p, auto done) { p.login ("ada@example.test", "secret", then (done)); },
          "POST", "/api/v1/authentication/auth/login/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Content-Type", "application/json" }, { "Accept", "application/json" } },
          R"({"email":"ada@example.test","password":"secret"})" },
        { "refresh", nullptr, [] (auto& p, auto done) { p.refreshToken ("ref-1", then (done)); },
          "POST", "/api/v1/authentication/auth/refresh/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Content-Type", "application/json" },
            { "Accept", "application/json" }, { "Cookie", "refresh_token=ref-1" } },
          "{}" },
        { "send_code", nullptr, [] (auto& p, auto done) { p.requestLoginTwoFactorCode ("ada@example.test", then (done)); },
          "POST", "/api/v1/authentication/two-factor-authentication/login-send-code/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Accept", "application/json" }, { "Content-Type", "application/json" } },
          R"({"email":"ada@example.test"})" },
        { "verify_code", nullptr, [] (auto& p, auto done) { p.verifyLoginTwoFactorCode ("ada@example.test", "123456", then (done)); },
          "POST", "/api/v1/authentication/two-factor-authentication/verify-code/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Content-Type", "application/json" }, { "Accept", "application/json" } },
          R"({"email":"ada@example.test","verification_code":"123456"})" },
        { "resend", challengeLogin,
          [] (auto& p, auto done)
          {
              // Has to finish first: the challenge from its 202 answer is what selects the resend
              // route.
              waitFor ([&] (auto cb) { p.login ("ada@example.test", "secret", cb); });
              // The test demands exactly one request to the resend path, so this call must come
              // back without sending one there; the call after it makes the recorded request.
              waitFor ([&] (auto cb) { p.requestLoginTwoFactorCode ("ada@example.test", cb); }); // the first code came with the challenge
              p.requestLoginTwoFactorCode ("ada@example.test", then (done));
          },
          "POST", "/api/v1/authentication/two-factor-authentication/resend/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Accept", "application/json" },
            { "Authorization", "Bearer ch-1" }, { "Content-Type", "application/json" } },
          "{}" },
        { "exchange", challengeLogin,
          [] (auto& p, auto done)
          {
              waitFor ([&] (auto cb) { p.login ("ada@example.test", "secret", cb); });
              // The blanks around the code must be gone on arrival: " 123456 " is expected as
              // "123456".
              p.verifyLoginTwoFactorCode ("ada@example.test", " 123456 ", then (done));
          },
          "POST", "/api/v1/authentication/two-factor-authentication/exchange/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Content-Type", "application/json" },
            { "Accept", "application/json" }, { "Authorization", "Bearer ch-1" } },
          R"({"code":"123456"})" },
        { "device_code", nullptr,
          [] (auto& p, auto done) { p.startDeviceCode ("", "", "  Studio Mac  ", [done] (bool, auto, juce::String) { done(); }); },
          "POST", "/api/v1/authentication/oauth/device/code/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Accept", "application/json" }, { "Content-Type", "application/json" } },
          R"({"provider_hint":"any","client":"standalone","device_label":"Studio Mac"})" },
        { "device_token", nullptr, [] (auto& p, auto done) { p.pollDeviceToken ("dc-1", [done] (auto) { done(); }); },
          "POST", "/api/v1/authentication/oauth/device/token/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Accept", "application/json" }, { "Content-Type", "application/json" } },
          R"({"device_code":"dc-1"})" },
        { "link", nullptr,
          [] (auto& p, auto done) { p.linkIdentity ("acc-5", "apple", "id-tok", "n-1", "pw", "auth-code", "client-9", [done] (auto) { done(); }); },
          "POST", "/api/v1/authentication/oauth/link/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Accept", "application/json" },
            { "Content-Type", "application/json" }, { "Authorization", "Bearer acc-5" } },
          R"({"provider":"apple","identity_token":"id-tok","nonce":"n-1","password":"pw","authorization_code":"auth-code","client_id":"client-9"})" },
        { "link_without_code", nullptr,
          [] (auto& p, auto done) { p.linkIdentity ("", "google", "id-tok", "", "", "", "client-9", [done] (auto) { done(); }); },
          "POST", "/api/v1/authentication/oauth/link/",
          { { "X-Brisolan-Client", "standalone" }, { "X-Brisolan-Auth", "2" }, { "Accept", "application/json" }, { "Content-Type", "application/json" } },
          R"({"provider":"google","identity_token":"id-tok","nonce":""})" },
    };
    return cases;
}

class AuthTaskDispatcherRecorded : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthTaskDispatcherRecorded, SendsMethodPathHeadersAndBodyAsRecordedByTheServer)
{
    const auto& c = recordedCases()[GetParam()];
    if (c.scenario != nullptr)
        server.script (c.scenario);

    // Shared by the callback and the wait, so a callback that arrives after a timed-out test still
    // writes to live memory.
    auto done = std::make_shared<std::atomic<bool>> (false);
    c.run (pool(), [done] { *done = true; });
    ASSERT_TRUE (pumpUntil ([done] { return done->load(); })) << "the request never came back";

    // Filtered by path, so the log-in that "resend" and "exchange" send beforehand does not count.
    const auto recorded = server.requestsTo (c.path);
    ASSERT_EQ (recorded.size(), 1) << "exactly one request to " << c.path;
    const auto& request = recorded.getFirst();
    EXPECT_EQ (request["method"].toString(), juce::String (c.method));

    // Values are compared by name first, then the names as a list, which catches wrong order,
    // duplicates and extras.
    juce::StringArray expectedNames, ours;
    for (const auto& [name, value] : c.headers)
    {
        expectedNames.add (name);
        EXPECT_EQ (FakeAccountServer::headerValue (request, name), juce::String (value)) << name;
    }
    // Keeps the expected names plus whatever starts with "X-" or carries credentials. An
    // unexpected Authorization header thus lengthens the list and fails the row, while headers the
    // HTTP layer adds itself, such as Host, are passed over.
    for (const auto& name : FakeAccountServer::headerNames (request))
        if (expectedNames.contains (name) || name.startsWith ("X-") || name == "Authorization" || name == "Cookie")
            ours.add (name);
    EXPECT_EQ (ours.joinIntoString (", "), expectedNames.joinIntoString (", "));

    const auto body = request["body"].toString();
    if (juce::String (c.body).isEmpty())
        EXPECT_TRUE (body.isEmpty());
    else
        EXPECT_EQ (membersOf (body).joinIntoString ("|"), membersOf (c.body).joinIntoString ("|")) << body;
}

// The range runs from 0 to size - 1, so a new row becomes a test without further changes.
INSTANTIATE_TEST_SUITE_P (Requests, AuthTaskDispatcherRecorded, ::testing::Range<size_t> (0, recordedCases().size()),
                          [] (const auto& testInfo) { return std::string (recordedCases()[testInfo.param].name); });

TEST_F (AccountServerFixture, BodyValuesWithQuotesAndBackslashesArriveUnchanged)
{
    // In memory the password is pa\ss"word followed by a real line feed, so three characters need
    // escaping in JSON.
    answerOf ([] (auto cb) { pool().login ("a\"b@example.test", "pa\\ss\"word\n", cb); });
    const auto body = server.requestsTo ("/api/v1/authentication/auth/login/").getFirst()["body"].toString();
    // The line feed must travel as the two characters \n, not as a raw byte.
    EXPECT_FALSE (body.containsChar ('\n')) << "one line";
    const auto parsed = juce::JSON::parse (body);
    EXPECT_EQ (parsed["email"].toString(), "a\"b@example.test");
    EXPECT_EQ (parsed["password"].toString(), "pa\\ss\"word\n");
}

TEST_F (AccountServerFixture, APlugInWrapperSendsTheAuClientKindInOneHeaderPair)
{
    // The wrapper type is static state of the process, and the table rows expect "standalone", so
    // it has to be put back.
    const auto before = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    answerOf ([] (auto cb) { pool().login ("ada@example.test", "x", cb); });
    // Restored after the answer is in and before the checks, so a failing check cannot leave it
    // changed.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = before;

    const auto request = server.requestsTo ("/api/v1/authentication/auth/login/").getFirst();
    EXPECT_EQ (FakeAccountServer::headerValue (request, "X-Brisolan-Client"), "au");
    // With the wrapper type back, the same process reports "standalone" again: the kind is worked
    // out per call, not remembered from the log-in above.
    EXPECT_EQ (AuthTaskDispatcher::clientHeaderLine(), "X-Brisolan-Client: standalone\r\nX-Brisolan-Auth: 2\r\n");
}
