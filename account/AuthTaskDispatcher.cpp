#include "account/AuthTaskDispatcher.h"

#include "account/AuthResponseText.h"
#include "account/ClientKind.h"
#include "account/ServerAddress.h"
#include "platform/pacing/MessageThreadCall.h"
#include "platform/text/BoundedJson.h"

using namespace AuthResponseText;

struct AuthTaskDispatcher::State
{
    EventSystem<AuthEvent> authEvents;
    juce::CriticalSection challengeLock;
    juce::String challengeToken;
    juce::String challengeContactType;
    bool challengeCodeSent = false;
    std::shared_ptr<ActiveRequests> requests;

    void clearChallenge()
    {
        const juce::ScopedLock sl (challengeLock);
        challengeToken = {};
        challengeCodeSent = false;
    }
};

namespace
{
constexpr int requestTimeoutMs = 15000;
constexpr int socialTimeoutMs = 20000;
const juce::String jsonContentPair ("Content-Type: application/json\r\nAccept: application/json\r\n");
const juce::String acceptLine ("Accept: application/json\r\n");

juce::String bearerLine (const juce::String& token)
{
    return HttpRequest::headerLine ("Authorization", "Bearer " + token);
}

HttpResponse send (AuthTaskDispatcher::State& state, const juce::String& address, const juce::String& headers,
                   const juce::String* body, int timeoutMs, int redirects)
{
    HttpRequest request { juce::URL (address) };
    request.withHeaders (headers).withTimeout (timeoutMs).withRedirects (redirects);
    if (body != nullptr)
        request.withBody (*body);
    return request.send (state.requests.get());
}

juce::String apiUrl (const char* path)
{
    const auto base = ServerAddress::getBaseUrl();
    return base.isEmpty() ? juce::String() : base + path;
}

juce::var payload (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [name, value] : members)
        object->setProperty (name, value);
    return juce::var (object);
}

bool isObject (const juce::var& v)
{
    return v.getDynamicObject() != nullptr;
}

// The first member that names no secret, as "name: text".
juce::String firstMemberText (const juce::var& answer)
{
    auto* object = answer.getDynamicObject();
    if (object == nullptr)
        return {};
    for (const auto& member : object->getProperties())
        if (! isSecretName (member.name.toString()))
            return member.name.toString() + ": " + flattenErrorVar (member.value);
    return {};
}

juce::String refreshCookie (const HttpResponse& response)
{
    juce::String found;
    for (int i = 0; i < response.headers.size(); ++i)
    {
        if (! response.headers.getAllKeys()[i].equalsIgnoreCase ("set-cookie"))
            continue;
        // Several headers of one name arrive joined; the last cookie counts.
        const auto value = response.headers.getAllValues()[i];
        const auto at = value.lastIndexOf ("refresh_token=");
        if (at >= 0)
            found = value.substring (at + 14).upToFirstOccurrenceOf (";", false, false).trim();
    }
    return isTokenText (found) ? found : juce::String();
}

juce::String twoFactorErrorText (const juce::var& answer, const char* fallback)
{
    if (! has (answer, "detail"))
        return fallback;
    const auto detail = answer["detail"];
    const auto localised = localizedAuthError (detail);
    if (localised.isNotEmpty())
        return localised;
    if (has (detail, "message"))
        return text (detail, "message");
    return flattenErrorVar (detail);
}

bool isCleanSuccess (const HttpResponse& response, const juce::var& answer)
{
    return response.isSuccess() && isObject (answer) && ! has (answer, "error") && ! has (answer, "detail");
}

bool namesTokenInvalid (const juce::var& answer)
{
    static const juce::StringArray codes { "token_not_valid", "token_invalid", "invalid_token" };
    const auto detail = answer["detail"];
    return codes.contains (text (answer, "code")) || codes.contains (text (detail, "code"))
        || codes.contains (text (answer, "error"));
}
} // namespace

AuthTaskDispatcher::AuthTaskDispatcher()
    : TaskDispatcher ("AuthTaskDispatcher", 2), state (std::make_shared<State>())
{
    state->requests = getActiveRequests();
}

