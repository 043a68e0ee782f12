#include "account/MarketingConsentService.h"

#include "account/AuthResponseText.h"
#include "account/HttpRequest.h"
#include "account/LoginUtilities.h"
#include "account/ServerAddress.h"
#include "platform/pacing/MessageThreadCall.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "platform/text/BoundedJson.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int timeoutMs = 15000;

bool firstFlag (const juce::var& object, std::initializer_list<const char*> keys)
{
    for (auto* key : keys)
        if (AuthResponseText::has (object, key))
            return (bool) object[key];
    return false;
}

void answer (MarketingConsentService::Callback callback, bool ok, MarketingConsentService::Profile profile)
{
    if (callback)
        MessageThreadCall::later ([callback, ok, profile] { callback (ok, profile); });
}
} // namespace

bool MarketingConsentService::readProfile (const juce::String& token, Profile& profile, ActiveRequests* requests)
{
    const auto base = ServerAddress::getBaseUrl();
    const auto fetched = HttpRequest (juce::URL (base.isEmpty() ? juce::String() : base + "api/v1/profile/"))
                             .withHeaders (HttpRequest::headerLine ("Authorization", "Bearer " + token) + "Accept: application/json\r\n")
                             .withTimeout (timeoutMs)
                             .withRedirects (5)
                             .send (requests);
    if (! fetched.isSuccess())
    {
        profile.errorMessage = "HTTP " + juce::String (fetched.status);
        return false;
    }

    const auto data = BoundedJson::parse (fetched.body);
    if (data.getDynamicObject() == nullptr)
    {
        profile.errorMessage = "Invalid profile response";
        return false;
    }

    profile.email = AuthResponseText::fieldText (data, { "email", "user_email", "username" });
    profile.fullName = AuthResponseText::fieldText (data, { "full_name", "fullName", "name" });
    profile.emailNotificationsEnabled = firstFlag (data, { "isEmailNotificationsEnabled", "is_email_notifications_enabled", "email_notifications_enabled" });
    return true;
}

bool MarketingConsentService::updateConsent (const juce::String& token, bool enabled, const juce::String& source, Profile& profile,
                                             ActiveRequests* requests)
{
    const auto base = ServerAddress::getBaseUrl();
    const auto bearer = HttpRequest::headerLine ("Authorization", "Bearer " + token);

    if (! readProfile (token, profile, requests))
        return false;
    if (profile.email.isEmpty())
        return false;

    auto* object = new juce::DynamicObject();
    object->setProperty ("enabled", enabled);
    object->setProperty ("source", source);
    const auto body = BoundedJson::toText (juce::var (object));

    const auto sent = HttpRequest (juce::URL (base + "api/v1/profile/marketing/consent/"))
                          .withMethod ("PUT")
                          .withHeaders (bearer + "Content-Type: application/json\r\nAccept: application/json\r\n")
                          .withBody (body)
                          .withTimeout (timeoutMs)
                          .withRedirects (5)
                          .send (requests);

    if (! sent.isSuccess())
    {
        profile.errorMessage = "HTTP " + juce::String (sent.status);
        return false;
    }

    const auto reply = BoundedJson::parse (sent.body);
    if (AuthResponseText::has (reply, "success") && ! (bool) reply["success"])
    {
        profile.errorMessage = AuthResponseText::has (reply, "error") ? AuthResponseText::flattenErrorVar (reply["error"]) : juce::String ("Preference update failed");
        if (profile.errorMessage.isEmpty())
            profile.errorMessage = "Unable to update communication preference";
        return false;
    }

    profile.emailNotificationsEnabled = enabled;
    profile.errorMessage = {};
    return true;
}

void MarketingConsentService::updateConsentAsync (bool enabled, const juce::String& source, Callback callback)
{
    auto token = TempSession::getToken();
    if (token.isEmpty())
    {
        LoginUtilities stored;
        if (stored.loadTokenData())
            token = stored.accessToken;
    }

    if (token.isEmpty())
    {
        Profile none;
        none.errorMessage = "No auth token available";
        if (callback)
            callback (false, none);
        return;
    }

    auto* pool = TaskManager::getInstance().auth();
    pool->queueTask ([requests = pool->getActiveRequests(), token, enabled, source, callback]
    {
        Profile profile;
        const auto ok = updateConsent (token, enabled, source, profile, requests.get());
        if (! requests->isAborted())
            answer (callback, ok, profile);
    });
}
