#pragma once

#include "account/AuthTaskDispatcher.h"
#include "account/NetworkTaskDispatcher.h"

// Process-wide owner of the account task pools. Every processor and shadow processor holds one
// reference; the last release cancels all tasks and destroys the pools, the next reference builds them again.
class TaskManager
{
public:
    static TaskManager& getInstance();

    static void addRef();
    static void release();

    // The account pool; valid until the reference count next falls to zero.
    AuthTaskDispatcher* auth();

    bool isShutDown() const;
    int getReferenceCount() const;

private:
    TaskManager();
    ~TaskManager();

    void reinitialize();

    std::unique_ptr<AuthTaskDispatcher> authDispatcher;
    std::unique_ptr<NetworkTaskDispatcher> networkDispatcher;
    bool shutDown = false;
    int refCount = 0;
    juce::CriticalSection managerLock;

    JUCE_DECLARE_NON_COPYABLE (TaskManager)
};
