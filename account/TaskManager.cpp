#include "account/TaskManager.h"

TaskManager& TaskManager::getInstance()
{
    static TaskManager instance;
    return instance;
}

TaskManager::TaskManager()
{
    reinitialize();
}

TaskManager::~TaskManager()
{
    networkDispatcher.reset();
    authDispatcher.reset();
}

void TaskManager::reinitialize()
{
    shutDown = false;
    if (authDispatcher == nullptr)
        authDispatcher = std::make_unique<AuthTaskDispatcher>();
    if (networkDispatcher == nullptr)
        networkDispatcher = std::make_unique<NetworkTaskDispatcher>();
}

void TaskManager::addRef()
{
    auto& manager = getInstance();
    const juce::ScopedLock sl (manager.managerLock);
    ++manager.refCount;
    if (manager.shutDown)
        manager.reinitialize();
}

void TaskManager::release()
{
    auto& manager = getInstance();
    std::unique_ptr<NetworkTaskDispatcher> network;
    std::unique_ptr<AuthTaskDispatcher> account;
    {
        const juce::ScopedLock sl (manager.managerLock);
        if (manager.refCount-- > 1)
            return;

        manager.refCount = 0;
        if (manager.shutDown)
            return;

        manager.shutDown = true;
        network = std::move (manager.networkDispatcher);
        account = std::move (manager.authDispatcher);
    }

    // Destroyed outside the lock: each pool's destructor drops its waiting tasks, aborts the requests
    // still running and waits for them, so the last processor never waits out a server's time-out and a
    // task finishing meanwhile can still reach the manager.
    network.reset();
    account.reset();
}

AuthTaskDispatcher* TaskManager::auth()
{
    const juce::ScopedLock sl (managerLock);
    if (authDispatcher == nullptr || shutDown)
        reinitialize();
    return authDispatcher.get();
}

bool TaskManager::isShutDown() const
{
    const juce::ScopedLock sl (managerLock);
    return shutDown;
}

int TaskManager::getReferenceCount() const
{
    const juce::ScopedLock sl (managerLock);
    return refCount;
}
