#include "processor/services/DeferredWorkGate.h"

void DeferredWorkGate::close()
{
    closing.store (true);
    const std::scoped_lock waitingForTheRun (lock);
}
