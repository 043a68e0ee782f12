/*
 * Runs one browser sign-in at a time: start asks the account pool for a device code, the answer
 * arms the timer, and ticks poll until an answer or the deadline ends the run. Pool answers are
 * passed to the message thread and dropped there unless the object still lives, the generation is
 * unchanged and the run is active. Results leave through deliver, which clears the state before
 * calling out; cancel ends a run without calling back.
 */
#include "account/OAuthBrowserFlow.h"

#include "account/ClientKind.h"
#include "account/TaskManager.h"
#include "platform/ExternalOpener.h"
#include "platform/pacing/MessageThreadCall.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace social
{
juce::String providerName (Provider provider)
{
    return provider == Provider::Apple ? "apple" : "google";
}
} // namespace social

OAuthBrowserFlow::OAuthBrowserFlow() : clock ([] { return juce::Time::currentTimeMillis(); }) {}

OAuthBrowserFlow::~OAuthBrowserFlow()
{
    cancel();
    // Answers still queued for the message thread hold a weak reference to this token, so once it
    // is gone they return before touching the object.
    aliveToken.reset();
}

void OAuthBrowserFlow::resetSession()
{
    session = AuthTaskDispatcher::DeviceCodeSession();
}

void OAuthBrowserFlow::start (social::Provider providerToUse, const juce::String& deviceLabel, Callbacks callbacks, Presentation presentation)
{
    // Ends any earlier run silently and moves the generation on, so its late answers fail the
    // comparison with the number captured below.
    cancel();
    const auto runGeneration = ++generation;

    active = true;
    provider = providerToUse;
    qrPresentation = presentation == Presentation::QrCode;
    onSessionStarted = std::move (callbacks.onSessionStarted);
    onComplete = std::move (callbacks.onComplete);

    // With a QR code the approval may come through either provider, so the hint is left open and
    // handlePollAnswer reads which one was used.
    const auto hint = qrPresentation ? juce::String ("any") : social::providerName (provider);
    std::weak_ptr<int> alive = aliveToken;
    auto* self = this;

    TaskManager::getInstance().auth()->startDeviceCode (hint, clientKind(), deviceLabel,
        [alive, self, runGeneration] (bool ok, AuthTaskDispatcher::DeviceCodeSession started, juce::String error)
        {
            MessageThreadCall::later ([alive, self, runGeneration, ok, started, error]
            {
                // The token is tested first because self may dangle once it has expired.
                if (alive.expired() || runGeneration != self->generation || ! self->active)
                    return;
                self->handleSessionAnswer (ok, started, error);
            });
        });
}

void OAuthBrowserFlow::handleSessionAnswer (bool ok, const AuthTaskDispatcher::DeviceCodeSession& started, const juce::String& error)
{
    if (! ok)
    {
        finish (social::Outcome::Failed, "device_code_failed", error.isNotEmpty() ? error : juce::String ("Could not start browser sign-in."));
        return;
    }

    session = started;
    // At least one second: an interval of 0 gives 1000 ms, 5 gives 5000 ms.
    pollIntervalMs = juce::jmax (1000, session.intervalSeconds * 1000);
    // The cast comes before the multiplication so that a long lifetime is computed in 64 bits.
    deadlineMs = clock() + (juce::int64) session.expiresInSeconds * 1000;

    if (! qrPresentation)
        ExternalOpener::open (session.verificationUriComplete.isNotEmpty() ? session.verificationUriComplete : session.verificationUri);

    if (onSessionStarted)
        onSessionStarted (session);
    startTimer (pollIntervalMs);
}

void OAuthBrowserFlow::timerCallback()
{
    if (! active || session.deviceCode.isEmpty())
        return;

    // Tested before the in-flight check, so a poll that hangs cannot hold back the time-out.
    if (clock() > deadlineMs)
    {
        finish (social::Outcome::TimedOut, "expired_token", "Browser sign-in timed out.");
        return;
    }

    // The timer keeps ticking during a slow request; those ticks are skipped, so polls never
    // overlap.
    if (pollInFlight)
        return;

    pollInFlight = true;
    std::weak_ptr<int> alive = aliveToken;
    auto* self = this;
    const auto runGeneration = generation;
    TaskManager::getInstance().auth()->pollDeviceToken (session.deviceCode, [alive, self, runGeneration] (AuthTaskDispatcher::SocialAuthResult answer)
    {
        MessageThreadCall::later ([alive, self, runGeneration, answer]
        {
            if (alive.expired() || runGeneration != self->generation || ! self->active)
                return;
            self->handlePollAnswer (answer);
        });
    });
}

