/*
 * Gives access to the worker pool by way of the sharedInstance helper.
 */
#include "ui/backgrounds/BackgroundWorkers.h"

#include "ui/backgrounds/SharedInstance.h"

std::shared_ptr<BackgroundWorkers> BackgroundWorkers::getInstance()
{
    return sharedInstance<BackgroundWorkers>();
}
