#pragma once

#include "account/TaskDispatcher.h"

// Built and torn down with the account pool; nothing queues work on it.
class NetworkTaskDispatcher : public TaskDispatcher
{
public:
    NetworkTaskDispatcher() : TaskDispatcher ("NetworkTaskDispatcher", 4) {}
};
