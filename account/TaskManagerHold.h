#pragma once

#include "processor/services/ProcessServicesHold.h"

// One reference on the account task pools, taken when built and given back when destroyed.
class TaskManagerHold final : public ProcessServicesHold
{
public:
    TaskManagerHold();
    ~TaskManagerHold() override;

    TaskManagerHold (const TaskManagerHold&) = delete;
    TaskManagerHold& operator= (const TaskManagerHold&) = delete;
};
