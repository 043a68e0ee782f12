#include "account/ActiveRequests.h"

#include "account/CurlExchange.h"

bool ActiveRequests::add (CurlExchange* stream)
{
    const juce::ScopedLock sl (lock);
    if (aborted)
        return false;
    streams.insert (stream);
    return true;
}

void ActiveRequests::remove (CurlExchange* stream)
{
    const juce::ScopedLock sl (lock);
    streams.erase (stream);
}

void ActiveRequests::abortAll()
{
    const juce::ScopedLock sl (lock);
    aborted = true;
    for (auto* stream : streams)
        stream->cancel();
}

bool ActiveRequests::isAborted() const
{
    const juce::ScopedLock sl (lock);
    return aborted;
}
