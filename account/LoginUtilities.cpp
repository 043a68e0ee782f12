#include "account/LoginUtilities.h"

#include "account/AppState.h"
#include "account/AuthResponseText.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"
#include "platform/pacing/MessageThreadCall.h"
#include "platform/text/BoundedJson.h"
#include "platform/text/OutsideText.h"

namespace
{
// Runs the work on the message thread: at once when already there, posted otherwise, in place when no
// message manager exists (shut-down).
void onMessageThread (std::function<void()> work)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread())
        work();
    else
        MessageThreadCall::later (std::move (work));
}

bool loginHas (const juce::var& v, const char* key)
{
    return AuthResponseText::has (v, key);
}
} // namespace

LoginUtilities::LoginUtilities() : clock ([] { return juce::Time::currentTimeMillis(); }) {}

LoginUtilities::~LoginUtilities()
{
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating(); manager != nullptr && manager->isThisTheMessageThread())
        stopTimer();
    masterReference.clear();
}

void LoginUtilities::setClock (std::function<juce::int64()> clockToUse)
{
    clock = std::move (clockToUse);
}

juce::int64 LoginUtilities::now() const
{
    return clock();
}

//==============================================================================
bool LoginUtilities::readJwtExpiry (const juce::String& token, juce::Time& expiry)
{
    if (token.length() > AuthResponseText::maxTokenLength)
        return false;

    juce::StringArray parts;
    parts.addTokens (token, ".", {});
    if (parts.size() != 3)
        return false;

    auto payload = parts[1].replaceCharacter ('-', '+').replaceCharacter ('_', '/');
    while (payload.length() % 4 != 0)
        payload << "=";

    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, payload))
        return false;

    const auto claims = BoundedJson::parse (OutsideText::fromBytes (decoded.getData(), decoded.getDataSize()).value_or (juce::String()));
    if (! loginHas (claims, "exp"))
        return false;

    const auto seconds = (juce::int64) (double) claims["exp"];
    if (seconds <= 0)
        return false;
    expiry = juce::Time (seconds * 1000);
    return true;
}

juce::int64 LoginUtilities::expiryFromJwt (const juce::String& token, juce::RelativeTime fallback)
{
    juce::Time expiry;
    if (readJwtExpiry (token, expiry))
        return expiry.toMilliseconds();
    return juce::Time::currentTimeMillis() + (juce::int64) (fallback.inSeconds() * 1000.0);
}

juce::int64 LoginUtilities::accessExpiryFor (const juce::String& token) const
{
    juce::Time expiry;
    return readJwtExpiry (token, expiry) ? expiry.toMilliseconds() : now() + opaqueAccessTokenLifetimeMs;
}

juce::int64 LoginUtilities::refreshExpiryFor (const juce::String& token) const
{
    juce::Time expiry;
    return readJwtExpiry (token, expiry) ? expiry.toMilliseconds() : now() + fallbackRefreshTokenLifetimeMs;
}

//==============================================================================
bool LoginUtilities::loadTokenData()
{
    const auto file = PathConstants::getPaidTokenDataFile();
    if (! file.existsAsFile())
    {
        termsAccepted = true;
        return false;
    }

    const auto data = TokenFile::read (file);
    if (data.getDynamicObject() == nullptr)
        return false;

    if (loginHas (data, "token"))
        accessToken = data["token"].toString();
    if (loginHas (data, "refreshToken"))
        refreshTokenText = data["refreshToken"].toString();
    if (loginHas (data, "expirationTime"))
        accessTokenExpiry = (juce::int64) data["expirationTime"];
    if (loginHas (data, "refreshTokenExpirationTime"))
        refreshTokenExpiry = (juce::int64) data["refreshTokenExpirationTime"];

    juce::Time jwtExpiry;
    if (refreshTokenText.isNotEmpty() && readJwtExpiry (refreshTokenText, jwtExpiry))
        refreshTokenExpiry = jwtExpiry.toMilliseconds();

    userFullName = loginHas (data, "userFullName") ? data["userFullName"].toString() : juce::String();
    userEmailAddress = loginHas (data, "userEmailAddress") ? data["userEmailAddress"].toString() : juce::String();
    cloudSyncMode = loginHas (data, "cloudSyncMode") ? (bool) data["cloudSyncMode"] : true;
    autoSyncEnabled = loginHas (data, "autoSyncEnabled") ? (bool) data["autoSyncEnabled"] : true;
    onboardingCompleted = loginHas (data, "onboardingCompleted") ? (bool) data["onboardingCompleted"] : false;
    walkthroughCompleted = loginHas (data, "walkthroughCompleted") ? (bool) data["walkthroughCompleted"] : false;

    // The terms dialog is switched off, so the terms count as accepted in memory; the file records only
    // an acceptance the user actually gave, never one made up here.
    termsRecorded = loginHas (data, "termsAccepted") && (bool) data["termsAccepted"];
    termsAccepted = true;

    if (accessToken.isNotEmpty() && now() <= accessTokenExpiry)
    {
        setLoggedInState (true);
        if (cloudSyncMode)
            validateToken ([] (bool) {});
        else
            stopAutoRefreshTimer();
        return true;
    }

    return refreshTokenText.isNotEmpty() && now() < refreshTokenExpiry;
}