AuthTaskDispatcher::~AuthTaskDispatcher() = default;

juce::String AuthTaskDispatcher::clientHeaderLine()
{
    return "X-Brisolan-Client: " + clientKind() + "\r\nX-Brisolan-Auth: 2\r\n";
}

EventSystem<AuthEvent>& AuthTaskDispatcher::getEvents()
{
    return state->authEvents;
}

void AuthTaskDispatcher::dispatchEvent (AuthEvent event, const juce::var& eventPayload)
{
    MessageThreadCall::post (std::weak_ptr<State> (state), [event, eventPayload] (State& alive)
    {
        alive.authEvents.dispatchEvent (event, eventPayload);
    });
}

//==============================================================================
void AuthTaskDispatcher::getProfile (const juce::String& accessToken, std::function<void (bool, juce::var)> callback)
{
    queueTask ([s = state, accessToken, callback]
    {
        const auto response = send (*s, apiUrl ("api/v1/profile/"), bearerLine (accessToken) + acceptLine, nullptr, requestTimeoutMs, 5);
        if (response.aborted || ! callback)
            return;
        const auto answer = response.connected ? BoundedJson::parse (response.body) : juce::var();
        const auto ok = response.connected && isObject (answer) && ! has (answer, "detail") && ! has (answer, "error");
        MessageThreadCall::later ([callback, ok, answer] { callback (ok, answer); });
    });
}

void AuthTaskDispatcher::registerAccount (const juce::String& email, const juce::String& password,
                                          const juce::String& fullName, ResultCallback callback)
{
    queueTask ([s = state, email, password, fullName, callback]
    {
        const auto body = jsonObject ({ { "email", email }, { "password", password }, { "confirm_password", password }, { "full_name", fullName } });
        const auto response = send (*s, apiUrl ("api/v1/authentication/auth/register/"), clientHeaderLine() + jsonContentPair, &body, requestTimeoutMs, 0);
        if (response.aborted)
            return;

        auto reply = [&] (bool ok, const juce::String& message) { if (callback) callback (ok, message); };
        if (! response.connected)
            return reply (false, "Network error");

        // A field-error answer (400 with {"email": [...]}) carries neither "error" nor "detail": the
        // status decides as well, so a refused registration is never reported as created.
        const auto answer = BoundedJson::parse (response.body);
        if (response.isSuccess() && isObject (answer) && ! has (answer, "error") && ! has (answer, "detail"))
        {
            // The tokens are handed on as written, but only when they are tokens.
            juce::String accessToken, refreshToken;
            if (readAccessToken (answer, "token", accessToken) && readRefreshToken (answer, "refresh_token", refreshToken))
                return reply (true, tokenPair (accessToken.isEmpty() ? juce::String() : text (answer, "token"), refreshToken));
            return reply (false, "Signup failed");
        }

        juce::String message;
        if (has (answer, "detail"))
            message = flattenErrorVar (answer["detail"]);
        else if (has (answer, "error"))
            message = flattenErrorVar (answer["error"]);
        else if (has (answer, "errors"))
            message = flattenErrorVar (answer["errors"]);
        else
            message = firstMemberText (answer);
        reply (false, message.isNotEmpty() ? message : juce::String ("Signup failed"));
    });
}

