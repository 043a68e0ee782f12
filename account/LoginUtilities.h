#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// One login session: the token pair with its expiry times, the signed-in user and the sync flags, kept
// in the token file shared by the application and every plug-in instance. Used on the message thread;
// request answers are moved there before they touch the session.
class LoginUtilities : private juce::Timer
{
public:
    LoginUtilities();
    ~LoginUtilities() override;

    juce::String accessToken;
    juce::String refreshTokenText;
    juce::int64 accessTokenExpiry = 0;
    juce::int64 refreshTokenExpiry = 0;
    juce::String userFullName;
    juce::String userEmailAddress;
    bool cloudSyncMode = true;
    bool autoSyncEnabled = true;
    bool onboardingCompleted = false;
    bool termsAccepted = true;
    bool walkthroughCompleted = false;
    bool refreshPending = false;

    static constexpr int refreshPeriodMs = 300000;
    static constexpr int refreshMarginSeconds = 120;
    static constexpr juce::int64 opaqueAccessTokenLifetimeMs = 604800000;   // 7 days
    static constexpr juce::int64 fallbackRefreshTokenLifetimeMs = 7776000000; // 90 days

    // Token file.
    bool loadTokenData();
    void saveTokenData (const juce::String& fullName, const juce::String& emailAddress);

    static bool readJwtExpiry (const juce::String& token, juce::Time& expiry);
    static juce::int64 expiryFromJwt (const juce::String& token, juce::RelativeTime fallback);

    // Stores a token-pair answer of a sign-in (log-in, registration, code check, device grant), saves the
    // session at once, publishes the access token and marks the session logged in. False, and nothing
    // changed, when the answer holds no access token. A token other than the one held forgets the previous
    // user's name and e-mail address until the new profile arrives.
    bool storeSignIn (const juce::String& tokenPairText);

    // Fetches the profile with the session's token and, when it arrives, saves the session again with the
    // user's name and e-mail address. A failed fetch leaves the saved login as it is.
    void fetchProfileAndPersist (std::function<void (bool)> callback = {});

    // Any thread; posts itself to the message thread. Logging in needs a non-empty access token.
    void setLoggedInState (bool loggedIn);

    void startAutoRefreshTimer();
    void stopAutoRefreshTimer();

    // The refresh tick (every five minutes while logged in).
    void timerCallback() override;

    // Requests; callbacks run on the message thread and are dropped when the session is gone.
    void refreshToken (std::function<void (bool, juce::String)> callback);
    void validateToken (std::function<void (bool)> callback);
    void login (const juce::String& email, const juce::String& password, std::function<void (bool, juce::String)> callback);
    void signup (const juce::String& email, const juce::String& password, const juce::String& fullName,
                 std::function<void (bool, juce::String)> callback);

    // The wall clock in milliseconds since the epoch; tests replace it.
    void setClock (std::function<juce::int64()> clockToUse);
    juce::int64 now() const;

    bool isRefreshTimerRunning() const { return isTimerRunning(); }

private:
    juce::int64 accessExpiryFor (const juce::String& token) const;
    juce::int64 refreshExpiryFor (const juce::String& token) const;
    void persistRefreshedSession (const juce::String& refreshTokenUsed);
    void writeSession (const juce::String& fullName, const juce::String& emailAddress);
    void handleUnauthorised (std::function<void (bool)> callback);

    std::function<juce::int64()> clock;
    bool termsRecorded = false; // the file holds a consent the user gave; only then is it written back

    JUCE_DECLARE_WEAK_REFERENCEABLE (LoginUtilities)
    JUCE_DECLARE_NON_COPYABLE (LoginUtilities)
};
