#include "AccountServerFixture.h"

#include "account/MarketingConsentService.h"
#include "account/TempSession.h"
#include "platform/files/PathConstants.h"

using namespace brisolan::test;

namespace
{
class MarketingConsentServiceTest : public AccountServerFixture
{
public:
    void SetUp() override
    {
        AccountServerFixture::SetUp();
        PathConstants::getPaidTokenDataFile().deleteFile();
        TempSession::setToken ("acc-c");
    }

    void TearDown() override { TempSession::setToken ({}); }

    std::pair<bool, MarketingConsentService::Profile> update (bool enabled, const juce::String& source = "desktop_app")
    {
        Completion<bool, MarketingConsentService::Profile> done;
        auto callback = done.callback();
        MarketingConsentService::updateConsentAsync (enabled, source, [callback] (bool ok, const MarketingConsentService::Profile& p) { callback (ok, p); });
        EXPECT_TRUE (done.pumpUntilDone());
        return { done.get<0>(), done.get<1>() };
    }
};
} // namespace

TEST_F (MarketingConsentServiceTest, ReadsTheProfileThenPutsTheConsentAsRecorded)
{
    const auto [ok, profile] = update (true, "desk\"top\\app");
    EXPECT_TRUE (ok);
    EXPECT_TRUE (profile.emailNotificationsEnabled);
    EXPECT_EQ (profile.email, "ada@example.test");
    EXPECT_EQ (profile.fullName, "Ada Tester");

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 2);
    EXPECT_EQ (requests[0]["method"].toString() + " " + requests[0]["path"].toString(), "GET /api/v1/profile/");
    EXPECT_EQ (requests[1]["method"].toString() + " " + requests[1]["path"].toString(), "PUT /api/v1/profile/marketing/consent/");
    EXPECT_EQ (FakeAccountServer::headerValue (requests[1], "Authorization"), "Bearer acc-c");
    EXPECT_EQ (FakeAccountServer::headerValue (requests[1], "Content-Type"), "application/json");
    EXPECT_EQ (membersOf (requests[1]["body"].toString()).joinIntoString ("|"), "enabled=1|source=desk\"top\\app");
}

namespace
{
struct ConsentCase
{
    const char* name;
    const char* routes;
    bool ok;
    const char* error;
    int requests;
};

const std::vector<ConsentCase>& consentCases()
{
    static const std::vector<ConsentCase> cases {
        { "user_email_is_enough", R"({"GET /api/v1/profile/": {"json": {"user_email": "a@example.test"}}})", true, "", 2 },
        { "username_is_enough", R"({"GET /api/v1/profile/": {"json": {"username": "a@example.test"}}})", true, "", 2 },
        { "no_address_sends_nothing", R"({"GET /api/v1/profile/": {"json": {"full_name": "A"}}})", false, "", 1 },
        { "profile_rejected", R"({"GET /api/v1/profile/": {"status": 401, "json": {"detail": "x"}}})", false, "HTTP 401", 1 },
        { "profile_not_json", R"({"GET /api/v1/profile/": {"text": "<html>"}})", false, "Invalid profile response", 1 },
        { "consent_204", R"({"PUT /api/v1/profile/marketing/consent/": {"status": 204}})", true, "", 2 },
        { "consent_refused", R"({"PUT /api/v1/profile/marketing/consent/": {"json": {"success": false, "error": "Locked"}}})", false, "Locked", 2 },
        { "consent_refused_without_text", R"({"PUT /api/v1/profile/marketing/consent/": {"json": {"success": false, "error": ""}}})",
          false, "Unable to update communication preference", 2 },
        { "consent_server_error", R"({"PUT /api/v1/profile/marketing/consent/": {"status": 500}})", false, "HTTP 500", 2 },
    };
    return cases;
}

class MarketingConsentAnswers : public MarketingConsentServiceTest, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (MarketingConsentAnswers, EachAnswerGivesItsResult)
{
    const auto& c = consentCases()[GetParam()];
    server.script (c.routes);
    const auto [ok, profile] = update (false);
    EXPECT_EQ (ok, c.ok);
    EXPECT_EQ (profile.errorMessage, juce::String (c.error));
    EXPECT_EQ (server.requests().size(), c.requests);
}

INSTANTIATE_TEST_SUITE_P (Answers, MarketingConsentAnswers, ::testing::Range<size_t> (0, consentCases().size()),
                          [] (const auto& testInfo) { return std::string (consentCases()[testInfo.param].name); });

TEST_F (MarketingConsentServiceTest, WithoutAnyTokenItAnswersAtOnceAndSendsNothing)
{
    TempSession::setToken ({});
    bool called = false, result = true;
    juce::String error;
    MarketingConsentService::updateConsentAsync (true, "desktop_app", [&] (bool ok, const MarketingConsentService::Profile& p)
    {
        called = true;
        result = ok;
        error = p.errorMessage;
    });
    EXPECT_TRUE (called);
    EXPECT_FALSE (result);
    EXPECT_EQ (error, "No auth token available");
    EXPECT_TRUE (server.requests().isEmpty());
}
