#include "AccountServerFixture.h"

#include "account/AppState.h"
#include "account/LoginUtilities.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"

#include <sys/stat.h>

using namespace brisolan::test;

namespace
{
juce::String base64Url (const juce::String& json)
{
    return juce::Base64::toBase64 (json.toRawUTF8(), json.getNumBytesAsUTF8()).replace ("+", "-").replace ("/", "_").replace ("=", "");
}

juce::String jwtWithExp (const juce::String& exp)
{
    return base64Url (R"({"alg":"HS256"})") + "." + base64Url (R"({"exp":)" + exp + "}") + ".sig";
}

juce::File tokenFile()
{
    return PathConstants::getPaidTokenDataFile();
}

int modeOf (const juce::File& f)
{
    struct stat info {};
    ::stat (f.getFullPathName().toRawUTF8(), &info);
    return (int) (info.st_mode & 0777);
}

void writeTokenFile (const juce::String& json)
{
    ASSERT_TRUE (TokenFile::write (tokenFile(), juce::JSON::parse (json)));
}

juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& p : o->getProperties())
            keys.add (p.name.toString());
    return keys;
}

class LoginUtilitiesTest : public AccountServerFixture
{
public:
    void SetUp() override
    {
        AccountServerFixture::SetUp();
        tokenFile().deleteFile();
        TempSession::setToken ({});
        AppState::getInstance().exchangeLoggedIn (false);
        pool().getEvents().addListener (this, [this] (AuthEvent e, juce::var payload)
        {
            if (e == AuthEvent::LoggedInStateChanged)
                loginEvents.add ((bool) payload["isLoggedIn"]);
        });
    }

    void TearDown() override { pumpMessages(); }

    // Signs in through the fake server and stores the answer as the overlay does.
    void signIn (LoginUtilities& session)
    {
        Completion<bool, juce::String> done;
        session.login ("ada@example.test", "pw", done.callback());
        ASSERT_TRUE (done.pumpUntilDone());
        ASSERT_TRUE (session.storeSignIn (done.get<1>()));
    }

    juce::Array<bool> loginEvents;
};
} // namespace

//==============================================================================
TEST_F (LoginUtilitiesTest, TokenFileIsPrivateCrlfJsonWithTheMembersInOrder)
{
    LoginUtilities session;
    signIn (session);

    const auto file = tokenFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (modeOf (file), 0600);
    EXPECT_EQ (modeOf (file.getParentDirectory()), 0700);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "no temporary file left behind";

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto text = bytes.toString();
    EXPECT_NE ((juce::uint8) bytes[0], 0xef) << "no byte-order mark";
    EXPECT_TRUE (text.startsWith ("{\r\n"));
    EXPECT_TRUE (text.endsWith ("}\r\n"));
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends in CR LF";

    const auto data = juce::JSON::parse (text);
    // No "autoSyncEnabled" (the replaced file had none) and no "termsAccepted" (never given).
    EXPECT_EQ (keysOf (data).joinIntoString (","),
               "token,refreshToken,expirationTime,refreshTokenExpirationTime,userFullName,userEmailAddress,"
               "cloudSyncMode,onboardingCompleted,walkthroughCompleted");
    EXPECT_EQ (data["token"].toString(), session.accessToken);
    EXPECT_EQ (data["refreshToken"].toString(), session.refreshTokenText);
    EXPECT_EQ ((juce::int64) data["expirationTime"], session.accessTokenExpiry);
    EXPECT_TRUE (data["expirationTime"].isInt64() || data["expirationTime"].isInt());
}

TEST_F (LoginUtilitiesTest, SaveKeepsOnlyTheFlagsTheReplacedFileHeld)
{
    writeTokenFile (R"({"autoSyncEnabled": false, "termsAccepted": true, "cloudSyncMode": false})");
    LoginUtilities session;
    EXPECT_FALSE (session.loadTokenData());
    session.accessToken = "opaque";
    session.autoSyncEnabled = false;
    constexpr juce::int64 savedAt = 1'900'000'000'000;
    session.setClock ([] { return savedAt; });
    session.saveTokenData ("Ada", "ada@example.test");

    const auto data = TokenFile::read (tokenFile());
    EXPECT_EQ (keysOf (data).joinIntoString (","),
               "token,refreshToken,expirationTime,refreshTokenExpirationTime,userFullName,userEmailAddress,"
               "cloudSyncMode,autoSyncEnabled,onboardingCompleted,termsAccepted,walkthroughCompleted");
    EXPECT_FALSE ((bool) data["autoSyncEnabled"]);
    EXPECT_TRUE ((bool) data["termsAccepted"]);
    // An opaque token lives its lifetime from the save, on the session's clock.
    EXPECT_EQ ((juce::int64) data["expirationTime"], savedAt + LoginUtilities::opaqueAccessTokenLifetimeMs);
}

