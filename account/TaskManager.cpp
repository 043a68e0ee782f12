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
    const juce::ScopedLock sl (manager.managerLock);
    if (manager.refCount-- > 1)
        return;

    manager.refCount = 0;
    if (manager.shutDown)
        return;

    manager.shutDown = true;
    if (manager.networkDispatcher != nullptr)
        manager.networkDispatcher->cancelAllTasks();
    manager.networkDispatcher.reset();
    if (manager.authDispatcher != nullptr)
        manager.authDispatcher->cancelAllTasks();
    manager.authDispatcher.reset();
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
