/*
 * Starts a browser sign-in and passes on its events only while that run is the current one. cancel
 * raises the generation number, and the callbacks given to the flow compare it with the number
 * they captured before they reach the owner.
 */
#include "ui/account/SocialSignInCoordinator.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/account/AccountDialogText.h"

SocialSignInCoordinator::~SocialSignInCoordinator()
{
    cancel();
}

void SocialSignInCoordinator::signIn (social::Provider provider, juce::Component*, const juce::String& deviceLabel, Callbacks callbacksToUse)
{
    cancel();
    // Taken after cancel has raised it: if this run has 1 and a new signIn makes it 2, a late
    // result of the first no longer matches and is dropped.
    const auto g = generation;
    active = true;
    callbacks = std::move (callbacksToUse);

    OAuthBrowserFlow::Callbacks flowCallbacks;
    flowCallbacks.onSessionStarted = [this, g] (const AuthTaskDispatcher::DeviceCodeSession& session)
    {
        if (g == generation && callbacks.onSessionStarted)
            callbacks.onSessionStarted (session);
    };
    flowCallbacks.onComplete = [this, g] (const social::SignInResult& result)
    {
        if (g == generation)
            complete (result);
    };
    flow.start (provider, deviceLabel, std::move (flowCallbacks), OAuthBrowserFlow::Presentation::Browser);
}

void SocialSignInCoordinator::complete (const social::SignInResult& result)
{
    active = false;
    // The members are cleared before the call, so onComplete may start a new sign-in without its
    // callbacks being wiped afterwards.
    auto onComplete = std::move (callbacks.onComplete);
    callbacks = {};
    if (onComplete)
        onComplete (result);
}

void SocialSignInCoordinator::cancel()
{
    ++generation;
    active = false;
    flow.cancel();
}

void SocialSignInCoordinator::obtainFreshCredential (social::Provider provider, juce::Component*,
                                                     std::function<void (bool, bool, social::NativeCredential, juce::String)> callback)
{
    MessageThreadCall::later ([callback = std::move (callback), provider]
    {
        if (callback)
            callback (false, false, {}, AccountDialogText::providerDisplayName (provider) + " re-authentication is not available here.");
    });
}