void AuthTaskDispatcher::login (const juce::String& email, const juce::String& password, ResultCallback callback)
{
    queueTask ([s = state, email, password, callback]
    {
        const auto body = jsonObject ({ { "email", email }, { "password", password } });
        const auto response = send (*s, apiUrl ("api/v1/authentication/auth/login/"), clientHeaderLine() + jsonContentPair, &body, requestTimeoutMs, 0);
        if (response.aborted)
            return;

        auto fail = [&] (const juce::String& message)
        {
            s->authEvents.dispatchEvent (AuthEvent::LoginFailed, payload ({ { "errorMessage", message } }));
            if (callback)
                callback (false, message);
        };

        if (! response.connected)
            return fail ("Network error");

        const auto answer = BoundedJson::parse (response.body);

        if (response.status == 202 && has (answer, "challenge"))
        {
            const auto contactType = text (answer, "contact_type").trim().toLowerCase();
            const auto challenge = text (answer, "challenge");
            if (challenge.isNotEmpty() && ! isTokenText (challenge))
                return fail ("Login failed");
            {
                const juce::ScopedLock sl (s->challengeLock);
                s->challengeToken = challenge;
                s->challengeCodeSent = false;
                if (challenge.isNotEmpty() || contactType.isNotEmpty())
                    s->challengeContactType = contactType;
            }
            return fail ("TWO_FACTOR_REQUIRED");
        }

        if (has (answer, "token"))
        {
            s->clearChallenge();
            juce::String accessToken, bodyRefreshToken;
            if (! readAccessToken (answer, "token", accessToken) || ! readRefreshToken (answer, "refresh_token", bodyRefreshToken))
                return fail ("Login failed");
            const auto cookie = refreshCookie (response);
            const auto refreshToken = cookie.isNotEmpty() ? cookie : bodyRefreshToken;
            const auto contactType = text (answer, "two_factor_auth_contact_type").trim().toLowerCase();
            {
                const juce::ScopedLock sl (s->challengeLock);
                s->challengeContactType = contactType;
            }

            if (contactType.isNotEmpty())
                return fail ("TWO_FACTOR_REQUIRED");

            // An answer without a usable token is a failed log-in, never a session.
            if (accessToken.isEmpty())
                return fail ("Login failed");

            s->authEvents.dispatchEvent (AuthEvent::LoginSucceeded,
                                         payload ({ { "token", accessToken }, { "refresh_token", refreshToken }, { "needs2FA", false } }));
            if (callback)
                callback (true, tokenPair (accessToken, refreshToken));
            return;
        }

        juce::String message;
        if (isObject (answer))
        {
            if (has (answer, "detail"))
            {
                const auto detail = answer["detail"];
                message = localizedAuthError (detail);
                if (message.isEmpty())
                    message = has (detail, "message") ? text (detail, "message") : flattenErrorVar (detail);
            }
            else if (has (answer, "error"))
                message = flattenErrorVar (answer["error"]);
            else if (has (answer, "errors"))
                message = flattenErrorVar (answer["errors"]);
            else
                message = firstMemberText (answer);
        }
        fail (message.isNotEmpty() ? message : juce::String ("Login failed"));
    });
}

void AuthTaskDispatcher::refreshToken (const juce::String& refreshTokenText, ResultCallback callback)
{
    queueTask ([s = state, refreshTokenText, callback]
    {
        const juce::String body ("{}");
        const auto headers = clientHeaderLine() + jsonContentPair + HttpRequest::headerLine ("Cookie", "refresh_token=" + refreshTokenText);
        const auto response = send (*s, apiUrl ("api/v1/authentication/auth/refresh/"), headers, &body, requestTimeoutMs, 0);
        if (response.aborted)
            return;

        const auto answer = response.connected ? BoundedJson::parse (response.body) : juce::var();
        juce::String accessToken, newRefreshToken;
        const auto usable = readAccessToken (answer, "token", accessToken) && readRefreshToken (answer, "refresh_token", newRefreshToken);

        if (! usable || accessToken.isEmpty())
        {
            s->authEvents.dispatchEvent (AuthEvent::TokenRefreshFailed, {});
            if (callback)
                callback (false, "Failed to refresh token");
            return;
        }

        s->authEvents.dispatchEvent (AuthEvent::TokenRefreshed, payload ({ { "token", accessToken } }));
        if (callback)
            callback (true, tokenPair (accessToken, newRefreshToken));
    });
}

void AuthTaskDispatcher::validateToken (const juce::String& accessToken, std::function<void (TokenCheck)> callback)
{
    queueTask ([s = state, accessToken, callback]
    {
        const auto response = send (*s, apiUrl ("api/v1/profile/"), bearerLine (accessToken) + acceptLine, nullptr, requestTimeoutMs, 5);
        if (response.aborted)
            return;

        const auto answer = response.connected ? BoundedJson::parse (response.body) : juce::var();
        auto verdict = TokenCheck::unknown;
        if (response.status == 401)
            verdict = TokenCheck::unauthorised;
        else if (response.status == 403 || (response.connected && namesTokenInvalid (answer)))
            verdict = TokenCheck::invalid;
        else if (isCleanSuccess (response, answer))
            verdict = TokenCheck::valid;

        if (verdict == TokenCheck::unauthorised || verdict == TokenCheck::invalid)
            s->authEvents.dispatchEvent (AuthEvent::TokenInvalid, {});
        if (callback)
            callback (verdict);
    });
}

