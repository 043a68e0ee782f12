#include "account/HttpRequest.h"

#include "account/CurlExchange.h"
#include "account/ServerAddress.h"
#include "platform/text/OutsideText.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace
{
class Registration
{
public:
    Registration (ActiveRequests* r, CurlExchange& s) : requests (r), stream (s)
    {
        accepted = requests == nullptr || requests->add (&stream);
    }
    ~Registration()
    {
        if (requests != nullptr && accepted)
            requests->remove (&stream);
    }
    bool accepted = false;

private:
    ActiveRequests* requests;
    CurlExchange& stream;
};

std::atomic<int> deadlineLimitMs { 0 };

using Clock = std::chrono::steady_clock;

// Cancels the stream when the deadline passes while the request is still running.
class DeadlineWatch
{
public:
    DeadlineWatch (CurlExchange& stream, Clock::time_point deadline)
        : watcher ([this, &stream, deadline]
          {
              std::unique_lock<std::mutex> lock (mutex);
              if (! wake.wait_until (lock, deadline, [this] { return finished; }))
              {
                  expired = true;
                  stream.cancel();
              }
          })
    {
    }

    ~DeadlineWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_all();
        watcher.join();
    }

    bool hasExpired()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return expired;
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false, expired = false;
    std::thread watcher;
};

// The header text split at each CR LF; the text ends in one (or is empty).
juce::StringArray headerLinesOf (const juce::String& text)
{
    juce::StringArray lines;
    auto rest = text;
    while (rest.isNotEmpty())
    {
        const auto end = rest.indexOf ("\r\n");
        lines.add (end < 0 ? rest : rest.substring (0, end));
        rest = end < 0 ? juce::String() : rest.substring (end + 2);
    }
    return lines;
}

// Each line "Name: value" ending in CR LF, with no other control character: a value taken from an answer
// can never add a header line of its own.
bool areCleanHeaderLines (const juce::String& text)
{
    if (text.isNotEmpty() && ! text.endsWith ("\r\n"))
        return false;
    for (const auto& line : headerLinesOf (text))
    {
        const auto colon = line.indexOfChar (':');
        if (colon <= 0 || line.substring (0, colon).containsAnyOf (" \t"))
            return false;
        for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p < 0x20 || *p == 0x7f)
                return false;
    }
    return true;
}

juce::String withoutCredentials (const juce::String& text)
{
    juce::String kept;
    for (const auto& line : headerLinesOf (text))
    {
        const auto name = line.upToFirstOccurrenceOf (":", false, false).trim();
        if (! name.equalsIgnoreCase ("Authorization") && ! name.equalsIgnoreCase ("Cookie"))
            kept << line << "\r\n";
    }
    return kept;
}

bool isRedirect (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

juce::URL resolveLocation (const juce::URL& from, const juce::String& location)
{
    if (location.contains ("://"))
        return juce::URL (location);
    const auto text = from.toString (false);
    const auto root = text.upToFirstOccurrenceOf ("://", true, false)
                    + text.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    if (location.startsWithChar ('/'))
        return juce::URL (root + location);
    return juce::URL (text.upToLastOccurrenceOf ("/", true, false) + location);
}
} // namespace

juce::String HttpResponse::header (const juce::String& name) const
{
    for (int i = 0; i < headers.size(); ++i)
        if (headers.getAllKeys()[i].equalsIgnoreCase (name))
            return headers.getAllValues()[i];
    return {};
}

HttpRequest::HttpRequest (juce::URL url) : address (std::move (url)) {}

HttpRequest& HttpRequest::withMethod (const juce::String& m) { method = m; return *this; }
HttpRequest& HttpRequest::withHeaders (const juce::String& h) { headerLines = h; return *this; }
HttpRequest& HttpRequest::withBody (const juce::String& b) { body = b; hasBody = true; return *this; }
HttpRequest& HttpRequest::withTimeout (int ms) { timeoutMs = ms; return *this; }
HttpRequest& HttpRequest::withRedirects (int maximum) { maxRedirects = juce::jmax (0, maximum); return *this; }

