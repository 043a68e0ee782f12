#pragma once

#include "account/ActiveRequests.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// What came back from one request.
struct HttpResponse
{
    // A whole answer arrived: a status line, the headers to their end and, unless a sink took it, the full
    // body within the size cap and the deadline. False for no network, refused, TLS failure, abort, refused
    // header lines, headers cut short, and for a body that was cut short, too large or still arriving at
    // the deadline, and for a body that is not valid text: an answer that did not arrive whole is no answer.
    bool connected = false;
    bool aborted = false;            // the pool was destroyed while the request ran
    bool redirectRefused = false;    // a redirect left https or the allowed hosts
    bool timedOut = false;           // the deadline passed before the answer was read
    bool tooLarge = false;           // the body exceeded the cap
    bool notText = false;            // the body arrived whole but is not valid UTF-8 (or marked UTF-16) text
    int status = 0;
    juce::StringPairArray headers;
    juce::int64 totalLength = -1;    // the announced length, -1 when none was given
    juce::int64 received = 0;
    bool bodyComplete = false;       // the body ended normally and matches the announced length
    juce::String body;               // empty when a sink took the body
    std::vector<juce::URL> addresses; // the address asked for, then every redirect followed

    bool isSuccess() const noexcept { return connected && status >= 200 && status <= 299; }
    juce::String header (const juce::String& name) const;
};

// One HTTP request on libcurl (see CurlExchange; certificate checks stay on). Redirects
// are followed here, one hop at a time, and only to permitted addresses (see ServerAddress).
class HttpRequest
{
public:
    explicit HttpRequest (juce::URL address);

    HttpRequest& withMethod (const juce::String& method);        // "GET" unless a body is given
    HttpRequest& withHeaders (const juce::String& headerLines);  // lines ending in CR LF, sent in this order
    HttpRequest& withBody (const juce::String& body);            // POST unless another method is set
    // Without a sink, one deadline for the whole request, redirects included; with a sink (a download)
    // the time allowed to connect and the longest stall.
    HttpRequest& withTimeout (int milliseconds);
    HttpRequest& withRedirects (int maximum);

    // Receives the body instead of HttpResponse::body. begin() sees the final response's status and
    // headers and may refuse the body; write() returns false to stop.
    struct BodySink
    {
        std::function<bool (const HttpResponse&)> begin;
        std::function<bool (const char* data, int size)> write;
    };

    // Blocks until the answer is read or the deadline passes. A request on an aborted ActiveRequests is
    // never sent, nor one whose header lines hold a control character or a line that is not "Name: value".
    // Authorization and Cookie lines are dropped on a redirect to another origin (scheme, host and port).
    HttpResponse send (ActiveRequests* requests, BodySink* sink = nullptr) const;

    // The line "name: value" ending in CR LF. A value holding a control character (a line break above all)
    // gives a line that send() refuses, so the request is never sent rather than sent with a line the
    // value smuggled in.
    static juce::String headerLine (const juce::String& name, const juce::String& value);

    // A body read whole is refused beyond this size.
    static constexpr juce::int64 maxBodyBytes = 1024 * 1024;

    // Shortens every deadline to at most this many milliseconds (0: the requests' own); tests use it so
    // that a stalling server does not keep them waiting for the full time-out.
    static void limitDeadlines (int maximumMs);

private:
    juce::URL address;
    juce::String method, headerLines, body;
    bool hasBody = false;
    int timeoutMs = 15000;
    int maxRedirects = 0;
};
