#pragma once

#include "account/TaskDispatcher.h"

// The pool every account request runs on.
class AuthTaskDispatcher : public TaskDispatcher
{
public:
    AuthTaskDispatcher() : TaskDispatcher ("AuthTaskDispatcher", 2) {}
};