TEST_F (LoginUtilitiesTest, LoadingNeverWritesAConsentThatWasNotGiven)
{
    LoginUtilities noFile;
    noFile.termsAccepted = false;
    EXPECT_FALSE (noFile.loadTokenData());
    EXPECT_TRUE (noFile.termsAccepted);
    EXPECT_FALSE (tokenFile().exists()) << "no file is created";

    writeTokenFile (R"({"cloudSyncMode": false})");
    const auto before = tokenFile().loadFileAsString();
    LoginUtilities session;
    EXPECT_FALSE (session.loadTokenData());
    EXPECT_FALSE (session.cloudSyncMode);
    EXPECT_TRUE (session.autoSyncEnabled);
    EXPECT_TRUE (session.termsAccepted);
    EXPECT_EQ (tokenFile().loadFileAsString(), before);
}

TEST_F (LoginUtilitiesTest, AnUnexpiredAccessTokenLogsInAndValidatesOnlyInCloudMode)
{
    const auto inAnHour = juce::String (juce::Time::currentTimeMillis() + 3600 * 1000);
    for (const bool cloud : { true, false })
    {
        SCOPED_TRACE (cloud ? "cloud" : "local");
        server.reset();
        writeTokenFile (R"({"token": "acc-1", "refreshToken": "ref-1", "expirationTime": )" + inAnHour
                        + R"(, "refreshTokenExpirationTime": 1, "cloudSyncMode": )" + (cloud ? "true" : "false") + "}");
        LoginUtilities session;
        EXPECT_TRUE (session.loadTokenData());
        EXPECT_TRUE (AppState::getInstance().isLoggedIn());
        EXPECT_EQ (session.isRefreshTimerRunning(), cloud);
        if (cloud)
        {
            EXPECT_TRUE (pumpUntil ([&] { return server.requestsTo ("/api/v1/profile/").size() == 1; }));
        }
        else
        {
            // A validation would have been queued while loading, before this later request.
            ASSERT_TRUE (laterAnswerArrives ([] (auto cb) { pool().refreshToken ("witness", cb); })) << "the later request never came back";
        }
        pumpMessages();
        EXPECT_EQ (server.requestsTo ("/api/v1/profile/").size(), cloud ? 1 : 0);
    }
}

TEST_F (LoginUtilitiesTest, ExpiredAccessWithALiveRefreshTokenIsUsableButNotLoggedIn)
{
    const auto refresh = jwtWithExp (juce::String (juce::Time::currentTimeMillis() / 1000 + 3600));
    writeTokenFile (R"({"token": "acc-1", "refreshToken": ")" + refresh + R"(", "expirationTime": 1, "refreshTokenExpirationTime": 5})");
    LoginUtilities session;
    EXPECT_TRUE (session.loadTokenData());
    EXPECT_FALSE (AppState::getInstance().isLoggedIn());
    juce::Time fromJwt;
    ASSERT_TRUE (LoginUtilities::readJwtExpiry (refresh, fromJwt));
    EXPECT_EQ (session.refreshTokenExpiry, fromJwt.toMilliseconds()) << "the token's own claim wins over the stored time";
}

TEST (LoginUtilitiesJwt, ExpiryClaimIsReadOnlyFromAThreePartTokenWithAPositiveExp)
{
    juce::Time t;
    EXPECT_FALSE (LoginUtilities::readJwtExpiry ("a.b", t));
    EXPECT_FALSE (LoginUtilities::readJwtExpiry ("a.b.c.d", t));
    EXPECT_FALSE (LoginUtilities::readJwtExpiry (jwtWithExp ("0"), t));
    EXPECT_FALSE (LoginUtilities::readJwtExpiry ("x." + base64Url ("[1]") + ".y", t));
    ASSERT_TRUE (LoginUtilities::readJwtExpiry (jwtWithExp ("1700000000.9"), t));
    EXPECT_EQ (t.toMilliseconds(), 1700000000000);
}