void LoginUtilities::saveTokenData (const juce::String& fullName, const juce::String& emailAddress)
{
    if (accessTokenExpiry <= 0)
        accessTokenExpiry = accessExpiryFor (accessToken);
    if (refreshTokenText.isNotEmpty() && refreshTokenExpiry <= 0)
        refreshTokenExpiry = refreshExpiryFor (refreshTokenText);
    writeSession (fullName, emailAddress);
}

void LoginUtilities::writeSession (const juce::String& fullName, const juce::String& emailAddress)
{
    const auto file = PathConstants::getPaidTokenDataFile();
    const auto previous = TokenFile::read (file);

    auto* object = new juce::DynamicObject();
    juce::var data (object);
    object->setProperty ("token", accessToken);
    object->setProperty ("refreshToken", refreshTokenText);
    object->setProperty ("expirationTime", accessTokenExpiry);
    object->setProperty ("refreshTokenExpirationTime", refreshTokenExpiry);
    object->setProperty ("userFullName", fullName);
    object->setProperty ("userEmailAddress", emailAddress);
    object->setProperty ("cloudSyncMode", cloudSyncMode);
    if (loginHas (previous, "autoSyncEnabled"))
        object->setProperty ("autoSyncEnabled", autoSyncEnabled);
    object->setProperty ("onboardingCompleted", onboardingCompleted);
    if (termsRecorded || (loginHas (previous, "termsAccepted") && (bool) previous["termsAccepted"]))
        object->setProperty ("termsAccepted", termsAccepted);
    object->setProperty ("walkthroughCompleted", walkthroughCompleted);

    TokenFile::write (file, data);
}

void LoginUtilities::persistRefreshedSession (const juce::String& refreshTokenUsed)
{
    // Re-read first: another instance may have signed out (or refreshed) since this one last looked,
    // and writing now would bring back a login the user ended.
    const auto onDisk = TokenFile::read (PathConstants::getPaidTokenDataFile());
    const auto diskRefresh = loginHas (onDisk, "refreshToken") ? onDisk["refreshToken"].toString() : juce::String();

    // A missing or unreadable file records no sign-out (a sign-out leaves the sync choice behind).
    if (onDisk.getDynamicObject() == nullptr || diskRefresh == refreshTokenUsed || diskRefresh == refreshTokenText)
    {
        writeSession (userFullName, userEmailAddress);
        return;
    }

    if (diskRefresh.isEmpty() || onDisk["token"].toString().isEmpty())
    {
        accessToken = {};
        refreshTokenText = {};
        accessTokenExpiry = 0;
        refreshTokenExpiry = 0;
        setLoggedInState (false);
        return;
    }

    // Another instance holds a newer login: take it instead of overwriting it.
    accessToken = onDisk["token"].toString();
    refreshTokenText = diskRefresh;
    accessTokenExpiry = (juce::int64) onDisk["expirationTime"];
    refreshTokenExpiry = (juce::int64) onDisk["refreshTokenExpirationTime"];
    TempSession::setToken (accessToken);
}

