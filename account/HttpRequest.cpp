#include "account/HttpRequest.h"

#include "account/ServerAddress.h"

namespace
{
class Registration
{
public:
    Registration (ActiveRequests* r, juce::WebInputStream& s) : requests (r), stream (s)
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
    juce::WebInputStream& stream;
};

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

HttpResponse HttpRequest::send (ActiveRequests* requests, BodySink* sink) const
{
    HttpResponse response;
    auto url = address;
    auto currentMethod = method.isNotEmpty() ? method : (hasBody ? juce::String ("POST") : juce::String ("GET"));
    auto sendBody = hasBody;

    if (! ServerAddress::isPermittedUrl (url))
        return response;

    for (int hop = 0;; ++hop)
    {
        response.addresses.push_back (url);
        const auto target = sendBody ? url.withPOSTData (body) : url;
        juce::WebInputStream stream (target, sendBody);
        stream.withExtraHeaders (headerLines);
        if (sendBody || currentMethod != "GET")
            stream.withCustomRequestCommand (currentMethod);
        stream.withConnectionTimeout (timeoutMs);
        stream.withNumRedirectsToFollow (0);

        Registration registration (requests, stream);
        if (! registration.accepted)
        {
            response.aborted = true;
            return response;
        }

        const auto connected = stream.connect (nullptr);
        if (requests != nullptr && requests->isAborted())
        {
            response.aborted = true;
            return response;
        }
        if (! connected || stream.getStatusCode() <= 0)
            return response;

        response.connected = true;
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
            else
            {
                collected.write (buffer.get(), (size_t) count);
            }
        }

        if (requests != nullptr && requests->isAborted())
        {
            response.aborted = true;
            return response;
        }

        response.bodyComplete = ! stream.isError() && (response.totalLength < 0 || response.received == response.totalLength);
        if (sink == nullptr)
            response.body = collected.toUTF8();
        return response;
    }
}