juce::String HttpRequest::headerLine (const juce::String& name, const juce::String& value)
{
    for (auto p = value.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return name + "\r\n";
    return name + ": " + value + "\r\n";
}

void HttpRequest::limitDeadlines (int maximumMs)
{
    deadlineLimitMs = juce::jmax (0, maximumMs);
}

HttpResponse HttpRequest::send (ActiveRequests* requests, BodySink* sink) const
{
    HttpResponse response;
    auto url = address;
    auto currentMethod = method.isNotEmpty() ? method : (hasBody ? juce::String ("POST") : juce::String ("GET"));
    auto sendBody = hasBody;
    auto headers = headerLines;

    if (! ServerAddress::isPermittedUrl (url) || ! areCleanHeaderLines (headers))
        return response;

    const auto limit = deadlineLimitMs.load();
    const auto deadline = Clock::now() + std::chrono::milliseconds (limit > 0 ? juce::jmin (limit, timeoutMs) : timeoutMs);
    const auto readWhole = sink == nullptr;

    for (int hop = 0;; ++hop)
    {
        response.addresses.push_back (url);
        CurlExchange stream (url.toString (true), currentMethod, headers, sendBody ? &body : nullptr, timeoutMs);

        Registration registration (requests, stream);
        if (! registration.accepted)
        {
            response.aborted = true;
            return response;
        }

        std::optional<DeadlineWatch> watch;
        if (readWhole)
            watch.emplace (stream, deadline);
        auto expired = [&watch] { return watch.has_value() && watch->hasExpired(); };

        const auto connected = stream.connect();
        if (requests != nullptr && requests->isAborted())
        {
            response.aborted = true;
            return response;
        }
        response.timedOut = expired();
        if (! connected || stream.getStatusCode() <= 0 || response.timedOut)
            return response;

        response.status = stream.getStatusCode();
        response.headers = stream.getResponseHeaders();
        response.totalLength = stream.getTotalLength();

        if (isRedirect (response.status) && hop < maxRedirects)
        {
            const auto location = response.header ("Location").trim();
            const auto next = resolveLocation (url, location);
            if (location.isEmpty() || ! ServerAddress::isPermittedRedirect (address, next))
            {
                response.redirectRefused = true;
                return response;
            }
            if (! ServerAddress::isSameOrigin (address, next))
                headers = withoutCredentials (headers);
            if (response.status == 303 || ((response.status == 301 || response.status == 302) && currentMethod == "POST"))
            {
                currentMethod = "GET";
                sendBody = false;
            }
            url = next;
            HttpResponse followed;
            followed.addresses = response.addresses;
            response = followed;
            continue;
        }

        if (readWhole && response.totalLength > maxBodyBytes)
        {
            response.tooLarge = true;
            return response;
        }

        // Answers the sink sees as they come; a body read whole counts only once it arrived whole.
        response.connected = ! readWhole;
        if (sink != nullptr && sink->begin && ! sink->begin (response))
            return response;

        juce::MemoryOutputStream collected;
        juce::HeapBlock<char> buffer (65536);
        for (;;)
        {
            const auto count = stream.read (buffer.get(), 65536);
            if (count < 0)
                return response;
            if (count == 0)
                break;
            response.received += count;
            if (sink != nullptr)
            {
                if (! sink->write (buffer.get(), count))
                    return response;
            }
            else if (response.received > maxBodyBytes)
            {
                response.tooLarge = true;
                return response;
            }
            else
            {
                collected.write (buffer.get(), (size_t) count);
            }
        }

        if (requests != nullptr && requests->isAborted())
        {
            response.aborted = true;
            response.connected = false;
            return response;
        }

        response.timedOut = expired();
        response.bodyComplete = ! stream.isError() && ! response.timedOut
                             && (response.totalLength < 0 || response.received == response.totalLength);
        if (readWhole && response.bodyComplete)
        {
            // A body that is not whole, valid text is no answer, like one cut short.
            if (const auto text = OutsideText::fromBytes (collected.getData(), collected.getDataSize()))
            {
                response.connected = true;
                response.body = *text;
            }
            else
            {
                response.notText = true;
            }
        }
        return response;
    }
}