//==============================================================================
juce::String AuthTaskDispatcher::twoFactorEndpoint (const char* name) const
{
    return ServerAddress::getBaseUrl() + "api/v1/authentication/two-factor-authentication/" + name;
}

bool AuthTaskDispatcher::hasPendingTwoFactorChallenge() const
{
    const juce::ScopedLock sl (state->challengeLock);
    return state->challengeToken.isNotEmpty();
}

juce::String AuthTaskDispatcher::pendingTwoFactorContactType() const
{
    const juce::ScopedLock sl (state->challengeLock);
    return state->challengeContactType;
}

void AuthTaskDispatcher::requestLoginTwoFactorCode (const juce::String& email, ResultCallback callback)
{
    const auto base = ServerAddress::getBaseUrl();
    queueTask ([s = state, email, callback, base]
    {
        bool wasSent = false;
        juce::String challenge;
        {
            const juce::ScopedLock sl (s->challengeLock);
            wasSent = s->challengeCodeSent;
            s->challengeCodeSent = true;
            challenge = s->challengeToken;
        }

        auto reply = [&] (bool ok, const juce::String& message) { if (callback) callback (ok, message); };

        // The log-in that raised the challenge already had the first code sent.
        if (challenge.isNotEmpty() && ! wasSent)
            return reply (true, "sent");

        const auto root = base.isEmpty() ? juce::String() : base + "api/v1/authentication/two-factor-authentication/";
        HttpResponse response;
        if (challenge.isNotEmpty())
        {
            const juce::String body ("{}");
            response = send (*s, root + "resend/", clientHeaderLine() + acceptLine + bearerLine (challenge) + "Content-Type: application/json\r\n",
                             &body, requestTimeoutMs, 0);
        }
        else
        {
            const auto body = jsonObject ({ { "email", email } });
            response = send (*s, root + "login-send-code/", clientHeaderLine() + acceptLine + "Content-Type: application/json\r\n",
                             &body, requestTimeoutMs, 0);
        }

        if (response.aborted)
            return;
        if (! response.connected)
            return reply (false, "Network error");

        const auto answer = BoundedJson::parse (response.body);
        if (isCleanSuccess (response, answer))
            return reply (true, text (answer, "message"));
        reply (false, twoFactorErrorText (answer, "2FA request failed"));
    });
}

void AuthTaskDispatcher::verifyLoginTwoFactorCode (const juce::String& email, const juce::String& code, ResultCallback callback)
{
    const auto base = ServerAddress::getBaseUrl();
    queueTask ([s = state, email, code, callback, base]
    {
        juce::String challenge;
        {
            const juce::ScopedLock sl (s->challengeLock);
            s->challengeCodeSent = true;
            challenge = s->challengeToken;
        }

        auto reply = [&] (bool ok, const juce::String& message) { if (callback) callback (ok, message); };
        const auto root = base.isEmpty() ? juce::String() : base + "api/v1/authentication/two-factor-authentication/";
        const auto usesChallenge = challenge.isNotEmpty();

        HttpResponse response;
        if (usesChallenge)
        {
            const auto body = jsonObject ({ { "code", code.trim() } });
            response = send (*s, root + "exchange/", clientHeaderLine() + jsonContentPair + bearerLine (challenge), &body, requestTimeoutMs, 0);
        }
        else
        {
            const auto body = jsonObject ({ { "email", email }, { "verification_code", code } });
            response = send (*s, root + "verify-code/", clientHeaderLine() + jsonContentPair, &body, requestTimeoutMs, 0);
        }

        if (response.aborted)
            return;
        if (! response.connected)
            return reply (false, "Network error");

        const auto answer = BoundedJson::parse (response.body);
        if (isCleanSuccess (response, answer))
        {
            // A success needs a token: from "token", else "access_token"; never the body itself.
            const auto* key = has (answer, "token") ? "token" : "access_token";
            juce::String accessToken, refreshToken;
            auto usable = readAccessToken (answer, key, accessToken) && readRefreshToken (answer, "refresh_token", refreshToken);
            if (usable && ! has (answer, "refresh_token") && answer[key].isString())
            {
                refreshToken = extractRefreshTokenString (answer[key].toString());
                usable = refreshToken.isEmpty() || isTokenText (refreshToken);
            }
            if (! usable || accessToken.isEmpty())
                return reply (false, "Sign-in could not be completed. Please update the app.");
            if (usesChallenge)
                s->clearChallenge();
            return reply (true, tokenPair (accessToken, refreshToken));
        }

        const auto detail = answer["detail"];
        const auto errorCode = isObject (detail) ? text (detail, "code") : juce::String();
        if (usesChallenge && errorCode != "code_invalid" && errorCode != "code_required")
            s->clearChallenge();
        reply (false, twoFactorErrorText (answer, "2FA verification failed"));
    });
}

