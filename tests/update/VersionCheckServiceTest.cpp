/*
 * Checks VersionCheckService against a scripted FakeAccountServer: what checkForUpdates returns
 * and what it leaves in the caller's record and error text. Two parameterised suites run one test
 * per entry of a list, the table in versionCases or the shared hostile texts, with the index as
 * the parameter and the entry's name as the test's name. The plain tests at the end need no
 * scripted answer: they cover a server that can't be reached, the splitting of version texts, and
 * readAnswer fed directly with parsed JSON.
 */
#include "update/VersionCheckService.h"

#include "fakes/FakeAccountServer.h"
#include "fakes/HostileJson.h"
#include "ui/locale/LocaleManager.h"

#include <gtest/gtest.h>

using brisolan::test::FakeAccountServer;

namespace
{
// Expected errors are looked up by key, so the tests hold in whichever language the LocaleManager
// has loaded.
juce::String locale (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// One scripted answer and the whole result it must lead to. The answer is a JSON value that the
// test splices into the server's script, so it must be complete JSON by itself.
struct VersionCase
{
    const char* name;
    const char* answer;
    const char* language;
    bool ok;
    juce::String error;
    const char* version;
    const char* notes;
    const char* message;
    const char* mac;
    const char* macX86;
};

const std::vector<VersionCase>& versionCases()
{
    // Built once, at the first call, so references into it stay valid and the locale texts are
    // those of that moment. In the second case "fr" is no list, so the notes come from "en"; the
    // message exists only in "de", neither the asked language nor English, so the built-in
    // sentence is expected. In the last case the "error" text wins over the version beside it,
    // which stays out of the record.
    static const std::vector<VersionCase> cases {
        { "full_answer_in_german",
          R"({"status": 200, "json": {"current_version": "1.2.0", "release_date": "2026-12-01", "force_update": true,
              "release_notes": {"en": ["A", "B"], "de": ["X", "Y"]}, "update_message": {"en": "New", "de": "Neu"},
              "download_urls": {"mac": "https://dl.example.test/a.dmg", "macx86": "https://dl.example.test/b.dmg"}}})",
          "de", true, {}, "1.2.0", "X\nY", "Neu", "https://dl.example.test/a.dmg", "https://dl.example.test/b.dmg" },
        { "notes_fall_back_to_english", R"({"status": 200, "json": {"release_notes": {"en": ["A"], "fr": "not a list"}, "update_message": {"de": "Neu"}}})",
          "fr", true, {}, "", "A", "A new version is available!", "", "" },
        { "no_usable_notes", R"({"status": 200, "json": {"release_notes": {"fr": "text"}, "download_urls": {"mac": "https://dl.example.test/m.dmg"}}})",
          "fr", true, {}, "", "", "A new version is available!", "https://dl.example.test/m.dmg", "" },
        { "service_error", R"({"status": 503, "text": "down"})", "en", false, locale ("version_check_service_error") + "503", "", "", "", "", "" },
        { "empty_body", R"({"status": 200})", "en", false, locale ("version_check_invalid_response"), "", "", "", "", "" },
        { "array", R"({"status": 200, "json": [1, 2]})", "en", false, locale ("version_check_invalid_response"), "", "", "", "", "" },
        { "server_error_text", R"({"status": 200, "json": {"error": "Maintenance", "current_version": "9.9"}})", "en", false, "Maintenance", "", "", "", "", "" },
    };
    return cases;
}

class VersionCheckAnswers : public ::testing::TestWithParam<size_t>
{
protected:
    FakeAccountServer server;
};
} // namespace

TEST_P (VersionCheckAnswers, EachAnswerFillsTheRecordOrGivesItsError)
{
    ASSERT_TRUE (server.isRunning());
    const auto& c = versionCases()[GetParam()];
    server.script (juce::String (R"({"GET /frellix/version/": )") + c.answer + "}");

    VersionCheckService::VersionInfo info;
    // Both outputs start with old content: a failed check must empty the version, and a successful
    // one must empty the error.
    info.currentVersion = "stale";
    juce::String error ("stale");
    EXPECT_EQ (VersionCheckService::checkForUpdates (info, error, c.language), c.ok);
    EXPECT_EQ (error, c.error);
    EXPECT_EQ (info.isValid, c.ok);
    EXPECT_EQ (info.currentVersion, juce::String (c.version));
    EXPECT_EQ (info.releaseNotes, juce::String (c.notes));
    EXPECT_EQ (info.updateMessage, juce::String (c.message));
    EXPECT_EQ (info.downloadUrlMac, juce::String (c.mac));
    EXPECT_EQ (info.downloadUrlMacX86, juce::String (c.macX86));
    // No case offers an address for this field, so it must stay empty even when the other two are
    // filled.
    EXPECT_TRUE (info.downloadUrlMacAuv2.isEmpty());

    const auto request = server.requestsTo ("/frellix/version/").getFirst();
    EXPECT_EQ (request["method"].toString(), "GET");
    EXPECT_EQ (FakeAccountServer::headerValue (request, "Accept"), "application/json");
    // The version check goes out without the account's credentials or the client header.
    EXPECT_TRUE (FakeAccountServer::headerValue (request, "Authorization").isEmpty());
    EXPECT_TRUE (FakeAccountServer::headerValue (request, "X-Brisolan-Client").isEmpty());
}

