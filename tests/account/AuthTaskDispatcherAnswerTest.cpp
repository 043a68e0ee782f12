#include "AccountServerFixture.h"

#include "account/AuthResponseText.h"
#include "support/TestEnvironment.h"
#include "ui/locale/LocaleManager.h"

using namespace brisolan::test;

namespace
{
juce::String locale (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

juce::String route (const char* key, const juce::String& answer)
{
    return "{\"" + juce::String (key) + "\": " + answer + "}";
}

//==============================================================================
struct LoginCase
{
    const char* name;
    const char* answer;
    bool ok;
    juce::String text;             // the callback's text
    bool challengePending;
    const char* contactType;
};

const std::vector<LoginCase>& loginCases()
{
    static const std::vector<LoginCase> cases {
        { "tokens", R"({"status": 200, "json": {"token": "Bearer acc-9", "refresh_token": "ref-9"}})",
          true, R"({"token":"acc-9","refresh_token":"ref-9"})", false, "" },
        { "cookie_refresh_token_wins",
          R"({"status": 200, "json": {"token": "acc-9", "refresh_token": "ref-body"}, "headers": [["Set-Cookie", "theme=dark; Path=/"], ["Set-Cookie", "refresh_token=ref-cookie; Path=/; HttpOnly"]]})",
          true, R"({"token":"acc-9","refresh_token":"ref-cookie"})", false, "" },
        { "challenge_202", R"({"status": 202, "json": {"challenge": "ch-1", "contact_type": " Email "}})",
          false, "TWO_FACTOR_REQUIRED", true, "email" },
        { "challenge_without_202_is_an_error", R"({"status": 200, "json": {"challenge": "ch-1", "contact_type": "sms"}})",
          false, "contact_type: sms", false, "" },
        { "token_that_needs_a_second_factor", R"({"status": 200, "json": {"token": "acc-9", "two_factor_auth_contact_type": " SMS "}})",
          false, "TWO_FACTOR_REQUIRED", false, "sms" },
        { "empty_token_is_no_login", R"({"status": 200, "json": {"token": "", "refresh_token": "ref-9"}})",
          false, "Login failed", false, "" },
        { "detail_message", R"({"status": 400, "json": {"detail": {"code": "bad_credentials", "message": "Wrong e-mail or password"}}})",
          false, "Wrong e-mail or password", false, "" },
        { "detail_text", R"({"status": 401, "json": {"detail": "No active account found"}})",
          false, "No active account found", false, "" },
        { "login_delayed", R"({"status": 429, "json": {"detail": {"code": "login_delayed", "retry_after": 30}}})",
          false, locale ("login_err_delayed").replace ("{seconds}", "30"), false, "" },
        { "errors_member", R"({"status": 400, "json": {"errors": {"email": ["Enter a valid e-mail address."]}}})",
          false, "email: Enter a valid e-mail address.", false, "" },
        { "first_member", R"({"status": 400, "json": {"non_field_errors": ["Bad", "Worse"]}})",
          false, "non_field_errors: Bad, Worse", false, "" },
        { "not_json", R"({"status": 502, "text": "<html>Bad gateway</html>"})",
          false, "Login failed", false, "" },
    };
    return cases;
}

class AuthLoginAnswers : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthLoginAnswers, EachAnswerShapeGivesItsResultAndChallengeState)
{
    const auto& c = loginCases()[GetParam()];
    server.script (route ("POST /api/v1/authentication/auth/login/", c.answer));

    const auto [ok, text] = answerOf ([] (auto cb) { pool().login ("ada@example.test", "pw", cb); });