//==============================================================================
TEST_F (LoginUtilitiesTest, SignInSavesBeforeTheProfileAndAgainWhenItArrives)
{
    server.script (R"({"GET /api/v1/profile/": [{"status": 500, "text": "down"}, {"status": 200, "json": {"email": "ada@example.test", "full_name": "Ada Tester"}}]})");

    Completion<bool, juce::String> created;
    LoginUtilities session;
    session.signup ("ada@example.test", "pw", "Ada Tester", created.callback());
    ASSERT_TRUE (created.pumpUntilDone());
    ASSERT_TRUE (created.get<0>());
    ASSERT_TRUE (session.storeSignIn (created.get<1>()));
    EXPECT_EQ (TempSession::getToken(), session.accessToken);
    EXPECT_TRUE (AppState::getInstance().isLoggedIn());
    EXPECT_EQ (TokenFile::read (tokenFile())["token"].toString(), session.accessToken) << "saved before the profile is asked for";

    Completion<bool> firstFetch;
    session.fetchProfileAndPersist (firstFetch.callback());
    ASSERT_TRUE (firstFetch.pumpUntilDone());
    EXPECT_FALSE (firstFetch.get<0>());
    EXPECT_EQ (TokenFile::read (tokenFile())["token"].toString(), session.accessToken) << "a failed profile fetch loses no login";

    Completion<bool> secondFetch;
    session.fetchProfileAndPersist (secondFetch.callback());
    ASSERT_TRUE (secondFetch.pumpUntilDone());
    const auto data = TokenFile::read (tokenFile());
    EXPECT_EQ (data["userFullName"].toString(), "Ada Tester");
    EXPECT_EQ (data["userEmailAddress"].toString(), "ada@example.test");
}

TEST_F (LoginUtilitiesTest, ANewTokenNeverCarriesThePreviousUsersIdentity)
{
    LoginUtilities session;
    signIn (session);
    Completion<bool> fetched;
    session.fetchProfileAndPersist (fetched.callback());
    ASSERT_TRUE (fetched.pumpUntilDone());
    ASSERT_EQ (session.userFullName, "Ada Tester");

    // The same token stored again (a sign-in finished twice) keeps the identity it has.
    ASSERT_TRUE (session.storeSignIn (R"({"token":")" + session.accessToken + R"(","refresh_token":"r1"})"));
    EXPECT_EQ (TokenFile::read (tokenFile())["userFullName"].toString(), "Ada Tester");

    // Another login, whose profile cannot be read: the file names nobody rather than the previous user.
    server.script (R"({"GET /api/v1/profile/": {"status": 500, "text": "down"}})");
    ASSERT_TRUE (session.storeSignIn (R"({"token":"other-user","refresh_token":"r2"})"));
    Completion<bool> failed;
    session.fetchProfileAndPersist (failed.callback());
    ASSERT_TRUE (failed.pumpUntilDone());
    const auto data = TokenFile::read (tokenFile());
    EXPECT_EQ (data["token"].toString(), "other-user");
    EXPECT_EQ (data["userFullName"].toString(), "");
    EXPECT_EQ (data["userEmailAddress"].toString(), "");
    EXPECT_TRUE (session.userFullName.isEmpty());
    EXPECT_TRUE (session.userEmailAddress.isEmpty());
}

TEST_F (LoginUtilitiesTest, AnAnswerWithoutATokenIsNoSignIn)
{
    LoginUtilities session;
    EXPECT_FALSE (session.storeSignIn (R"({"token":"","refresh_token":"r"})"));
    EXPECT_FALSE (session.storeSignIn ("not json at all"));
    session.setLoggedInState (true);
    EXPECT_FALSE (AppState::getInstance().isLoggedIn());
    EXPECT_FALSE (tokenFile().exists());
}

TEST_F (LoginUtilitiesTest, AWrongPasswordLogsOutWithTheAnswerText)
{
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 401, "json": {"detail": "No active account found"}}})");
    LoginUtilities session;
    Completion<bool, juce::String> done;
    session.login ("ada@example.test", "wrong", done.callback());
    ASSERT_TRUE (done.pumpUntilDone());
    EXPECT_FALSE (done.get<0>());
    EXPECT_EQ (done.get<1>(), "No active account found");
    pumpMessages();
    EXPECT_EQ (loginEvents, juce::Array<bool> { false });
}