// Range leaves out its end, so the seven cases run as 0 to 6. The names must be unique and made of
// letters, digits and underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P (Answers, VersionCheckAnswers, ::testing::Range<size_t> (0, versionCases().size()),
                          [] (const auto& testInfo) { return std::string (versionCases()[testInfo.param].name); });

class VersionCheckHostileAnswers : public ::testing::TestWithParam<size_t>
{
protected:
    FakeAccountServer server;
};

TEST_P (VersionCheckHostileAnswers, EndInAnErrorOfTheCheck)
{
    ASSERT_TRUE (server.isRunning());
    const auto& hostile = brisolan::test::hostileJsonTexts()[GetParam()];
    server.script (R"({"GET /frellix/version/": )" + hostile.answer (200) + "}");

    VersionCheckService::VersionInfo info;
    juce::String error;
    EXPECT_FALSE (VersionCheckService::checkForUpdates (info, error, "en"));
    EXPECT_FALSE (info.isValid);
    // A hostile text may fail as an answer or already as a transfer, so either error will do; an
    // empty or different one fails the test.
    EXPECT_TRUE (error == locale ("version_check_invalid_response") || error == locale ("version_check_connection_failed")) << error;
}

INSTANTIATE_TEST_SUITE_P (Answers, VersionCheckHostileAnswers, ::testing::Range<size_t> (0, brisolan::test::hostileJsonTexts().size()),
                          [] (const auto& testInfo) { return std::string (brisolan::test::hostileJsonTexts()[testInfo.param].name); });

TEST (VersionCheckService, NoServerGivesTheConnectionError)
{
    // A loopback port where no server is expected to listen, so the connection fails without
    // depending on the network.
    ServerAddress::setBaseUrlOverride ("http://127.0.0.1:9/");
    VersionCheckService::VersionInfo info;
    juce::String error;
    EXPECT_FALSE (VersionCheckService::checkForUpdates (info, error, "en"));
    EXPECT_EQ (error, locale ("version_check_connection_failed"));
}

// Each piece between dots gives one number, read up to its first non-digit: "0-beta" gives 0. An
// empty piece or one that starts with a letter also counts as 0, but an empty text gives an empty
// list, not a single 0.
TEST (VersionCheckService, VersionTextsSplitAtDotsAsAtoiReadsThem)
{
    using V = std::vector<int>;
    EXPECT_EQ (VersionCheckService::parseVersion ("1.2.10"), (V { 1, 2, 10 }));
    EXPECT_EQ (VersionCheckService::parseVersion ("2.0-beta"), (V { 2, 0 }));
    EXPECT_EQ (VersionCheckService::parseVersion ("1..2"), (V { 1, 0, 2 }));
    EXPECT_EQ (VersionCheckService::parseVersion ("v3"), (V { 0 }));
    EXPECT_EQ (VersionCheckService::parseVersion (""), V {});
}

TEST (VersionCheckService, LinuxInstallersAndTheirDigestsAreRead)
{
    const auto answer = juce::JSON::parse (R"({"current_version": "1.1.0",
        "download_urls": {"mac": "https://dl.example.test/a.dmg", "linux": "https://dl.example.test/l.tar.xz", "linuxarm64": "https://dl.example.test/la.tar.xz"},
        "download_sha256": {"linux": "AB", "linuxarm64": "cd"}})");
    VersionCheckService::VersionInfo info;
    juce::String error;
    ASSERT_TRUE (VersionCheckService::readAnswer (answer, "en", info, error)) << error;
    EXPECT_EQ (info.downloadUrlLinux, "https://dl.example.test/l.tar.xz");
    EXPECT_EQ (info.downloadUrlLinuxArm64, "https://dl.example.test/la.tar.xz");
    // The digest is looked up by the download address, not by platform, and comes back in lower
    // case: "AB" is read as "ab".
    EXPECT_EQ (info.sha256For (info.downloadUrlLinux), "ab");
    EXPECT_EQ (info.sha256For (info.downloadUrlLinuxArm64), "cd");
}