    EXPECT_EQ (ok, c.ok);
    EXPECT_EQ (text, c.text);
    EXPECT_EQ (pool().hasPendingTwoFactorChallenge(), c.challengePending);
    EXPECT_EQ (pool().pendingTwoFactorContactType(), juce::String (c.contactType));
}

INSTANTIATE_TEST_SUITE_P (Answers, AuthLoginAnswers, ::testing::Range<size_t> (0, loginCases().size()),
                          [] (const auto& testInfo) { return std::string (loginCases()[testInfo.param].name); });

//==============================================================================
namespace
{
struct TextCase
{
    const char* name;
    const char* answer;
    bool ok;
    const char* text;
};

const std::vector<TextCase>& registrationCases()
{
    static const std::vector<TextCase> cases {
        { "tokens_as_written", R"({"status": 201, "json": {"token": "Bearer acc-1", "refresh_token": "ref-1"}})",
          true, R"({"token":"Bearer acc-1","refresh_token":"ref-1"})" },
        { "created_without_tokens", R"({"status": 201, "json": {"id": 7}})", true, R"({"token":"","refresh_token":""})" },
        { "tokens_and_detail", R"({"status": 200, "json": {"token": "acc", "detail": {"email": ["Taken"]}}})", false, "email: Taken" },
        { "error_member", R"({"status": 400, "json": {"error": "Registration closed"}})", false, "Registration closed" },
        { "errors_member", R"({"status": 400, "json": {"errors": ["Too short", "Too common"]}})", false, "Too short, Too common" },
        { "field_errors",
          R"({"status": 400, "json": {"email": ["A user with that e-mail already exists."], "password": ["Too short.", "Too common."]}})",
          false, "email: A user with that e-mail already exists." },
        { "empty_object", R"({"status": 400, "json": {}})", false, "Signup failed" },
        { "array", R"({"status": 400, "json": ["nope"]})", false, "Signup failed" },
        { "null_detail_is_a_failure", R"({"status": 200, "json": {"detail": null}})", false, "null" },
    };
    return cases;
}

class AuthRegistrationAnswers : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthRegistrationAnswers, EachAnswerShapeGivesItsResult)
{
    const auto& c = registrationCases()[GetParam()];
    server.script (route ("POST /api/v1/authentication/auth/register/", c.answer));
    const auto [ok, text] = answerOf ([] (auto cb) { pool().registerAccount ("ada@example.test", "pw", "Ada", cb); });
    EXPECT_EQ (ok, c.ok);
    EXPECT_EQ (text, juce::String (c.text));
}

INSTANTIATE_TEST_SUITE_P (Answers, AuthRegistrationAnswers, ::testing::Range<size_t> (0, registrationCases().size()),
                          [] (const auto& testInfo) { return std::string (registrationCases()[testInfo.param].name); });

//==============================================================================
namespace
{
const std::vector<TextCase>& refreshCases()
{
    static const std::vector<TextCase> cases {
        { "bearer_prefix_removed", R"({"status": 200, "json": {"token": "Bearer acc-2", "refresh_token": "ref-2"}})",
          true, R"({"token":"acc-2","refresh_token":"ref-2"})" },
        { "token_only", R"({"status": 200, "json": {"token": "acc-2"}})", true, R"({"token":"acc-2","refresh_token":""})" },
        { "no_token", R"({"status": 200, "json": {"refresh_token": "ref-2"}})", false, "Failed to refresh token" },
        { "rejected", R"({"status": 401, "json": {"detail": "Token is blacklisted"}})", false, "Failed to refresh token" },
        { "not_json", R"({"status": 200, "text": "acc-2"})", false, "Failed to refresh token" },
    };
    return cases;
}

class AuthRefreshAnswers : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthRefreshAnswers, EachAnswerShapeGivesItsResult)
{
    const auto& c = refreshCases()[GetParam()];
    server.script (route ("POST /api/v1/authentication/auth/refresh/", c.answer));
    const auto [ok, text] = answerOf ([] (auto cb) { pool().refreshToken ("ref-1", cb); });
    EXPECT_EQ (ok, c.ok);
    EXPECT_EQ (text, juce::String (c.text));
}

INSTANTIATE_TEST_SUITE_P (Answers, AuthRefreshAnswers, ::testing::Range<size_t> (0, refreshCases().size()),
                          [] (const auto& testInfo) { return std::string (refreshCases()[testInfo.param].name); });

//==============================================================================
namespace
{
using Check = AuthTaskDispatcher::TokenCheck;

struct ValidationCase
{
    const char* name;
    const char* answer;
    Check verdict;
};

const std::vector<ValidationCase>& validationCases()
{
    static const std::vector<ValidationCase> cases {
        { "profile", R"({"status": 200, "json": {"email": "ada@example.test"}})", Check::valid },
        { "unauthorised", R"({"status": 401, "json": {"detail": "Given token not valid for any token type", "code": "token_not_valid"}})", Check::unauthorised },
        { "forbidden", R"({"status": 403, "json": {"detail": "Account disabled"}})", Check::invalid },
        { "token_invalid_code", R"({"status": 400, "json": {"detail": {"code": "token_not_valid"}}})", Check::invalid },
        { "server_error", R"({"status": 503, "text": "Service Unavailable"})", Check::unknown },
        { "detail_without_code", R"({"status": 200, "json": {"detail": "Maintenance"}})", Check::unknown },
        { "not_found", R"({"status": 404, "json": {"detail": "Not found."}})", Check::unknown },
    };
    return cases;
}

class AuthValidationAnswers : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthValidationAnswers, OnlyAnAuthorisationRejectionMakesTheTokenInvalid)
{
    const auto& c = validationCases()[GetParam()];
    server.script (route ("GET /api/v1/profile/", c.answer));
    Completion<Check> done;
    pool().validateToken ("acc-1", done.callback());
    ASSERT_TRUE (done.wait());
    EXPECT_EQ (done.get<0>(), c.verdict);
}

INSTANTIATE_TEST_SUITE_P (Answers, AuthValidationAnswers, ::testing::Range<size_t> (0, validationCases().size()),
                          [] (const auto& testInfo) { return std::string (validationCases()[testInfo.param].name); });

TEST (AuthTaskDispatcherOffline, NoServerGivesTheNetworkAnswersAndAnUnknownTokenCheck)
{
    ServerAddress::setBaseUrlOverride ("http://127.0.0.1:9/");
    auto& pool = *TaskManager::getInstance().auth();

    Completion<bool, juce::String> login, signup, refresh, code;
    pool.login ("a@example.test", "pw", login.callback());
    pool.registerAccount ("a@example.test", "pw", "A", signup.callback());
    pool.refreshToken ("ref", refresh.callback());
    pool.requestLoginTwoFactorCode ("a@example.test", code.callback());
    Completion<AuthTaskDispatcher::TokenCheck> check;
    pool.validateToken ("acc", check.callback());
    Completion<bool, AuthTaskDispatcher::DeviceCodeSession, juce::String> device;
    pool.startDeviceCode ("google", "standalone", "label", device.callback());

    for (auto* c : { &login, &signup, &refresh, &code })
        ASSERT_TRUE (c->wait());
    ASSERT_TRUE (check.wait());
    ASSERT_TRUE (device.wait());

    EXPECT_EQ (login.get<1>(), "Network error");
    EXPECT_EQ (signup.get<1>(), "Network error");
    EXPECT_EQ (refresh.get<1>(), "Failed to refresh token");
    EXPECT_EQ (code.get<1>(), "Network error");
    EXPECT_EQ (check.get<0>(), AuthTaskDispatcher::TokenCheck::unknown);
    EXPECT_FALSE (device.get<0>());
    EXPECT_EQ (device.get<2>(), "Network error");
}

//==============================================================================
namespace
{
const char* const twoFactorRoot = "POST /api/v1/authentication/two-factor-authentication/";

void startChallenge (FakeAccountServer& server)
{
    server.script (route ("POST /api/v1/authentication/auth/login/", R"({"status": 202, "json": {"challenge": "ch-7", "contact_type": "email"}})"));
    AccountServerFixture::answerOf ([] (auto cb) { TaskManager::getInstance().auth()->login ("ada@example.test", "pw", cb); });
}
} // namespace

TEST_F (AccountServerFixture, TwoFactorChallengeRoundTripEndsWithATokenPairAndNoChallenge)
{
    startChallenge (server);
    ASSERT_TRUE (pool().hasPendingTwoFactorChallenge());

    EXPECT_EQ (answerOf ([] (auto cb) { pool().requestLoginTwoFactorCode ("ada@example.test", cb); }),
               std::make_pair (true, juce::String ("sent")));
    EXPECT_TRUE (server.requestsTo ("/api/v1/authentication/two-factor-authentication/").isEmpty()) << "first code came with the log-in";

    EXPECT_EQ (answerOf ([] (auto cb) { pool().requestLoginTwoFactorCode ("ada@example.test", cb); }),
               std::make_pair (true, juce::String ("Code sent again")));

    server.script (route ((juce::String (twoFactorRoot) + "exchange/").toRawUTF8(),
                          R"([{"status": 400, "json": {"detail": {"code": "code_invalid", "message": "That code is not right"}}},
                              {"status": 200, "json": {"token": "acc-2fa", "refresh_token": "ref-2fa"}}])"));

    EXPECT_EQ (answerOf ([] (auto cb) { pool().verifyLoginTwoFactorCode ("ada@example.test", "111111", cb); }),
               std::make_pair (false, juce::String ("That code is not right")));
    EXPECT_TRUE (pool().hasPendingTwoFactorChallenge()) << "a wrong code keeps the challenge";

    EXPECT_EQ (answerOf ([] (auto cb) { pool().verifyLoginTwoFactorCode ("ada@example.test", "222222", cb); }),
               std::make_pair (true, juce::String (R"({"token":"acc-2fa","refresh_token":"ref-2fa"})")));
    EXPECT_FALSE (pool().hasPendingTwoFactorChallenge());
    EXPECT_EQ (pool().pendingTwoFactorContactType(), "email");

    const auto exchanges = server.requestsTo ("/api/v1/authentication/two-factor-authentication/exchange/");
    ASSERT_EQ (exchanges.size(), 2);
    for (const auto& r : exchanges)
        EXPECT_EQ (FakeAccountServer::headerValue (r, "Authorization"), "Bearer ch-7");
}

namespace
{
struct TwoFactorCase
{
    const char* name;
    bool withChallenge;
    bool verify; // else a code request
    const char* answer;
    bool ok;
    juce::String text;
    bool challengeAfter;
};

const std::vector<TwoFactorCase>& twoFactorCases()
{
    static const std::vector<TwoFactorCase> cases {
        { "send_204_empty", false, false, R"({"status": 204})", false, "2FA request failed", false },
        { "send_200_with_detail", false, false, R"({"status": 200, "json": {"detail": "Slow down"}})", false, "Slow down", false },
        { "send_locked", false, false, R"({"status": 429, "json": {"detail": {"code": "too_many_requests"}}})", false, locale ("twofactor_err_locked"), false },
        { "verify_expired_clears", true, true, R"({"status": 400, "json": {"detail": {"code": "challenge_expired", "message": "Expired"}}})",
          false, locale ("twofactor_err_expired"), false },
        { "verify_code_required_keeps", true, true, R"({"status": 400, "json": {"detail": {"code": "code_required", "message": "Enter the code"}}})",
          false, "Enter the code", true },
        { "verify_burned", true, true, R"({"status": 400, "json": {"detail": {"code": "challenge_burned"}}})",
          false, locale ("twofactor_err_burned"), false },
        { "verify_tokens_in_body_only", false, true, R"({"status": 200, "json": {"access_token": "acc-b", "refresh_token": "ref-b"}})",
          true, R"({"token":"acc-b","refresh_token":"ref-b"})", false },
        { "verify_without_refresh", false, true, R"({"status": 200, "json": {"token": "acc-c"}})",
          true, R"({"token":"acc-c","refresh_token":""})", false },
        { "verify_without_access_token", true, true, R"({"status": 200, "json": {"token": ""}})",
          false, "Sign-in could not be completed. Please update the app.", true },
        { "verify_plain_failure", false, true, R"({"status": 500, "text": "oops"})", false, "2FA verification failed", false },
    };
    return cases;
}

class AuthTwoFactorAnswers : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthTwoFactorAnswers, EachAnswerShapeGivesItsResultAndChallengeState)
{
    const auto& c = twoFactorCases()[GetParam()];
    if (c.withChallenge)
        startChallenge (server);

