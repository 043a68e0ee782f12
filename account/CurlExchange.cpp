#include "account/CurlExchange.h"

#include "platform/text/OutsideText.h"

#include <curl/curl.h>

#include <cstring>

namespace
{
// Body bytes held before the transfer is paused until read() takes them.
constexpr size_t bufferLimit = 1024 * 1024;

CURL* easyOf (void* handle) { return static_cast<CURL*> (handle); }
CURLM* multiOf (void* handle) { return static_cast<CURLM*> (handle); }

struct CurlGlobal
{
    CurlGlobal() { curl_global_init (CURL_GLOBAL_DEFAULT); }
};
} // namespace

CurlExchange::CurlExchange (const juce::String& url, const juce::String& method, const juce::String& headerLines,
                            const juce::String* body, int timeoutMs)
{
    static const CurlGlobal global;

    auto* handle = curl_easy_init();
    easy = handle;
    multi = curl_multi_init();
    if (handle == nullptr || multi == nullptr)
    {
        failed = true;
        return;
    }

    const auto seconds = (long) juce::jmax (1, (timeoutMs + 999) / 1000);
    curl_easy_setopt (handle, CURLOPT_URL, url.toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt (handle, CURLOPT_USERAGENT, (juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version).toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long) juce::jmax (1, timeoutMs));
    // As the framework's stream: a transfer slower than 100 bytes a second for the whole time-out stops.
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, 100L);
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt (handle, CURLOPT_HEADERFUNCTION, &CurlExchange::onHeader);
    curl_easy_setopt (handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &CurlExchange::onBody);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, this);

    if (body != nullptr)
    {
        postData = body->toStdString();
        curl_easy_setopt (handle, CURLOPT_POST, 1L);
        curl_easy_setopt (handle, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) postData.size());
        curl_easy_setopt (handle, CURLOPT_POSTFIELDS, postData.data());
    }
    if (method.isNotEmpty() && method != "GET" && method != "POST")
        curl_easy_setopt (handle, CURLOPT_CUSTOMREQUEST, method.toRawUTF8());

    curl_slist* list = nullptr;
    for (const auto& line : juce::StringArray::fromLines (headerLines))
        if (line.isNotEmpty())
            list = curl_slist_append (list, line.toRawUTF8());
    headerList = list;
    curl_easy_setopt (handle, CURLOPT_HTTPHEADER, list);

    curl_multi_add_handle (multiOf (multi), handle);
}

CurlExchange::~CurlExchange()
{
    if (multi != nullptr && easy != nullptr)
        curl_multi_remove_handle (multiOf (multi), easyOf (easy));
    if (easy != nullptr)
        curl_easy_cleanup (easyOf (easy));
    if (multi != nullptr)
        curl_multi_cleanup (multiOf (multi));
    curl_slist_free_all (static_cast<curl_slist*> (headerList));
}

size_t CurlExchange::onHeader (char* data, size_t size, size_t count, void* self)
{
    auto& exchange = *static_cast<CurlExchange*> (self);
    const auto length = size * count;
    // A line that is not valid text is no header the client reads.
    const auto text = OutsideText::fromBytes (data, length);
    if (! text.has_value())
        return length;
    const auto line = text->trimEnd();

    if (line.startsWithIgnoreCase ("HTTP/"))
    {
        // A new header block: an interim answer (100 Continue) is followed by the final one.
        exchange.status = line.fromFirstOccurrenceOf (" ", false, false).getIntValue();
        exchange.headers.clear();
        exchange.headerBlockEnded = false;
    }
    else if (line.isEmpty())
    {
        exchange.headerBlockEnded = exchange.status >= 200;
    }
    else if (line.containsChar (':'))
    {
        const auto name = line.upToFirstOccurrenceOf (":", false, false).trim();
        const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
        const auto earlier = exchange.headers[name];
        exchange.headers.set (name, earlier.isNotEmpty() ? earlier + "," + value : value);
    }
    return length;
}

size_t CurlExchange::onBody (char* data, size_t size, size_t count, void* self)
{
    auto& exchange = *static_cast<CurlExchange*> (self);
    if (exchange.buffered.size() - exchange.readPosition >= bufferLimit)
    {
        exchange.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    exchange.buffered.append (data, size * count);
    return size * count;
}

bool CurlExchange::step()
{
    if (finished || failed || cancelled.load())
        return false;

    int running = 0;
    if (curl_multi_perform (multiOf (multi), &running) != CURLM_OK)
    {
        failed = true;
        return false;
    }

    int queued = 0;
    while (auto* message = curl_multi_info_read (multiOf (multi), &queued))
        if (message->msg == CURLMSG_DONE)
        {
            finished = true;
            failed = message->data.result != CURLE_OK;
        }

    if (! finished && running > 0)
        curl_multi_poll (multiOf (multi), nullptr, 0, 100, nullptr);
    return ! cancelled.load();
}

bool CurlExchange::connect()
{
    while (! headerBlockEnded && step()) {}
    if (! headerBlockEnded || cancelled.load())
        return false;

    curl_off_t length = -1;
    if (curl_easy_getinfo (easyOf (easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        totalLength = length;
    return true;
}

int CurlExchange::read (char* destination, int maximum)
{
    for (;;)
    {
        if (cancelled.load())
            return -1;
        if (readPosition < buffered.size())
            break;

        buffered.clear();
        readPosition = 0;
        if (paused)
        {
            // The chunk refused while the buffer was full comes again now.
            paused = false;
            curl_easy_pause (easyOf (easy), CURLPAUSE_CONT);
            continue;
        }
        if (finished || failed)
            return failed ? -1 : 0;
        step();
    }

    const auto count = juce::jmin ((size_t) juce::jmax (0, maximum), buffered.size() - readPosition);
    std::memcpy (destination, buffered.data() + readPosition, count);
    readPosition += count;
    return (int) count;
}

void CurlExchange::cancel()
{
    cancelled = true;
    if (multi != nullptr)
        curl_multi_wakeup (multiOf (multi));
}
