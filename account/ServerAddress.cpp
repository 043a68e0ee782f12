/*
 * Decides where requests may go, with originOf as the one parser behind the checks: it reduces an
 * address to scheme, host and port, or leaves it invalid. The redirect and download checks first
 * ask isPermittedUrl about the scheme, then compare hosts with the base address. That base is the
 * override when one is set, otherwise the configured setting, and the override is shared
 * process-wide under a lock.
 */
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
    // Checked on the raw text, because originOf looks at the address without its query and would
    // not see everything refused here.
    if (text.containsAnyOf ("@?#\\ \"'"))
        return false;
    const auto origin = originOf (juce::URL (text));
    return origin.valid && origin.scheme == "http" && isLoopbackHost (origin.host);
}

bool isHostName (const juce::String& host)
{
    return host.isNotEmpty() && host.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789.-")
        && ! host.startsWithChar ('.') && ! host.startsWithChar ('-');
}

bool isIpv6Text (const juce::String& host)
{
    return host.contains (":") && host.containsOnly ("0123456789abcdef:.");
}

// The port text after the host: empty, or one to five digits up to 65535.
bool readPort (const juce::String& text, int defaultPort, int& port)
{
    if (text.isEmpty())
    {
        port = defaultPort;
        return true;
    }
    // The length limit keeps the number well inside int before it is converted; "70000" passes
    // here and fails the range check below.
    if (text.length() > 5 || ! text.containsOnly ("0123456789"))
        return false;
    port = text.getIntValue();
    return port > 0 && port <= 65535;
}

// The added dot makes the match end on a label: "cdn.example.com" matches "example.com",
// "badexample.com" does not. An empty allowed host, as from an unset base address, matches
// nothing.
bool hostMatches (const juce::String& host, const juce::String& allowed)
{
    return allowed.isNotEmpty()
        && (host.equalsIgnoreCase (allowed) || host.endsWithIgnoreCase ("." + allowed));
}
} // namespace

Origin originOf (const juce::URL& url)
{
    Origin origin;
    const auto text = url.toString (false);
    if (! text.contains ("://"))
        return origin;

    origin.scheme = text.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    // Zero marks a scheme that is not supported and leaves the origin invalid.
    const auto defaultPort = origin.scheme == "https" ? 443 : origin.scheme == "http" ? 80 : 0;
    if (defaultPort == 0)
        return origin;

    const auto rest = text.fromFirstOccurrenceOf ("://", false, false);
    const auto end = rest.indexOfAnyOf ("/?#");
    const auto authority = end < 0 ? rest : rest.substring (0, end);
    // User-info, a reverse solidus (read as a path separator by some clients) or any other oddity in the
    // authority makes the address unusable rather than guessed at.
    if (authority.containsAnyOf ("@\\%") || authority.containsAnyOf (" \t\r\n"))
        return origin;

    juce::String host, portText;
    if (authority.startsWithChar ('['))
    {
        // "[::1]:8080" gives the host "::1" and the port text "8080"; anything but a colon after
        // the bracket is refused.
        if (! authority.contains ("]"))
            return origin;
        host = authority.substring (1, authority.indexOfChar (']')).toLowerCase();
        const auto after = authority.fromFirstOccurrenceOf ("]", false, false);
        if (after.isNotEmpty() && ! after.startsWithChar (':'))
            return origin;
        portText = after.substring (1);
        if (! isIpv6Text (host))
            return origin;
    }
    else
    {
        host = authority.upToFirstOccurrenceOf (":", false, false).toLowerCase();
        portText = authority.fromFirstOccurrenceOf (":", false, false);
        if (! isHostName (host))
            return origin;
    }

    origin.host = host;
    // The only place that sets valid, so every early return above yields an invalid origin.
    origin.valid = readPort (portText, defaultPort, origin.port);
    return origin;
}

bool isSameOrigin (const juce::URL& a, const juce::URL& b)
{
    // Two invalid addresses are not the same origin, even when their texts are equal.
    return originOf (a) == originOf (b);
}

juce::String hostOf (const juce::URL& url)
{
    const auto origin = originOf (url);
    return origin.valid ? origin.host : juce::String();
}

bool isLoopbackHost (const juce::String& host)
{
    return host == "127.0.0.1" || host == "::1" || host.equalsIgnoreCase ("localhost");
}

juce::String getBaseUrl()
{
    {
        // The returned copy is made while the lock is held, so a concurrent override cannot change
        // the text under it.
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
            // Tried only after the https reading fails; the stored text gets a closing slash if it
            // lacks one.
            if (! isLoopbackHttp (text))
                return false;
            https = text.endsWithChar ('/') ? text : text + "/";
        }
        text = https;
    }

    // Reached only with an accepted or empty text, so a refused address leaves the previous
    // override in place.
    const juce::ScopedLock sl (overrideLock());
    overrideUrl() = text;
    return true;
}

bool isPermittedUrl (const juce::URL& url)
{
    const auto origin = originOf (url);
    if (! origin.valid)
        return false;
    if (origin.scheme == "https")
        return true;
    return isLoopbackHost (origin.host) && isLoopbackHttp (getBaseUrl());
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
    // Read on each call. "a.example, ,b.example" yields two hosts, as blank entries are dropped;
    // an unset variable adds none.
    configured.addTokens (juce::SystemStats::getEnvironmentVariable ("BRISOLAN_DOWNLOAD_HOSTS", {}), ",", {});
    configured.trim();
    configured.removeEmptyStrings();
    for (const auto& allowed : configured)
        if (hostMatches (host, allowed.toLowerCase()))
            return true;
    return false;
}
} // namespace ServerAddress