    const auto endpoint = juce::String (twoFactorRoot) + (c.verify ? (c.withChallenge ? "exchange/" : "verify-code/") : "login-send-code/");
    server.script (route (endpoint.toRawUTF8(), c.answer));

    const auto [ok, text] = c.verify ? answerOf ([] (auto cb) { pool().verifyLoginTwoFactorCode ("ada@example.test", "123456", cb); })
                                     : answerOf ([] (auto cb) { pool().requestLoginTwoFactorCode ("ada@example.test", cb); });
    EXPECT_EQ (ok, c.ok);
    EXPECT_EQ (text, c.text);
    EXPECT_EQ (pool().hasPendingTwoFactorChallenge(), c.challengeAfter);
}

INSTANTIATE_TEST_SUITE_P (Answers, AuthTwoFactorAnswers, ::testing::Range<size_t> (0, twoFactorCases().size()),
                          [] (const auto& testInfo) { return std::string (twoFactorCases()[testInfo.param].name); });

//==============================================================================
namespace
{
struct SocialCase
{
    const char* name;
    const char* answer;
    bool success;
    int status;
    const char* errorCode;
    const char* errorMessage;
    const char* accessToken;
    const char* email;
    const char* approvedVia;
};

const std::vector<SocialCase>& socialCases()
{
    static const std::vector<SocialCase> cases {
        { "pending", R"({"status": 400, "json": {"error": "authorization_pending"}})",
          false, 400, "authorization_pending", "authorization_pending", "", "", "" },
        { "slow_down_detail", R"({"status": 400, "json": {"detail": {"code": "slow_down", "message": "Polling too fast"}, "interval": 10}})",
          false, 400, "slow_down", "Polling too fast", "", "", "" },
        { "server_error_empty", R"({"status": 500})", false, 500, "http_500", "HTTP 500", "", "", "" },
        { "approved", R"({"status": 200, "json": {"token": "Bearer acc-p", "refresh_token": "ref-p", "user": {"email": " ada@example.test "}, "approved_via": " Phone "}})",
          true, 200, "", "", "acc-p", "ada@example.test", "phone" },
        { "token_empty", R"({"status": 200, "json": {"token": ""}})", false, 200, "http_200", "HTTP 200", "", "", "" },
        { "no_content_is_no_grant", R"({"status": 204})", false, 204, "http_204", "HTTP 204", "", "", "" },
        { "denied_detail_text", R"({"status": 403, "json": {"detail": "Denied by user", "error": "access_denied"}})",
          false, 403, "access_denied", "Denied by user", "", "", "" },
    };
    return cases;
}

class AuthSocialAnswers : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthSocialAnswers, EachAnswerShapeFillsTheResult)
{
    const auto& c = socialCases()[GetParam()];
    server.script (route ("POST /api/v1/authentication/oauth/device/token/", c.answer));