TEST_F (LoginUtilitiesTest, LoggedInStateFromAWorkerThreadWaitsForTheMessageThread)
{
    LoginUtilities session;
    signIn (session);
    pumpMessages();
    loginEvents.clear();

    std::thread worker ([&session] { session.setLoggedInState (false); });
    worker.join();
    EXPECT_TRUE (AppState::getInstance().isLoggedIn());
    pumpMessages();
    EXPECT_FALSE (AppState::getInstance().isLoggedIn());
    EXPECT_TRUE (TempSession::getToken().isEmpty());
    EXPECT_FALSE (session.isRefreshTimerRunning());
    EXPECT_EQ (loginEvents, juce::Array<bool> { false });
}

//==============================================================================
TEST_F (LoginUtilitiesTest, RefreshRunsFromTheTickOnceTheTokenIsWithinOnePeriodAndTheMargin)
{
    LoginUtilities session;
    signIn (session);
    const auto oldAccess = session.accessToken;
    const auto expiry = session.accessTokenExpiry;
    juce::int64 clock = expiry - 421000;
    session.setClock ([&clock] { return clock; });

    session.timerCallback();
    EXPECT_FALSE (session.refreshPending) << "421 s left: not yet";

    clock = expiry - 420000;
    session.timerCallback();
    EXPECT_TRUE (session.refreshPending);
    session.timerCallback(); // a tick while one is outstanding starts nothing
    ASSERT_TRUE (pumpUntil ([&] { return ! session.refreshPending; })) << "the refresh never ended";

    EXPECT_EQ (server.requestsTo ("/api/v1/authentication/auth/refresh/").size(), 1);
    EXPECT_NE (session.accessToken, oldAccess);
    EXPECT_EQ (TempSession::getToken(), session.accessToken) << "the refreshed token is published";
    EXPECT_EQ (TokenFile::read (tokenFile())["token"].toString(), session.accessToken);
    EXPECT_TRUE (AppState::getInstance().isLoggedIn());

    clock = session.refreshTokenExpiry;
    session.timerCallback();
    EXPECT_FALSE (AppState::getInstance().isLoggedIn()) << "an expired refresh token ends the session";
    EXPECT_EQ (TokenFile::read (tokenFile())["token"].toString(), session.accessToken) << "the file stays";
}

TEST_F (LoginUtilitiesTest, ARefreshNeverUndoesASignOutMadeByAnotherInstance)
{
    LoginUtilities session;
    signIn (session);
    writeTokenFile (R"({"cloudSyncMode": true})"); // the other instance signed out
    const auto signedOut = tokenFile().loadFileAsString();

    Completion<bool, juce::String> done;
    session.refreshToken (done.callback());
    ASSERT_TRUE (done.pumpUntilDone());
    EXPECT_FALSE (done.get<0>());
    EXPECT_EQ (tokenFile().loadFileAsString(), signedOut);
    EXPECT_FALSE (AppState::getInstance().isLoggedIn());
    EXPECT_TRUE (TempSession::getToken().isEmpty());
}

TEST_F (LoginUtilitiesTest, ARefreshTakesTheNewerLoginAnotherInstanceSaved)
{
    LoginUtilities session;
    signIn (session);
    LoginUtilities other;
    signIn (other); // the other instance signed in again and saved its own pair

    Completion<bool, juce::String> done;
    session.refreshToken (done.callback());
    ASSERT_TRUE (done.pumpUntilDone());
    EXPECT_EQ (session.refreshTokenText, other.refreshTokenText);
    EXPECT_EQ (TokenFile::read (tokenFile())["refreshToken"].toString(), other.refreshTokenText);
}

TEST_F (LoginUtilitiesTest, ValidationWhileTheServerIsDownOrFailingKeepsTheSession)
{
    LoginUtilities session;
    signIn (session);
    const auto token = session.accessToken;

    server.script (R"({"GET /api/v1/profile/": {"status": 503, "text": "Service Unavailable"}})");
    Completion<bool> failing;
    session.validateToken (failing.callback());
    ASSERT_TRUE (failing.pumpUntilDone());
    EXPECT_TRUE (failing.get<0>());

    ServerAddress::setBaseUrlOverride ("http://127.0.0.1:9/");
    Completion<bool> down;
    session.validateToken (down.callback());
    ASSERT_TRUE (down.pumpUntilDone());
    ServerAddress::setBaseUrlOverride (server.baseUrl());
    EXPECT_TRUE (down.get<0>());

    EXPECT_TRUE (AppState::getInstance().isLoggedIn());
    EXPECT_EQ (TempSession::getToken(), token);
    EXPECT_EQ (session.accessToken, token);
}

