#include "account/AccountRequests.h"

#include "account/AuthResponseText.h"
#include "account/HttpRequest.h"
#include "account/ServerAddress.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/PathConstants.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int accountRequestTimeoutMs = 15000;

void postToMessageThread (std::function<void()> step)
{
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        juce::MessageManager::callAsync (std::move (step));
}
} // namespace

juce::String AccountRequests::currentToken()
{
    // The file is read directly: loading a whole session would start its own token check.
    auto token = TempSession::getToken();
    if (token.isEmpty())
        token = TokenFile::read (PathConstants::getPaidTokenDataFile())["token"].toString();
    return token;
}

bool AccountRequests::deleteAccount (const juce::String& token, juce::String& error)
{
    const auto base = ServerAddress::getBaseUrl();
    const auto sent = HttpRequest (juce::URL (base.isEmpty() ? juce::String() : base + "api/v1/profile/"))
                          .withMethod ("DELETE")
                          .withHeaders ("Authorization: Bearer " + token + "\r\nAccept: application/json\r\n")
                          .withTimeout (accountRequestTimeoutMs)
                          .withRedirects (0)
                          .send (nullptr);
    if (! sent.isSuccess())
    {
        const auto reply = juce::JSON::parse (sent.body);
        error = AuthResponseText::has (reply, "detail") ? reply["detail"].toString() : "HTTP " + juce::String (sent.status);
        return false;
    }

    const auto reply = juce::JSON::parse (sent.body);
    if (AuthResponseText::has (reply, "success") && ! (bool) reply["success"])
    {
        error = AuthResponseText::has (reply, "error") ? reply["error"].toString() : juce::String ("Account deletion failed");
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

    juce::Thread::launch ([token, callback]
    {
        MarketingConsentService::Profile profile;
        const auto ok = MarketingConsentService::readProfile (token, profile);
        postToMessageThread ([callback, ok, profile] { if (callback) callback (ok, profile); });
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

    juce::Thread::launch ([token, callback]
    {
        juce::String error;
        const auto ok = deleteAccount (token, error);
        postToMessageThread ([callback, ok, error] { if (callback) callback (ok, error); });
    });
}
