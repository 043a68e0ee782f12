#pragma once

#include "account/AuthTaskDispatcher.h"
#include "account/SocialSignIn.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// One sign-in through the device-authorisation grant: asks the account server for a device code, lets
// the user approve it in the browser (or leaves the address to its owner's QR view), polls until the
// server approves, refuses or lets it expire, and delivers exactly one result. Message thread only.
class OAuthBrowserFlow : private juce::Timer
{
public:
    struct Callbacks
    {
        std::function<void (const AuthTaskDispatcher::DeviceCodeSession&)> onSessionStarted;
        std::function<void (const social::SignInResult&)> onComplete;
    };

    enum class Presentation : juce::int32
    {
        Browser = 0,
        QrCode = 1
    };

    OAuthBrowserFlow();
    ~OAuthBrowserFlow() override;

    void start (social::Provider provider, const juce::String& deviceLabel, Callbacks callbacks, Presentation presentation);
    void cancel();

    // The poll tick.
    void timerCallback() override;

    static juce::String deviceLabelForThisBuild (const juce::String& appName);

    // The wall clock in milliseconds since the epoch; tests replace it.
    void setClock (std::function<juce::int64()> clockToUse) { clock = std::move (clockToUse); }

    bool isActive() const noexcept { return active; }
    bool isPollInFlight() const noexcept { return pollInFlight; }
    int getPollIntervalMs() const noexcept { return pollIntervalMs; }
    bool isPolling() const { return isTimerRunning(); }

private:
    void handleSessionAnswer (bool ok, const AuthTaskDispatcher::DeviceCodeSession& started, const juce::String& error);
    void handlePollAnswer (const AuthTaskDispatcher::SocialAuthResult& answer);
    void finish (social::Outcome outcome, const juce::String& errorCode, const juce::String& errorMessage);
    void deliver (const social::SignInResult& result);
    void resetSession();

    std::shared_ptr<int> aliveToken = std::make_shared<int> (0);
    std::function<void (const AuthTaskDispatcher::DeviceCodeSession&)> onSessionStarted;
    std::function<void (const social::SignInResult&)> onComplete;
    AuthTaskDispatcher::DeviceCodeSession session;
    social::Provider provider = social::Provider::Google;
    juce::int64 deadlineMs = 0;
    int pollIntervalMs = 5000;
    juce::uint32 generation = 0;
    bool active = false;
    bool pollInFlight = false;
    bool qrPresentation = false;
    std::function<juce::int64()> clock;

    JUCE_DECLARE_NON_COPYABLE (OAuthBrowserFlow)
};
