#pragma once

#include "account/OAuthBrowserFlow.h"
#include "account/SocialSignIn.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs one browser sign-in with Apple or Google at a time. A cancelled or replaced run never calls back.
class SocialSignInCoordinator
{
public:
    struct Callbacks
    {
        std::function<void (const AuthTaskDispatcher::DeviceCodeSession&)> onSessionStarted;
        std::function<void (const social::SignInResult&)> onComplete;
    };

    SocialSignInCoordinator() = default;
    ~SocialSignInCoordinator();

    void signIn (social::Provider provider, juce::Component* parent, const juce::String& deviceLabel, Callbacks callbacksToUse);
    void complete (const social::SignInResult& result);
    void cancel();

    // No native re-authentication exists here: always answers that no credential was obtained.
    static void obtainFreshCredential (social::Provider provider, juce::Component* parent,
                                       std::function<void (bool, bool, social::NativeCredential, juce::String)> callback);

    bool isActive() const noexcept { return active; }
    OAuthBrowserFlow& getFlow() noexcept { return flow; }

private:
    Callbacks callbacks;
    OAuthBrowserFlow flow;
    juce::uint32 generation = 0;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (SocialSignInCoordinator)
};