TEST_F (LoginUtilitiesTest, A401IsAnsweredWithOneRefreshBeforeTheSessionIsGivenUp)
{
    LoginUtilities session;
    signIn (session);
    const auto before = session.accessToken;

    server.script (R"({"GET /api/v1/profile/": {"status": 401, "json": {"detail": "expired", "code": "token_not_valid"}}})");
    Completion<bool> rescued;
    session.validateToken (rescued.callback());
    ASSERT_TRUE (rescued.pumpUntilDone());
    EXPECT_TRUE (rescued.get<0>());
    EXPECT_TRUE (AppState::getInstance().isLoggedIn());
    EXPECT_NE (session.accessToken, before);
    EXPECT_EQ (server.requestsTo ("/api/v1/authentication/auth/refresh/").size(), 1);

    server.script (R"({"POST /api/v1/authentication/auth/refresh/": {"status": 401, "json": {"detail": "Token is blacklisted"}}})");
    Completion<bool> lost;
    session.validateToken (lost.callback());
    ASSERT_TRUE (lost.pumpUntilDone());
    EXPECT_FALSE (lost.get<0>());
    EXPECT_FALSE (AppState::getInstance().isLoggedIn());
    EXPECT_EQ (server.requestsTo ("/api/v1/authentication/auth/refresh/").size(), 2) << "one refresh per rejection";
}

TEST_F (LoginUtilitiesTest, A403LogsOutWithoutARefresh)
{
    LoginUtilities session;
    signIn (session);
    server.script (R"({"GET /api/v1/profile/": {"status": 403, "json": {"detail": "Account disabled"}}})");
    Completion<bool> done;
    session.validateToken (done.callback());
    ASSERT_TRUE (done.pumpUntilDone());
    EXPECT_FALSE (done.get<0>());
    EXPECT_FALSE (AppState::getInstance().isLoggedIn());
    EXPECT_TRUE (server.requestsTo ("/api/v1/authentication/auth/refresh/").isEmpty());
}

TEST_F (LoginUtilitiesTest, AnExpiredAccessTokenIsNotSentForValidation)
{
    LoginUtilities session;
    session.accessToken = "acc";
    session.accessTokenExpiry = session.now() - 1;
    Completion<bool> done;
    session.validateToken (done.callback());
    ASSERT_TRUE (done.pumpUntilDone());
    EXPECT_FALSE (done.get<0>());
    EXPECT_TRUE (server.requestsTo ("/api/v1/profile/").isEmpty());
}

TEST_F (LoginUtilitiesTest, ASessionDestroyedBeforeItsRefreshAnswerHearsNothingAndWritesNothing)
{
    server.script (R"({"POST /api/v1/authentication/auth/refresh/": {"status": 200, "delay_ms": 300, "json": {"token": "new", "refresh_token": "r2"}}})");
    auto called = std::make_shared<bool> (false);
    {
        LoginUtilities session;
        session.refreshTokenText = "r1";
        session.refreshToken ([called] (bool, juce::String) { *called = true; });
    }
    ASSERT_TRUE (pumpUntil ([this] { return server.requestsTo ("/api/v1/authentication/auth/refresh/").size() == 1; }))
        << "the refresh never reached the server";
    ASSERT_TRUE (laterAnswerArrives ([] (auto cb) { pool().refreshToken ("r1", cb); })) << "the later refresh never came back";
    EXPECT_FALSE (*called);
    EXPECT_FALSE (tokenFile().exists());
}

TEST_F (LoginUtilitiesTest, ARefreshWithNoFileYetSavesTheSession)
{
    LoginUtilities session;
    session.refreshTokenText = "ref-0";
    Completion<bool, juce::String> done;
    session.refreshToken (done.callback());
    ASSERT_TRUE (done.pumpUntilDone());
    EXPECT_TRUE (done.get<0>());
    EXPECT_EQ (done.get<1>(), session.accessToken);
    EXPECT_EQ (TokenFile::read (tokenFile())["token"].toString(), session.accessToken);
    EXPECT_EQ (modeOf (tokenFile()), 0600);
}
