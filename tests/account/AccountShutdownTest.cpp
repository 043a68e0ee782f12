#include "AccountServerFixture.h"

#include "account/AccountRequests.h"
#include "account/LoginUtilities.h"
#include "account/MarketingConsentService.h"
#include "account/TempSession.h"
#include "account/OAuthBrowserFlow.h"
#include "platform/ExternalOpener.h"
#include "support/ScopedRestore.h"

using namespace brisolan::test;

namespace
{
// Every account route answers only after a minute, so the requests are still in flight when everything
// is torn down, and a teardown that waited for them would take a minute.
const char* const slowServer = R"({
    "POST /api/v1/authentication/auth/login/": {"delay_ms": 60000, "json": {"token": "a", "refresh_token": "r"}},
    "POST /api/v1/authentication/auth/refresh/": {"delay_ms": 60000, "json": {"token": "a", "refresh_token": "r"}},
    "GET /api/v1/profile/": {"delay_ms": 60000, "json": {"email": "e"}},
    "POST /api/v1/authentication/oauth/device/code/": {"delay_ms": 60000, "json": {"device_code": "d"}},
    "POST /api/v1/authentication/two-factor-authentication/login-send-code/": {"delay_ms": 60000, "json": {}}})";
} // namespace

TEST_F (AccountServerFixture, DestroyingEverythingWithRequestsInFlightIsQuickAndCallsNothing)
{
    server.script (slowServer);
    ExternalOpener::setLauncher ([] (const juce::StringArray&) { return true; });
    const ScopedRestore launcherBack ([] { ExternalOpener::setLauncher ({}); });
    TaskManager::addRef();

    auto calls = std::make_shared<std::atomic<int>> (0);
    auto count = [calls] (auto&&...) { ++*calls; };

    auto session = std::make_unique<LoginUtilities>();
    session->accessToken = "acc";
    session->accessTokenExpiry = session->now() + 60000;
    session->refreshTokenText = "ref";
    auto flow = std::make_unique<OAuthBrowserFlow>();

    session->login ("ada@example.test", "pw", count);
    session->refreshToken (count);
    session->validateToken (count);
    flow->start (social::Provider::Google, "label", { count, count }, OAuthBrowserFlow::Presentation::Browser);
    pool().getProfile ("acc", count);
    pool().requestLoginTwoFactorCode ("ada@example.test", count);

    // Both worker threads are inside a request; the other tasks wait in the pool.
    ASSERT_TRUE (pumpUntil ([this] { return server.requests().size() >= 2; })) << "both pool threads inside a request";

    const auto started = juce::Time::getMillisecondCounterHiRes();
    flow.reset();
    session.reset();
    TaskManager::release();
    const auto tookMs = juce::Time::getMillisecondCounterHiRes() - started;

    // A safety net on real requests, below their own 15 s deadline: a request waited out until its time-out fails here.
    EXPECT_LT (tookMs, 10000.0) << "the running requests are aborted, not waited out";
    EXPECT_EQ (server.requests().size(), 2) << "waiting tasks never start";
    pumpMessages(); // the release joined every job: whatever they posted is queued by now
    EXPECT_EQ (calls->load(), 0);

    // The next reference builds fresh pools that work.
    TaskManager::addRef();
    server.reset();
    const auto [ok, text] = answerOf ([] (auto cb) { pool().refreshToken ("r", cb); });
    EXPECT_TRUE (ok);
    TaskManager::release();
}

TEST_F (AccountServerFixture, ATaskOutlivingItsPoolNeverTouchesFreedState)
{
    server.script (slowServer);
    auto dispatcher = std::make_unique<AuthTaskDispatcher>();
    auto& events = dispatcher->getEvents();
    auto heard = std::make_shared<std::atomic<int>> (0);
    events.addListener (heard.get(), [heard] (AuthEvent, juce::var) { ++*heard; });

    dispatcher->login ("ada@example.test", "pw", [] (bool, juce::String) {});
    dispatcher->verifyLoginTwoFactorCode ("ada@example.test", "1", [] (bool, juce::String) {});
    ASSERT_TRUE (pumpUntil ([this] { return server.requests().size() >= 2; })) << "both requests in flight";

    dispatcher.reset(); // aborts both requests and joins their tasks, which return without touching the dispatcher
    pumpMessages();
    EXPECT_EQ (heard->load(), 0);
}

TEST (AccountShutdown, EventsReachListenersOnTheMessageThreadOnly)
{
    AuthTaskDispatcher dispatcher;
    auto onMessageThread = std::make_shared<juce::Array<bool>>();
    dispatcher.getEvents().addListener (onMessageThread.get(), [onMessageThread] (AuthEvent e, juce::var payload)
    {
        if (e == AuthEvent::LoginFailed && payload["errorMessage"] == "x")
            onMessageThread->add (juce::MessageManager::getInstance()->isThisTheMessageThread());
    });

    auto* object = new juce::DynamicObject();
    object->setProperty ("errorMessage", "x");
    const juce::var payload (object);
    std::thread worker ([&] { dispatcher.getEvents().dispatchEvent (AuthEvent::LoginFailed, payload); });
    worker.join();
    EXPECT_TRUE (onMessageThread->isEmpty()) << "not on the worker thread";
    pumpMessages();
    EXPECT_EQ (*onMessageThread, juce::Array<bool> { true });

    dispatcher.getEvents().removeListener (onMessageThread.get());
    dispatcher.dispatchEvent (AuthEvent::LoginFailed, payload);
    pumpMessages();
    EXPECT_EQ (onMessageThread->size(), 1);
}

namespace
{
int threadsOfThisProcess()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}
} // namespace

TEST_F (AccountServerFixture, AccountCardJobsInFlightAreAbortedAndJoinedByTheLastRelease)
{
    server.script (R"({
        "GET /api/v1/profile/": {"delay_ms": 60000, "json": {"email": "e"}},
        "DELETE /api/v1/profile/": {"delay_ms": 60000, "status": 204}})");
    TempSession::setToken ("acc-slow");
    const ScopedRestore tokenBack ([] { TempSession::setToken ({}); });
    const auto before = threadsOfThisProcess(); // the fixture left the pools shut down

    TaskManager::addRef();
    auto calls = std::make_shared<std::atomic<int>> (0);
    MarketingConsentService::updateConsentAsync (true, "desktop_app", [calls] (bool, const auto&) { ++*calls; });
    AccountRequests::deleteAccountAsync ([calls] (bool, const juce::String&) { ++*calls; });
    AccountRequests::readProfileAsync ([calls] (bool, const auto&) { ++*calls; });
    ASSERT_TRUE (pumpUntil ([this] { return server.requests().size() >= 2; })) << "both pool threads inside a request";

    const auto started = juce::Time::getMillisecondCounterHiRes();
    TaskManager::release();
    // A safety net on real requests that would hang for a minute: far above any abort, below their deadline.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 10000.0) << "aborted, not waited out (the deadline is 15 s)";

    // Joined: no thread of these jobs is left to wake up in code that may be unloaded by now.
    EXPECT_TRUE (pumpUntil ([before] { return threadsOfThisProcess() <= before; }))
        << threadsOfThisProcess() << " threads, " << before << " before";
    bool drained = false;
    juce::MessageManager::callAsync ([&drained] { drained = true; });
    ASSERT_TRUE (pumpUntil ([&drained] { return drained; })) << "the message queue never drained";
    EXPECT_EQ (calls->load(), 0) << "an aborted job calls nobody back";
    EXPECT_EQ (server.requests().size(), 2) << "the waiting job never started";
}
