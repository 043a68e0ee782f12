#pragma once

#include <juce_core/juce_core.h>

class ActiveRequests;

#include <functional>

// Stores the user's e-mail consent on the account server: reads the profile, then sends the new
// consent, as a task on the account pool (so the last processor to go aborts and waits for it); the
// answer comes back on the message thread.
class MarketingConsentService
{
public:
    struct Profile
    {
        juce::String email;
        juce::String fullName;
        bool emailNotificationsEnabled = false;
        juce::String errorMessage;
    };

    using Callback = std::function<void (bool, const Profile&)>;

    // Message thread. Answers at once when no access token exists, otherwise later on the message thread.
    static void updateConsentAsync (bool enabled, const juce::String& source, Callback callback);

    // The two requests, blocking; used by the worker. Requests registered with `requests` are aborted
    // with it.
    static bool updateConsent (const juce::String& token, bool enabled, const juce::String& source, Profile& profile,
                               ActiveRequests* requests = nullptr);

    // The profile request alone, blocking: fills the profile, or its error message on failure.
    static bool readProfile (const juce::String& token, Profile& profile, ActiveRequests* requests = nullptr);
};