//==============================================================================
juce::String AuthTaskDispatcher::getOAuthEndpoint (const juce::String& baseUrl, const char* name)
{
    return baseUrl + "api/v1/authentication/oauth/" + name;
}

AuthTaskDispatcher::SocialAuthResult AuthTaskDispatcher::requestSocialJson (const juce::String& url, const juce::var* body,
                                                                             const juce::String& bearerToken, ActiveRequests* requests)
{
    SocialAuthResult result;
    auto headers = clientHeaderLine() + acceptLine;
    if (body != nullptr)
        headers << "Content-Type: application/json\r\n";
    if (bearerToken.isNotEmpty())
        headers << bearerLine (bearerToken);

    HttpRequest request { juce::URL (ServerAddress::getBaseUrl().isEmpty() ? juce::String() : url) };
    request.withHeaders (headers).withTimeout (socialTimeoutMs).withRedirects (0);
    if (body != nullptr)
        request.withBody (BoundedJson::toText (*body, true));
    const auto response = request.send (requests);

    if (response.aborted)
    {
        result.errorCode = "aborted";
        return result;
    }

    if (response.connected)
    {
        result.statusCode = response.status;
        result.json = BoundedJson::parse (response.body);
        const auto& answer = result.json;

        if (has (answer, "detail"))
        {
            const auto detail = answer["detail"];
            if (isObject (detail))
            {
                if (has (detail, "code"))
                    result.errorCode = text (detail, "code");
                if (has (detail, "message"))
                    result.errorMessage = text (detail, "message");
            }
            if (result.errorMessage.isEmpty())
                result.errorMessage = flattenErrorVar (detail);
        }

        if (isObject (answer) && answer["error"].isString())
        {
            result.errorCode = answer["error"].toString();
            if (result.errorMessage.isEmpty())
                result.errorMessage = result.errorCode;
        }

        if (response.isSuccess())
        {
            if (has (answer, "token"))
            {
                const auto usable = readAccessToken (answer, "token", result.accessToken)
                                 && readRefreshToken (answer, "refresh_token", result.refreshToken);
                if (! usable)
                    result.accessToken = result.refreshToken = {};
                result.twoFactorContactType = fieldText (answer, { "two_factor_auth_contact_type" }).toLowerCase();
                result.email = fieldText (answer["user"], { "email" });
                result.success = result.accessToken.isNotEmpty();
            }
            else if (result.errorCode.isEmpty())
            {
                result.success = true;
                result.email = fieldText (answer, { "email" });
            }
        }

        if (isObject (answer) && answer["approved_via"].isString())
            result.approvedVia = answer["approved_via"].toString().trim().toLowerCase();
    }

    if (! result.success && result.errorCode.isEmpty())
    {
        result.errorCode = result.statusCode == 0 ? juce::String ("network_error") : "http_" + juce::String (result.statusCode);
        if (result.errorMessage.isEmpty())
            result.errorMessage = result.statusCode == 0 ? juce::String ("Network error") : "HTTP " + juce::String (result.statusCode);
    }
    return result;
}

