#pragma once

#include <juce_core/juce_core.h>

class CurlExchange;

#include <set>

// The connections a pool's tasks have open. Destroying a pool aborts them, so no task is left waiting
// on a server for its full time-out and no worker thread has to be killed.
class ActiveRequests
{
public:
    // False once abortAll() has run: the caller must not start the request.
    bool add (CurlExchange* stream);
    void remove (CurlExchange* stream);

    // Cancels every open connection and refuses new ones from now on.
    void abortAll();
    bool isAborted() const;

private:
    mutable juce::CriticalSection lock;
    std::set<CurlExchange*> streams;
    bool aborted = false;
};
