#pragma once

#include "account/ActiveRequests.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// What came back from one request.
struct HttpResponse
{
    bool connected = false;          // a status line arrived; false for no network, refused, TLS failure, abort
    bool aborted = false;            // the pool was destroyed while the request ran
    bool redirectRefused = false;    // a redirect left https or the allowed hosts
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

// One HTTP request through the framework's URL streams (libcurl; certificate checks stay on). Redirects
// are followed here, one hop at a time, and only to permitted addresses (see ServerAddress).
class HttpRequest
{
public:
    explicit HttpRequest (juce::URL address);

    HttpRequest& withMethod (const juce::String& method);        // "GET" unless a body is given
    HttpRequest& withHeaders (const juce::String& headerLines);  // lines ending in CR LF, sent in this order
    HttpRequest& withBody (const juce::String& body);            // POST unless another method is set
    HttpRequest& withTimeout (int milliseconds);
    HttpRequest& withRedirects (int maximum);

    // Receives the body instead of HttpResponse::body. begin() sees the final response's status and
    // headers and may refuse the body; write() returns false to stop.
    struct BodySink
    {
        std::function<bool (const HttpResponse&)> begin;
        std::function<bool (const char* data, int size)> write;
    };

    // Blocks until the answer is read. A request on an aborted ActiveRequests is never sent.
    HttpResponse send (ActiveRequests* requests, BodySink* sink = nullptr) const;

private:
    juce::URL address;
    juce::String method, headerLines, body;
    bool hasBody = false;
    int timeoutMs = 15000;
    int maxRedirects = 0;
};
