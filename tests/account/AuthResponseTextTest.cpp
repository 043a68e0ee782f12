#include "account/AuthResponseText.h"
#include "account/ServerAddress.h"
#include "ui/locale/LocaleManager.h"

#include <gtest/gtest.h>

using namespace AuthResponseText;

TEST (AuthResponseText, ErrorAnswersFlattenToOneLine)
{
    const auto v = juce::JSON::parse (R"({"email": ["Enter a valid address."], "password": ["Too short.", "Too common."], "n": null, "code": 7})");
    EXPECT_EQ (flattenErrorVar (v), "email: Enter a valid address.; password: Too short., Too common.; n: null; code: 7");
    EXPECT_EQ (flattenErrorVar (juce::JSON::parse ("[]")), "");
    EXPECT_EQ (flattenErrorVar (juce::JSON::parse ("{}")), "");
    EXPECT_EQ (flattenErrorVar (juce::var()), "null");
}

TEST (AuthResponseText, KnownErrorCodesGiveLocalisedTexts)
{
    auto& locale = LocaleManager::getInstance();
    const auto delayed = locale.getString ("login_err_delayed");
    EXPECT_EQ (localizedAuthError ("Too many incorrect codes, wait"), locale.getString ("twofactor_err_locked"));
    EXPECT_EQ (localizedAuthError (juce::JSON::parse (R"({"code": "login_delayed"})")), delayed.replace ("{seconds}", "1"));
    EXPECT_EQ (localizedAuthError (juce::JSON::parse (R"({"code": "login_delayed", "retry_after": 0})")), delayed.replace ("{seconds}", "1"));
    EXPECT_EQ (localizedAuthError (juce::JSON::parse (R"({"code": "login_delayed", "retry_after": 45})")), delayed.replace ("{seconds}", "45"));
    EXPECT_EQ (localizedAuthError (juce::JSON::parse (R"({"code": "challenge_invalid"})")), locale.getString ("twofactor_err_expired"));
    EXPECT_EQ (localizedAuthError (juce::JSON::parse (R"({"code": "something_else"})")), "");
}

TEST (AuthResponseText, TokensAreDugOutOfTheirFields)
{
    EXPECT_EQ (extractAccessTokenString ("  bearer abc.def.ghi "), "abc.def.ghi");
    EXPECT_EQ (extractAccessTokenString ("{'access_token': 'tok-1', 'token': 'other'}"), "tok-1");
    EXPECT_EQ (extractAccessTokenString (R"( {"token": ""} )"), R"({"token": ""})");
    EXPECT_EQ (extractAccessTokenString ("  plain  "), "plain");
    EXPECT_EQ (extractRefreshTokenString ("no braces"), "");
    EXPECT_EQ (extractRefreshTokenString ("{'refresh_token': 'r-1'}"), "r-1");
    EXPECT_EQ (tokenPair ("a\"b", "c\\d"), R"({"token":"a\"b","refresh_token":"c\\d"})");
}

TEST (ServerAddress, TheBaseAddressMayBeHttpsOrALoopbackServerOnly)
{
    const auto configured = ServerAddress::getBaseUrl();
    EXPECT_FALSE (ServerAddress::setBaseUrlOverride ("http://accounts.example.test/"));
    EXPECT_FALSE (ServerAddress::setBaseUrlOverride ("http://127.0.0.1.evil.test/"));
    EXPECT_TRUE (ServerAddress::setBaseUrlOverride ("https://accounts.example.test/api"));
    EXPECT_EQ (ServerAddress::getBaseUrl(), "https://accounts.example.test/api/");
    EXPECT_TRUE (ServerAddress::isPermittedRedirect (juce::URL ("https://accounts.example.test/a"), juce::URL ("https://cdn.accounts.example.test/x")));
    EXPECT_FALSE (ServerAddress::isPermittedRedirect (juce::URL ("https://accounts.example.test/a"), juce::URL ("https://example.test.evil.test/x")));
    EXPECT_FALSE (ServerAddress::isPermittedRedirect (juce::URL ("https://accounts.example.test/a"), juce::URL ("http://accounts.example.test/x")));
    EXPECT_FALSE (ServerAddress::isPermittedUrl (juce::URL ("http://127.0.0.1:80/")) ) << "loopback http only while the base is loopback";

    EXPECT_TRUE (ServerAddress::setBaseUrlOverride ("http://127.0.0.1:8123"));
    EXPECT_EQ (ServerAddress::getBaseUrl(), "http://127.0.0.1:8123/");
    EXPECT_TRUE (ServerAddress::isPermittedUrl (juce::URL ("http://127.0.0.1:8123/x")));
    EXPECT_TRUE (ServerAddress::setBaseUrlOverride ({}));
    EXPECT_EQ (ServerAddress::getBaseUrl(), configured) << "an empty address gives the configured one back";
}
