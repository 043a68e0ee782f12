#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

// One HTTP exchange on libcurl, read as a stream: what the framework's web stream gives, and besides that
// whether the answer's header block ended. A connection closed inside the headers is a failure here,
// where curl and the framework's stream take the lines that did arrive for a whole answer. Certificate
// checks stay on; no redirect is followed.
class CurlExchange
{
public:
    // `body` null: no body. A method other than GET and POST is sent as a custom request.
    CurlExchange (const juce::String& url, const juce::String& method, const juce::String& headerLines, const juce::String* body,
                  int timeoutMs);
    ~CurlExchange();

    CurlExchange (const CurlExchange&) = delete;
    CurlExchange& operator= (const CurlExchange&) = delete;

    // Blocks until the final header block ended; false when it did not (no connection, refused, a
    // connection closed inside the headers, cancelled).
    bool connect();

    int getStatusCode() const noexcept { return status; }
    const juce::StringPairArray& getResponseHeaders() const noexcept { return headers; }
    juce::int64 getTotalLength() const noexcept { return totalLength; }

    // Body bytes: a count, 0 at the end of a whole body, -1 on a failure or a cancel.
    int read (char* destination, int maximum);

    // The transfer failed (or was cancelled) rather than ended.
    bool isError() const noexcept { return failed || cancelled.load(); }

    // From any thread: stops the exchange; a blocked connect() or read() returns at once.
    void cancel();

private:
    static size_t onHeader (char* data, size_t size, size_t count, void* self);
    static size_t onBody (char* data, size_t size, size_t count, void* self);
    bool step();

    void* easy = nullptr;
    void* multi = nullptr;
    void* headerList = nullptr;
    std::string postData;
    std::string buffered;
    size_t readPosition = 0;
    bool paused = false;

    int status = 0;
    juce::StringPairArray headers;
    juce::int64 totalLength = -1;
    bool headerBlockEnded = false, finished = false, failed = false;
    std::atomic<bool> cancelled { false };
};
