#include "account/ServerAddress.h"

#include "ui/constants/AppConstants.h"

namespace ServerAddress
{
namespace
{
juce::CriticalSection& overrideLock()
{
    static juce::CriticalSection lock;
    return lock;
}

juce::String& overrideUrl()
{
    static juce::String url;
    return url;
}

bool isLoopbackHttp (const juce::String& text)
{
    if (! text.startsWithIgnoreCase ("http://") || text.containsAnyOf ("@?#\\ \"'"))
        return false;
    return isLoopbackHost (hostOf (juce::URL (text)));
}

bool hostMatches (const juce::String& host, const juce::String& allowed)
{
    return allowed.isNotEmpty()
        && (host.equalsIgnoreCase (allowed) || host.endsWithIgnoreCase ("." + allowed));
}
} // namespace

juce::String hostOf (const juce::URL& url)
{
    auto authority = url.toString (false).fromFirstOccurrenceOf ("://", false, false)
                                         .upToFirstOccurrenceOf ("/", false, false);
    if (authority.startsWithChar ('['))
        return authority.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false);
    return authority.upToFirstOccurrenceOf (":", false, false).toLowerCase();
}

bool isLoopbackHost (const juce::String& host)
{
    return host == "127.0.0.1" || host == "::1" || host.equalsIgnoreCase ("localhost");
}

juce::String getBaseUrl()
{
    {
        const juce::ScopedLock sl (overrideLock());
        if (overrideUrl().isNotEmpty())
            return overrideUrl();
    }
    return AppConstants::API_BASE_URL;
}

bool setBaseUrlOverride (const juce::String& baseUrl)
{
    auto text = baseUrl.trim();
    if (text.isNotEmpty())
    {
        auto https = AppConstants::normaliseHttpsUrl (text, true);
        if (https.isEmpty())
        {
            if (! isLoopbackHttp (text))
                return false;
            https = text.endsWithChar ('/') ? text : text + "/";
        }
        text = https;
    }

    const juce::ScopedLock sl (overrideLock());
    overrideUrl() = text;
    return true;
}

bool isPermittedUrl (const juce::URL& url)
{
    const auto text = url.toString (true);
    if (text.startsWithIgnoreCase ("https://"))
        return hostOf (url).isNotEmpty();
    return isLoopbackHttp (text) && isLoopbackHttp (getBaseUrl());
}

bool isPermittedRedirect (const juce::URL& origin, const juce::URL& target)
{
    if (! isPermittedUrl (target))
        return false;
    const auto host = hostOf (target);
    return hostMatches (host, hostOf (juce::URL (getBaseUrl()))) || hostMatches (host, hostOf (origin));
}
bool isPermittedDownload (const juce::URL& url)
{
    if (! isPermittedUrl (url))
        return false;

    const auto host = hostOf (url);
    if (hostMatches (host, hostOf (juce::URL (getBaseUrl()))))
        return true;

    juce::StringArray configured;
    configured.addTokens (juce::SystemStats::getEnvironmentVariable ("BRISOLAN_DOWNLOAD_HOSTS", {}), ",", {});
    configured.trim();
    configured.removeEmptyStrings();
    for (const auto& allowed : configured)
        if (hostMatches (host, allowed.toLowerCase()))
            return true;
    return false;
}
} // namespace ServerAddress