    Completion<AuthTaskDispatcher::SocialAuthResult> done;
    pool().pollDeviceToken ("dc-1", done.callback());
    ASSERT_TRUE (done.wait());
    const auto r = done.get<0>();
    EXPECT_EQ (r.success, c.success);
    EXPECT_EQ (r.statusCode, c.status);
    EXPECT_EQ (r.errorCode, juce::String (c.errorCode));
    EXPECT_EQ (r.errorMessage, juce::String (c.errorMessage));
    EXPECT_EQ (r.accessToken, juce::String (c.accessToken));
    EXPECT_EQ (r.email, juce::String (c.email));
    EXPECT_EQ (r.approvedVia, juce::String (c.approvedVia));
}

INSTANTIATE_TEST_SUITE_P (Answers, AuthSocialAnswers, ::testing::Range<size_t> (0, socialCases().size()),
                          [] (const auto& testInfo) { return std::string (socialCases()[testInfo.param].name); });

TEST_F (AccountServerFixture, ApprovedPollReplacesTheStoredContactTypeEvenWithAnEmptyOne)
{
    server.script (route ("POST /api/v1/authentication/auth/login/", R"({"status": 200, "json": {"token": "a", "two_factor_auth_contact_type": "sms"}})"));
    answerOf ([] (auto cb) { pool().login ("ada@example.test", "pw", cb); });
    ASSERT_EQ (pool().pendingTwoFactorContactType(), "sms");

    server.script (route ("POST /api/v1/authentication/oauth/device/token/", R"({"status": 200, "json": {"token": "acc", "two_factor_auth_contact_type": ""}})"));
    Completion<AuthTaskDispatcher::SocialAuthResult> done;
    pool().pollDeviceToken ("dc-1", done.callback());
    ASSERT_TRUE (done.wait());
    EXPECT_TRUE (pool().pendingTwoFactorContactType().isEmpty());
}

namespace
{
struct DeviceCodeCase
{
    const char* name;
    const char* answer;
    bool ok;
    int interval, lifetime;
    const char* complete;
};

const std::vector<DeviceCodeCase>& deviceCodeCases()
{
    static const std::vector<DeviceCodeCase> cases {
        { "bounds_raised", R"({"status": 200, "json": {"device_code": "d", "verification_uri": "https://x.example.test/d", "interval": 0, "expires_in": 10}})",
          true, 1, 30, "https://x.example.test/d" },
        { "defaults", R"({"status": 200, "json": {"device_code": "d", "verification_uri_complete": "https://x.example.test/c"}})",
          true, 5, 300, "https://x.example.test/c" },
        { "no_device_code", R"({"status": 200, "json": {"user_code": "U"}})", false, 5, 300, "" },
        { "error", R"({"status": 400, "json": {"detail": {"code": "bad_client", "message": "Unknown client"}}})", false, 5, 300, "" },
    };
    return cases;
}

class AuthDeviceCodeAnswers : public AccountServerFixture, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (AuthDeviceCodeAnswers, SessionTakesItsBoundsAndDefaults)
{
    const auto& c = deviceCodeCases()[GetParam()];
    server.script (route ("POST /api/v1/authentication/oauth/device/code/", c.answer));
    Completion<bool, AuthTaskDispatcher::DeviceCodeSession, juce::String> done;
    pool().startDeviceCode ("google", "standalone", juce::String::repeatedString ("x", 150), done.callback());
    ASSERT_TRUE (done.wait());
    EXPECT_EQ (done.get<0>(), c.ok);
    const auto session = done.get<1>();
    EXPECT_EQ (session.intervalSeconds, c.interval);
    EXPECT_EQ (session.expiresInSeconds, c.lifetime);
    EXPECT_EQ (session.verificationUriComplete, juce::String (c.complete));