//==============================================================================
bool LoginUtilities::storeSignIn (const juce::String& tokenPairText)
{
    const auto answer = BoundedJson::parse (tokenPairText);
    juce::String token, refresh;
    if (! AuthResponseText::readAccessToken (answer, "token", token) || ! AuthResponseText::readRefreshToken (answer, "refresh_token", refresh)
        || token.isEmpty())
        return false;

    // The name and address belong to the token they came with; the new login's come with its profile.
    if (token != accessToken)
    {
        userFullName = {};
        userEmailAddress = {};
    }

    accessToken = token;
    refreshTokenText = refresh;
    accessTokenExpiry = accessExpiryFor (accessToken);
    refreshTokenExpiry = refreshTokenText.isNotEmpty() ? refreshExpiryFor (refreshTokenText) : 0;

    // Saved before anything else is asked of the server, so a failing profile fetch loses no login.
    writeSession (userFullName, userEmailAddress);
    TempSession::setToken (accessToken);
    setLoggedInState (true);
    return true;
}

void LoginUtilities::fetchProfileAndPersist (std::function<void (bool)> callback)
{
    juce::WeakReference<LoginUtilities> weak (this);
    const auto tokenUsed = accessToken;
    TaskManager::getInstance().auth()->getProfile (tokenUsed, [weak, tokenUsed, callback] (bool ok, juce::var profile)
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;

        if (ok && self->accessToken == tokenUsed)
        {
            self->userFullName = AuthResponseText::fieldText (profile, { "full_name", "fullName", "name" });
            self->userEmailAddress = AuthResponseText::fieldText (profile, { "email", "user_email", "username" });
            self->writeSession (self->userFullName, self->userEmailAddress);
        }
        if (callback)
            callback (ok);
    });
}

//==============================================================================
void LoginUtilities::setLoggedInState (bool loggedIn)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr)
    {
        AppState::getInstance().exchangeLoggedIn (loggedIn && accessToken.isNotEmpty());
        return;
    }

    if (! manager->isThisTheMessageThread())
    {
        MessageThreadCall::post (*this, [loggedIn] (LoginUtilities& self) { self.setLoggedInState (loggedIn); });
        return;
    }

    // A session without an access token is never marked logged in.
    if (loggedIn && accessToken.isEmpty())
        return;

    AppState::getInstance().exchangeLoggedIn (loggedIn);
    if (loggedIn)
    {
        refreshPending = false;
        startAutoRefreshTimer();
    }
    else
    {
        TempSession::setToken ({});
        stopAutoRefreshTimer();
    }

    auto* payload = new juce::DynamicObject();
    payload->setProperty ("isLoggedIn", loggedIn);
    TaskManager::getInstance().auth()->dispatchEvent (AuthEvent::LoggedInStateChanged, juce::var (payload));
}

void LoginUtilities::startAutoRefreshTimer()
{
    MessageThreadCall::run (*this, [] (LoginUtilities& self) { self.startTimer (refreshPeriodMs); });
}

void LoginUtilities::stopAutoRefreshTimer()
{
    MessageThreadCall::run (*this, [] (LoginUtilities& self) { self.stopTimer(); });
}

void LoginUtilities::timerCallback()
{
    if (refreshPending || ! AppState::getInstance().isLoggedIn() || refreshTokenText.isEmpty())
        return;

    if (now() >= refreshTokenExpiry)
    {
        setLoggedInState (false);
        return;
    }

    // Refreshed while it still has at least the margin left at the next tick, so it never lapses
    // between two ticks.
    const auto secondsLeft = (double) (accessTokenExpiry - now()) * 0.001;
    if (secondsLeft > (double) (refreshPeriodMs / 1000 + refreshMarginSeconds))
        return;

    refreshPending = true;
    juce::WeakReference<LoginUtilities> weak (this);
    refreshToken ([weak] (bool, juce::String)
    {
        if (auto* self = weak.get())
            self->refreshPending = false;
    });
}

