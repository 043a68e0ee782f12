#include "account/AccountRequests.h"

#include "account/AuthResponseText.h"
#include "account/HttpRequest.h"
#include "account/ServerAddress.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"
#include "platform/pacing/MessageThreadCall.h"
#include "platform/text/BoundedJson.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int accountRequestTimeoutMs = 15000;

} // namespace

juce::String AccountRequests::currentToken()
{
    // The file is read directly: loading a whole session would start its own token check.
    auto token = TempSession::getToken();
    if (token.isEmpty())
        token = TokenFile::read (PathConstants::getPaidTokenDataFile())["token"].toString();
    return token;
}

bool AccountRequests::deleteAccount (const juce::String& token, juce::String& error, ActiveRequests* requests)
{
    const auto base = ServerAddress::getBaseUrl();
    const auto sent = HttpRequest (juce::URL (base.isEmpty() ? juce::String() : base + "api/v1/profile/"))
                          .withMethod ("DELETE")
                          .withHeaders (HttpRequest::headerLine ("Authorization", "Bearer " + token) + "Accept: application/json\r\n")
                          .withTimeout (accountRequestTimeoutMs)
                          .withRedirects (0)
                          .send (requests);
    const auto reply = BoundedJson::parse (sent.body);
    if (! sent.isSuccess())
    {
        error = AuthResponseText::has (reply, "detail") ? AuthResponseText::flattenErrorVar (reply["detail"]) : "HTTP " + juce::String (sent.status);
        return false;
    }

    if (AuthResponseText::has (reply, "success") && ! (bool) reply["success"])
    {
        error = AuthResponseText::has (reply, "error") ? AuthResponseText::flattenErrorVar (reply["error"]) : juce::String ("Account deletion failed");
        return false;
    }

    // The account is gone on the server: its session must not outlive it.
    PathConstants::getPaidTokenDataFile().deleteFile();
    return true;
}

void AccountRequests::readProfileAsync (ProfileCallback callback)
{
    const auto token = currentToken();
    if (token.isEmpty())
    {
        MarketingConsentService::Profile none;
        none.errorMessage = "No auth token available";
        if (callback)
            callback (false, none);
        return;
    }

    auto* pool = TaskManager::getInstance().auth();
    pool->queueTask ([requests = pool->getActiveRequests(), token, callback]
    {
        MarketingConsentService::Profile profile;
        const auto ok = MarketingConsentService::readProfile (token, profile, requests.get());
        if (! requests->isAborted())
            MessageThreadCall::later ([callback, ok, profile] { if (callback) callback (ok, profile); });
    });
}

void AccountRequests::deleteAccountAsync (DeleteCallback callback)
{
    const auto token = currentToken();
    if (token.isEmpty())
    {
        if (callback)
            callback (false, "No auth token available");
        return;
    }

    auto* pool = TaskManager::getInstance().auth();
    pool->queueTask ([requests = pool->getActiveRequests(), token, callback]
    {
        juce::String error;
        const auto ok = deleteAccount (token, error, requests.get());
        if (! requests->isAborted())
            MessageThreadCall::later ([callback, ok, error] { if (callback) callback (ok, error); });
    });
}
