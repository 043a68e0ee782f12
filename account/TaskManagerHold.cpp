/*
 * Ties one TaskManager reference to an object's lifetime, so each addRef has its release.
 */
#include "account/TaskManagerHold.h"

#include "account/TaskManager.h"

TaskManagerHold::TaskManagerHold()
{
    TaskManager::addRef();
}

TaskManagerHold::~TaskManagerHold()
{
    TaskManager::release();
}

std::unique_ptr<ProcessServicesHold> holdProcessServices()
{
    return std::make_unique<TaskManagerHold>();
}
