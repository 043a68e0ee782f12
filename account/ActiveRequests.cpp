#include "account/ActiveRequests.h"

bool ActiveRequests::add (juce::WebInputStream* stream)
{
    const juce::ScopedLock sl (lock);
    if (aborted)
        return false;
    streams.insert (stream);
    return true;
}

void ActiveRequests::remove (juce::WebInputStream* stream)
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
