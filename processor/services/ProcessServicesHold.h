#pragma once

#include <memory>

// A hold on the process-wide services that live while at least one processor exists (the account task
// pools). Each processor and each shadow processor keeps one for its lifetime; the last hold released
// shuts the services down and the next one taken builds them again. The engine only keeps the hold;
// the service that is held provides holdProcessServices().
class ProcessServicesHold
{
public:
    virtual ~ProcessServicesHold() = default;
};

std::unique_ptr<ProcessServicesHold> holdProcessServices();
