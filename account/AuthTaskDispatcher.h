#pragma once

#include "account/AuthEvent.h"
#include "account/EventSystem.h"
#include "account/HttpRequest.h"
#include "account/TaskDispatcher.h"

#include <functional>
#include <memory>

// The pool every account request runs on, with the requests themselves and the pending two-factor
// challenge. Tasks share ownership of the state they touch (events, challenge, open connections), so a
// task finishing after the pool is gone never reaches freed memory.
class AuthTaskDispatcher : public TaskDispatcher
{
public:
    AuthTaskDispatcher();
    ~AuthTaskDispatcher() override;

    using ResultCallback = std::function<void (bool, juce::String)>;

    // What a token check found. Only an authorisation rejection makes a token invalid; a server that
    // cannot be reached or fails (5xx) says nothing about the token.
    enum class TokenCheck
    {
        valid,
        unauthorised, // 401: the access token is rejected; a refresh may still rescue the session
        invalid,      // 403, or an answer naming the token invalid
        unknown       // no connection, 5xx or another answer: the session is kept
    };

    struct SocialAuthResult
    {
        bool success = false;
        int statusCode = 0;
        juce::String accessToken, refreshToken, twoFactorContactType, email, approvedVia, errorCode, errorMessage;
        juce::var json;
    };

    struct DeviceCodeSession
    {
        juce::String deviceCode, userCode, verificationUri, verificationUriComplete;
        int intervalSeconds = 5;
        int expiresInSeconds = 300;
    };

    static juce::String clientHeaderLine();

    // Password account requests. Callbacks run on the worker thread, except getProfile's, which is posted.
    void getProfile (const juce::String& accessToken, std::function<void (bool, juce::var)> callback);
    void registerAccount (const juce::String& email, const juce::String& password, const juce::String& fullName, ResultCallback callback);
    void login (const juce::String& email, const juce::String& password, ResultCallback callback);
    void refreshToken (const juce::String& refreshToken, ResultCallback callback);
    void validateToken (const juce::String& accessToken, std::function<void (TokenCheck)> callback);

    // Two-factor requests.
    juce::String twoFactorEndpoint (const char* name) const;
    void requestLoginTwoFactorCode (const juce::String& email, ResultCallback callback);
    void verifyLoginTwoFactorCode (const juce::String& email, const juce::String& code, ResultCallback callback);
    bool hasPendingTwoFactorChallenge() const;
    juce::String pendingTwoFactorContactType() const;

    // Social sign-in and device authorisation requests.
    static juce::String getOAuthEndpoint (const juce::String& baseUrl, const char* name);
    static SocialAuthResult requestSocialJson (const juce::String& url, const juce::var* body, const juce::String& bearerToken,
                                               ActiveRequests* requests = nullptr);
    void startDeviceCode (const juce::String& providerHint, const juce::String& client, const juce::String& deviceLabel,
                          std::function<void (bool, DeviceCodeSession, juce::String)> callback);
    void pollDeviceToken (const juce::String& deviceCode, std::function<void (SocialAuthResult)> callback);
    void linkIdentity (const juce::String& accessToken, const juce::String& provider, const juce::String& identityToken,
                       const juce::String& nonce, const juce::String& password, const juce::String& authorizationCode,
                       const juce::String& clientId, std::function<void (SocialAuthResult)> callback);

    // Posts the event to the message thread, where the listeners hear it.
    void dispatchEvent (AuthEvent event, const juce::var& payload);
    EventSystem<AuthEvent>& getEvents();

    struct State;

private:
    std::shared_ptr<State> state;
};