void OAuthBrowserFlow::handlePollAnswer (const AuthTaskDispatcher::SocialAuthResult& answer)
{
    // Cleared before the code is examined, since the pending answers return early and the next
    // tick must be free to poll.
    pollInFlight = false;

    if (answer.success)
    {
        social::SignInResult result;
        result.outcome = social::Outcome::Success;
        result.accessToken = answer.accessToken;
        result.refreshToken = answer.refreshToken;
        result.twoFactorContactType = answer.twoFactorContactType;
        result.email = answer.email;
        result.approvedVia = answer.approvedVia;
        // The provider that approved wins over the one asked for; any other text falls back to the
        // latter.
        result.provider = answer.approvedVia == "apple" ? social::Provider::Apple
                        : answer.approvedVia == "google" ? social::Provider::Google
                                                         : provider;
        deliver (result);
        return;
    }

    // The timer is left running, so a lost connection is simply retried at the next tick until the
    // deadline.
    const auto& code = answer.errorCode;
    if (code == "authorization_pending" || code == "network_error")
        return;

    if (code == "slow_down")
    {
        // Each request to slow down adds at least five seconds: from 5000 ms, no stated interval
        // gives 10000 ms and a stated 12 gives 12000 ms.
        const auto requested = answer.json.getDynamicObject() != nullptr ? (int) answer.json.getProperty ("interval", 0) : 0;
        pollIntervalMs = juce::jmax (requested * 1000, pollIntervalMs + 5000);
        startTimer (pollIntervalMs);
        return;
    }

    if (code == "expired_token")
        finish (social::Outcome::TimedOut, "expired_token", "Browser sign-in timed out.");
    else if (code == "access_denied")
        finish (social::Outcome::Cancelled, "access_denied", {});
    else
        finish (social::Outcome::Failed, code.isNotEmpty() ? code : juce::String ("device_poll_failed"),
                answer.errorMessage.isNotEmpty() ? answer.errorMessage : juce::String ("Browser sign-in failed."));
}

void OAuthBrowserFlow::finish (social::Outcome outcome, const juce::String& errorCode, const juce::String& errorMessage)
{
    social::SignInResult result;
    result.outcome = outcome;
    result.provider = provider;
    result.errorCode = errorCode;
    result.errorMessage = errorMessage;
    deliver (result);
}

void OAuthBrowserFlow::deliver (const social::SignInResult& result)
{
    stopTimer();
    active = false;
    pollInFlight = false;
    resetSession();

    // Held in a local so that a callback which restarts or cancels the flow does not destroy the
    // function while it runs.
    auto complete = std::move (onComplete);
    onComplete = nullptr;
    onSessionStarted = nullptr;

    // The flow may be started again or destroyed by the callback; nothing of it is touched afterwards.
    if (complete)
        complete (result);
}

void OAuthBrowserFlow::cancel()
{
    stopTimer();
    active = false;
    pollInFlight = false;
    ++generation;
    resetSession();
    onSessionStarted = nullptr;
    onComplete = nullptr;
}

juce::String OAuthBrowserFlow::deviceLabelForThisBuild (const juce::String& appName)
{
    const auto computer = juce::SystemStats::getComputerName().trim();
    auto label = appName;

    if (clientKind() == "au")
    {
        const auto host = juce::String (juce::PluginHostType().getHostDescription());
        if (host.isNotEmpty() && host != "Unknown")
            label << " in " << host;
    }

    if (computer.isNotEmpty())
        label << " on " << computer;

    // The computer name comes last, so an overlong label loses its end first.
    return label.substring (0, 100);
}