//==============================================================================
void LoginUtilities::refreshToken (std::function<void (bool, juce::String)> callback)
{
    juce::WeakReference<LoginUtilities> weak (this);
    const auto refreshTokenUsed = refreshTokenText;
    TaskManager::getInstance().auth()->refreshToken (refreshTokenUsed, [weak, refreshTokenUsed, callback] (bool ok, juce::String answer)
    {
        onMessageThread ([weak, refreshTokenUsed, callback, ok, answer]
        {
            auto* self = weak.get();
            if (self == nullptr)
                return;

            if (! ok)
            {
                if (callback)
                    callback (false, answer);
                return;
            }

            const auto parsed = BoundedJson::parse (answer);
            const auto newAccess = AuthResponseText::text (parsed, "token");
            const auto newRefresh = AuthResponseText::text (parsed, "refresh_token");
            if (newRefresh.isNotEmpty())
            {
                self->refreshTokenText = newRefresh;
                self->refreshTokenExpiry = self->refreshExpiryFor (newRefresh);
            }
            self->accessToken = newAccess;
            self->accessTokenExpiry = self->accessExpiryFor (newAccess);
            TempSession::setToken (newAccess);
            self->persistRefreshedSession (refreshTokenUsed);

            if (self->accessToken.isEmpty())
            {
                if (callback)
                    callback (false, "Signed out");
                return;
            }
            if (callback)
                callback (true, self->accessToken);
        });
    });
}

void LoginUtilities::validateToken (std::function<void (bool)> callback)
{
    if (accessToken.isEmpty() || now() > accessTokenExpiry)
    {
        if (callback)
            onMessageThread ([callback] { callback (false); });
        return;
    }

    juce::WeakReference<LoginUtilities> weak (this);
    using Check = AuthTaskDispatcher::TokenCheck;
    TaskManager::getInstance().auth()->validateToken (accessToken, [weak, callback] (Check verdict)
    {
        onMessageThread ([weak, callback, verdict]
        {
            auto* self = weak.get();
            if (self == nullptr)
                return;

            switch (verdict)
            {
                case Check::valid:
                    if (! AppState::getInstance().isLoggedIn() && self->accessToken.isNotEmpty())
                        self->setLoggedInState (true);
                    break;
                case Check::unauthorised:
                    self->handleUnauthorised (callback);
                    return;
                case Check::invalid:
                    self->setLoggedInState (false);
                    break;
                case Check::unknown:
                    break; // the server could not judge the token: the session stays
            }

            if (callback)
                callback (verdict != Check::invalid);
        });
    });
}

void LoginUtilities::handleUnauthorised (std::function<void (bool)> callback)
{
    // One refresh with the refresh token before the session is given up.
    if (refreshTokenText.isEmpty() || now() >= refreshTokenExpiry)
    {
        setLoggedInState (false);
        if (callback)
            callback (false);
        return;
    }

    juce::WeakReference<LoginUtilities> weak (this);
    refreshToken ([weak, callback] (bool ok, juce::String)
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        if (ok && ! AppState::getInstance().isLoggedIn())
            self->setLoggedInState (true);
        else if (! ok)
            self->setLoggedInState (false);
        if (callback)
            callback (ok);
    });
}

void LoginUtilities::login (const juce::String& email, const juce::String& password, std::function<void (bool, juce::String)> callback)
{
    juce::WeakReference<LoginUtilities> weak (this);
    TaskManager::getInstance().auth()->login (email, password, [weak, callback] (bool ok, juce::String answer)
    {
        onMessageThread ([weak, callback, ok, answer]
        {
            auto* self = weak.get();
            if (self == nullptr)
                return;

            if (ok)
            {
                self->accessToken = AuthResponseText::text (BoundedJson::parse (answer), "token");
                self->accessTokenExpiry = self->accessExpiryFor (self->accessToken);
            }
            self->setLoggedInState (ok);
            if (callback)
                callback (ok, answer);
        });
    });
}

void LoginUtilities::signup (const juce::String& email, const juce::String& password, const juce::String& fullName,
                             std::function<void (bool, juce::String)> callback)
{
    TaskManager::getInstance().auth()->registerAccount (email, password, fullName, [callback] (bool ok, juce::String answer)
    {
        if (callback)
            onMessageThread ([callback, ok, answer] { callback (ok, answer); });
    });
}
