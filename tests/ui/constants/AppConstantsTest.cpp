#include "ui/constants/AppConstants.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/constants/LibraryPages.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "ui/walkthrough/TargetRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct UrlCase
{
    const char* name;
    const char* text;
    bool asBaseUrl;
    const char* expected;
};

class AppConstantsHttpsUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P (AppConstantsHttpsUrl, OnlyPlainHttpsAddressesAreAccepted)
{
    const auto& c = GetParam();
    EXPECT_EQ (AppConstants::normaliseHttpsUrl (c.text, c.asBaseUrl), juce::String (c.expected));
}

INSTANTIATE_TEST_SUITE_P (Texts, AppConstantsHttpsUrl, ::testing::Values (
    UrlCase { "base_gets_trailing_slash",   "https://accounts.example.test",          true,  "https://accounts.example.test/" },
    UrlCase { "base_with_path_kept",        "https://example.test/service/",          true,  "https://example.test/service/" },
    UrlCase { "page_not_given_a_slash",     "https://example.test/app",               false, "https://example.test/app" },
    UrlCase { "scheme_case_normalised",     "HTTPS://example.test:8443",              true,  "https://example.test:8443/" },
    UrlCase { "surrounding_blanks_trimmed", "  https://example.test/ \n",             true,  "https://example.test/" },
    UrlCase { "plain_http_refused",         "http://example.test/",                   true,  "" },
    UrlCase { "other_scheme_refused",       "ftp://example.test/",                    true,  "" },
    UrlCase { "credentials_refused",        "https://user:secret@example.test/",      true,  "" },
    UrlCase { "query_refused",              "https://example.test/?key=1",            true,  "" },
    UrlCase { "fragment_refused",           "https://example.test/#x",                false, "" },
    UrlCase { "missing_host_refused",       "https:///path",                          true,  "" },
    UrlCase { "inner_blank_refused",        "https://exa mple.test/",                 true,  "" },
    UrlCase { "empty_stays_empty",          "",                                       true,  "" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (AppConstants, RelativePathsJoinWithOneSlash)
{
    const auto base = AppConstants::normaliseHttpsUrl ("https://example.test/root", true);
    EXPECT_EQ (base + "api/v1/profile/", "https://example.test/root/api/v1/profile/");
}

TEST (AppConstants, EnvironmentOverridesTheBuiltInAddress)
{
    ::unsetenv ("BRISOLAN_TEST_SERVICE_URL");
    EXPECT_EQ (AppConstants::readHttpsSetting ("BRISOLAN_TEST_SERVICE_URL", "https://built.example.test", true),
               "https://built.example.test/");

    ::setenv ("BRISOLAN_TEST_SERVICE_URL", "https://other.example.test/v2", 1);
    EXPECT_EQ (AppConstants::readHttpsSetting ("BRISOLAN_TEST_SERVICE_URL", "https://built.example.test", true),
               "https://other.example.test/v2/");

    ::setenv ("BRISOLAN_TEST_SERVICE_URL", "http://downgraded.example.test/", 1);
    EXPECT_TRUE (AppConstants::readHttpsSetting ("BRISOLAN_TEST_SERVICE_URL", "https://built.example.test", true).isEmpty());
}

TEST (AppConstants, ServiceAddressesAreHttpsOrUnset)
{
    for (const auto& address : { AppConstants::API_BASE_URL, AppConstants::MOBILE_APP_GET_URL })
        EXPECT_TRUE (address.isEmpty() || address.startsWith ("https://")) << address;

    EXPECT_TRUE (AppConstants::API_BASE_URL.isEmpty() || AppConstants::API_BASE_URL.endsWithChar ('/'));
    EXPECT_TRUE (AppConstants::AI_API_URL.isEmpty());
    EXPECT_TRUE (AppConstants::GOOGLE_OAUTH_WEB_CLIENT_ID.isEmpty());
}

// A library tab's walkthrough target is the tab prefix followed by the page identifier: each page gives a
// plain dotted identifier of its own, found only under its exact text.
TEST (LibraryPages, EachPageGivesItsOwnTabTarget)
{
    TargetRegistry registry;
    juce::Component presetsTab, profilesTab;
    const auto presetsId = LegacyDemoTargetIds::Button::libraryTabPrefix + LibraryPages::presets;
    const auto profilesId = LegacyDemoTargetIds::Button::libraryTabPrefix + LibraryPages::profiles;
    LegacyDemoRegistration::registerButton (registry, presetsId, &presetsTab, {}, "presets tab");
    LegacyDemoRegistration::registerButton (registry, profilesId, &profilesTab, {}, "profiles tab");

    for (const auto& id : { presetsId, profilesId })
    {
        EXPECT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.")) << id;
        EXPECT_FALSE (id.endsWithChar ('.')) << id;
    }

    ASSERT_EQ (registry.size(), 2u);
    EXPECT_EQ (registry.find (presetsId)->component.get(), &presetsTab);
    EXPECT_EQ (registry.find (profilesId)->component.get(), &profilesTab);
    EXPECT_EQ (registry.find (presetsId.toUpperCase()), nullptr);
}
} // namespace