    const auto body = juce::JSON::parse (server.requestsTo ("/api/v1/authentication/oauth/device/code/").getFirst()["body"].toString());
    EXPECT_EQ (body["device_label"].toString().length(), 100);
}

INSTANTIATE_TEST_SUITE_P (Answers, AuthDeviceCodeAnswers, ::testing::Range<size_t> (0, deviceCodeCases().size()),
                          [] (const auto& testInfo) { return std::string (deviceCodeCases()[testInfo.param].name); });

TEST_F (AccountServerFixture, ProfileFetchAnswersOnTheMessageThreadWithTheParsedAnswer)
{
    Completion<bool, juce::var> done;
    bool onMessageThread = false;
    auto callback = done.callback();
    pool().getProfile ("acc-1", [&onMessageThread, callback] (bool ok, juce::var profile)
    {
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        callback (ok, profile);
    });
    ASSERT_TRUE (done.pumpUntilDone());
    EXPECT_TRUE (onMessageThread);
    EXPECT_TRUE (done.get<0>());
    EXPECT_EQ (done.get<1>()["full_name"].toString(), "Ada Tester");
}

TEST (AuthTaskDispatcherTls, AServerWhoseCertificateCannotBeVerifiedIsNeverTalkedTo)
{
    const auto folder = makeTemporaryFolder ("tls");
    const auto certificate = folder.getChildFile ("cert.pem"), key = folder.getChildFile ("key.pem");
    juce::ChildProcess openssl;
    const auto made = openssl.start (juce::StringArray { "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                                         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                                         "-keyout", key.getFullPathName(), "-out", certificate.getFullPathName() }, 0)
                   && openssl.waitForProcessToFinish (30000) && certificate.existsAsFile();
    if (! made)
        GTEST_SKIP() << "openssl is not available to make a test certificate";

    FakeAccountServer server (certificate, key);
    ASSERT_TRUE (server.isRunning());
    ASSERT_TRUE (ServerAddress::getBaseUrl().startsWith ("https://127.0.0.1:"));

    juce::StreamingSocket probe;
    EXPECT_TRUE (probe.connect ("127.0.0.1", server.getPort(), 2000)) << "the server listens";
    probe.close();

    const auto [ok, text] = AccountServerFixture::answerOf ([] (auto cb) { TaskManager::getInstance().auth()->login ("ada@example.test", "pw", cb); });
    EXPECT_FALSE (ok);
    EXPECT_EQ (text, "Network error") << "a self-signed certificate fails the check";
}