void AuthTaskDispatcher::startDeviceCode (const juce::String& providerHint, const juce::String& client, const juce::String& deviceLabel,
                                          std::function<void (bool, DeviceCodeSession, juce::String)> callback)
{
    const auto url = getOAuthEndpoint (ServerAddress::getBaseUrl(), "device/code/");
    queueTask ([s = state, url, providerHint, client, deviceLabel, callback]
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("provider_hint", providerHint.isEmpty() ? juce::String ("any") : providerHint);
        object->setProperty ("client", client.isEmpty() ? juce::String ("standalone") : client);
        const auto label = deviceLabel.trim().substring (0, 100);
        if (label.isNotEmpty())
            object->setProperty ("device_label", label);
        const juce::var body (object);

        const auto result = requestSocialJson (url, &body, {}, s->requests.get());
        if (result.errorCode == "aborted" && s->requests->isAborted())
            return;

        const auto& answer = result.json;
        DeviceCodeSession session;
        const auto started = result.statusCode >= 200 && result.statusCode <= 299 && has (answer, "device_code");
        if (started)
        {
            session.deviceCode = text (answer, "device_code");
            session.userCode = text (answer, "user_code");
            session.verificationUri = text (answer, "verification_uri");
            session.verificationUriComplete = has (answer, "verification_uri_complete") ? text (answer, "verification_uri_complete")
                                                                                         : session.verificationUri;
            session.intervalSeconds = juce::jmax (1, has (answer, "interval") ? (int) answer["interval"] : 5);
            session.expiresInSeconds = juce::jmax (30, has (answer, "expires_in") ? (int) answer["expires_in"] : 300);
        }
        if (callback)
            callback (started, started ? session : DeviceCodeSession(), started ? juce::String() : result.errorMessage);
    });
}

void AuthTaskDispatcher::pollDeviceToken (const juce::String& deviceCode, std::function<void (SocialAuthResult)> callback)
{
    const auto url = getOAuthEndpoint (ServerAddress::getBaseUrl(), "device/token/");
    queueTask ([s = state, url, deviceCode, callback]
    {
        const juce::var body (payload ({ { "device_code", deviceCode } }));
        auto result = requestSocialJson (url, &body, {}, s->requests.get());
        if (result.errorCode == "aborted" && s->requests->isAborted())
            return;
        // The grant ends only with a token; a bare 2xx is an answer the caller cannot use.
        if (result.success && result.accessToken.isEmpty())
        {
            result.success = false;
            result.errorCode = "http_" + juce::String (result.statusCode);
            result.errorMessage = "HTTP " + juce::String (result.statusCode);
        }
        if (result.success)
        {
            const juce::ScopedLock sl (s->challengeLock);
            s->challengeContactType = result.twoFactorContactType;
        }
        if (callback)
            callback (result);
    });
}

void AuthTaskDispatcher::linkIdentity (const juce::String& accessToken, const juce::String& provider, const juce::String& identityToken,
                                       const juce::String& nonce, const juce::String& password, const juce::String& authorizationCode,
                                       const juce::String& clientId, std::function<void (SocialAuthResult)> callback)
{
    const auto url = getOAuthEndpoint (ServerAddress::getBaseUrl(), "link/");
    queueTask ([s = state, url, accessToken, provider, identityToken, nonce, password, authorizationCode, clientId, callback]
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("provider", provider);
        object->setProperty ("identity_token", identityToken);
        object->setProperty ("nonce", nonce);
        if (password.isNotEmpty())
            object->setProperty ("password", password);
        if (authorizationCode.isNotEmpty())
        {
            object->setProperty ("authorization_code", authorizationCode);
            if (clientId.isNotEmpty())
                object->setProperty ("client_id", clientId);
        }
        const juce::var body (object);
        const auto result = requestSocialJson (url, &body, accessToken, s->requests.get());
        if (result.errorCode == "aborted" && s->requests->isAborted())
            return;
        if (callback)
            callback (result);
    });
}
