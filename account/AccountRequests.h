#pragma once

#include "account/MarketingConsentService.h"

#include <juce_core/juce_core.h>

#include <functional>

// Account requests of the account card: reading the stored profile (for the e-mail consent it shows)
// and deleting the account. Each runs as a task on the account pool (so the last processor to go aborts
// and waits for it) and answers on the message thread.
class AccountRequests
{
public:
    using ProfileCallback = std::function<void (bool, const MarketingConsentService::Profile&)>;
    using DeleteCallback = std::function<void (bool, const juce::String&)>;

    // The access token of the process, else of the token file; empty when there is none.
    static juce::String currentToken();

    // Message thread. Answers at once (false) without a token.
    static void readProfileAsync (ProfileCallback callback);

    // Message thread. DELETE of the profile; only after the server confirmed it (2xx) is the token file
    // removed. A refusal or no answer leaves the file as it is. Answers at once (false) without a token.
    static void deleteAccountAsync (DeleteCallback callback);

    // Blocking form used by the worker (the profile is read by MarketingConsentService::readProfile).
    // Only a whole 2xx answer that does not report a failure counts as the deletion.
    static bool deleteAccount (const juce::String& token, juce::String& error, ActiveRequests* requests = nullptr);
};
