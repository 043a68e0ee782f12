#pragma once

#include <juce_core/juce_core.h>

// Where the account, version and download requests may go. The base address is the deployment setting
// (always https); tests may point it at a plain-http server on the loopback interface, nothing else.
namespace ServerAddress
{
// The account server's base address, ending in "/", or empty when none is configured.
juce::String getBaseUrl();

// Replaces the configured base address; accepts an https address or an http address on 127.0.0.1,
// ::1 or localhost. An empty text restores the configured setting. Returns false (and changes nothing)
// for any other address.
bool setBaseUrlOverride (const juce::String& baseUrl);

bool isLoopbackHost (const juce::String& host);

// An address a request may be sent to: https, or plain http to the loopback interface while the base
// address itself is a loopback address (tests).
bool isPermittedUrl (const juce::URL& url);

// A redirect must stay on a permitted scheme and go to the base address's host, the host the request
// started at, or a sub-domain of either. Whether credentials may follow it is isSameOrigin's question.
bool isPermittedRedirect (const juce::URL& origin, const juce::URL& target);

// An installer may be offered from a permitted address (see isPermittedUrl) whose host is the base
// address's host, one of the download hosts configured in BRISOLAN_DOWNLOAD_HOSTS (comma-separated), or
// a sub-domain of either.
bool isPermittedDownload (const juce::URL& url);

// The parts of an address that decide where a request goes. An address with user-info ("user@host"),
// a malformed host or port, or any scheme but http and https is not valid.
struct Origin
{
    juce::String scheme, host; // both lower case; an IPv6 host without its brackets
    int port = 0;              // the scheme's default port when none is written
    bool valid = false;

    bool operator== (const Origin& other) const
    {
        return valid && other.valid && scheme == other.scheme && host == other.host && port == other.port;
    }
};

Origin originOf (const juce::URL& url);

// Scheme, host and port are the same: credentials meant for one may be sent to the other.
bool isSameOrigin (const juce::URL& a, const juce::URL& b);

juce::String hostOf (const juce::URL& url);
} // namespace ServerAddress
